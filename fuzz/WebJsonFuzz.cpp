// The JSON replies of the web layer. No caller reads a reply yet, so this reads any bytes
// through ReadJson into a record shaped like the country lookup's reply, as a caller will:
// a body that is not JSON or does not fit is a logged failure, never an exception that escapes.
#include "engine/platform/WebClient.h"
#include "fuzz/FuzzSupport.h"

namespace {
using vz::NumberField;
struct CountryReply {
    std::string country;
    double latitude = 0;
    int population = 0;
    std::vector<std::string> languages;
};
void from_json(const nlohmann::json& j, CountryReply& r) {
    j.at("country").get_to(r.country);
    r.latitude = NumberField(j, "latitude", 0.0);
    r.population = NumberField(j, "population", 0);
    if (j.contains("languages")) j.at("languages").get_to(r.languages);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    CountryReply reply;
    std::string error;
    if (!ReadJson(body, reply, "fuzz", &error)) VZ_FUZZ_CHECK(!error.empty());
    return 0;
}
