// The IP-geolocation service's reply, member by member, and how it is asked for.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vz {

struct WebResult;

// Every member is kept as text, the coordinates too. A member the reply lacks stays empty, and
// members the record does not know are ignored.
struct Country {
    std::string businessName;
    std::string businessWebsite;
    std::string city;
    std::string continent;
    std::string country;
    std::string countryCode;
    std::string ipName;
    std::string ipType;
    std::string isp;
    std::string lat;
    std::string lon;
    std::string org;
    std::string query;
    std::string region;
    std::string status;
};

// A number or a boolean member is taken as its text; an object, a list or null in place of
// one is a bad reply.
void from_json(const nlohmann::json& j, Country& country);

// "https://<host>/json".
std::string CountryLookupUrl(const std::string& host);

// What a lookup's reply comes to. A connection error or an error status (a refused redirect
// too) brings no record but the lookup still counts as answered, whatever the body; a
// successful reply has its body read as the record, and a body that is not a record ends the
// lookup with nothing.
struct CountryAnswer {
    bool answered = false;  // false: the body was not a record
    bool hasRecord = false;
    Country record;
};
CountryAnswer ReadCountryReply(const WebResult& result);

}  // namespace vz
