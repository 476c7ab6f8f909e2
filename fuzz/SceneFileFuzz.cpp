// Scene-file parsing and checking: any bytes give a document or a message naming the file and
// the place, and checking a document leaves no object behind.
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    World* world = &fuzz::ContentWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    std::string error;
    if (!SceneFile::ParseText(text, "fuzz.json", doc, error)) {
        VZ_FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0);
        return 0;
    }
    for (const std::string& e : SceneFile::CheckDocument(*world, doc, "fuzz.json"))
        VZ_FUZZ_CHECK(e.rfind("fuzz.json: ", 0) == 0 || e.find(".json: ") != std::string::npos);
    VZ_FUZZ_CHECK(world->objectCount() == 0);
    return 0;
}
