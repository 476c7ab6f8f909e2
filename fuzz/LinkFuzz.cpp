// Addresses as links to open: any bytes through the rules. A refusal says why; an allowed
// address is one the opener can take (http or https), and it passes the same rules again, so
// a store page built from a market link is never one we would refuse ourselves.
#include "engine/platform/Links.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const Links::Decision decision = Links::Resolve(url, "play.google.com");
    if (!decision.allowed) {
        VZ_FUZZ_CHECK(!decision.reason.empty());
        return 0;
    }
    const std::string scheme = decision.address.substr(0, decision.address.find(':'));
    VZ_FUZZ_CHECK(scheme.size() == 4 || scheme.size() == 5);
    const Links::Decision again = Links::Resolve(decision.address, "play.google.com");
    VZ_FUZZ_CHECK(again.allowed && again.address == decision.address);
    return 0;
}
