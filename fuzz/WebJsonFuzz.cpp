// The JSON replies of the web layer, as the country lookup reads them: any bytes, as the body
// of a reply with any result, into the lookup's own record. A body that is not JSON or does not
// fit is a logged failure, never an exception that escapes.
#include "engine/platform/WebClient.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/Country.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    for (WebResultKind kind : {WebResultKind::Success, WebResultKind::ProtocolError}) {
        WebResult result;
        result.kind = kind;
        result.body.assign(reinterpret_cast<const char*>(data), size);
        const CountryAnswer answer = ReadCountryReply(result);
        // An error status is answered without a record, whatever the body.
        if (kind == WebResultKind::ProtocolError)
            VZ_FUZZ_CHECK(answer.answered && !answer.hasRecord);
        else
            VZ_FUZZ_CHECK(answer.hasRecord == answer.answered);
    }
    return 0;
}
