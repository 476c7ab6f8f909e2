// Reading the geolocation reply.
#include "game/ads/Country.h"

#include "engine/platform/WebClient.h"

namespace vz {
namespace {

// Turns the geolocation reply into a Country in two stages. ReadCountryReply first sorts out
// transport and status errors, then has ReadJson parse the body, which converts it through
// from_json and, member by member, through Member. A missing key leaves its text untouched, while
// a value of the wrong kind throws and so spoils the whole record.
void Member(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
        // Taken with get, since dump would keep the JSON quotes around the text.
        out = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
        out = it->dump();  // 52.52 stays "52.52"
    } else {
        throw std::domain_error(std::string("\"") + key + "\" should be a text or a number");
    }
}

}  // namespace

void from_json(const nlohmann::json& j, Country& c) {
    if (!j.is_object()) throw std::domain_error("the reply is not an object");
    Member(j, "businessName", c.businessName);
    Member(j, "businessWebsite", c.businessWebsite);
    Member(j, "city", c.city);
    Member(j, "continent", c.continent);
    Member(j, "country", c.country);
    Member(j, "countryCode", c.countryCode);
    Member(j, "ipName", c.ipName);
    Member(j, "ipType", c.ipType);
    Member(j, "isp", c.isp);
    Member(j, "lat", c.lat);
    Member(j, "lon", c.lon);
    Member(j, "org", c.org);
    Member(j, "query", c.query);
    Member(j, "region", c.region);
    Member(j, "status", c.status);
}

std::string CountryLookupUrl(const std::string& host) {
    return "https://" + host + "/json";
}

CountryAnswer ReadCountryReply(const WebResult& result) {
    CountryAnswer answer;
    // No reply, or an error status (whatever its body says, and a redirect refused): the
    // lookup is over without a record.
    if (result.kind == WebResultKind::ConnectionError ||
        result.kind == WebResultKind::ProtocolError) {
        answer.answered = true;
        return answer;
    }
    // Filled apart from the answer, so a body that fails halfway leaves no partial record in what
    // is returned; both flags are then still false.
    Country record;
    if (!ReadJson(result.body, record, "the country lookup")) return answer;
    answer.answered = true;
    answer.hasRecord = true;
    answer.record = std::move(record);
    return answer;
}

}  // namespace vz
