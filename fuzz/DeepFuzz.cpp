// Deep values, which byte-level fuzzing of scene files cannot reach in inputs of a useful size:
// the input is a recipe (each byte opens a list, an object key, a child object or a placed
// template, repeated up to a depth it names) around a scene, so values and objects nest
// thousands deep. Parsing refuses what nests too deep with one message; building and checking
// what parses never recurses off the stack, and leave nothing behind.
#include <algorithm>
#include <string>

#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    World* world = &fuzz::ContentWorld();
    if (size < 2) return 0;
    const size_t depth = size_t(data[0]) << 8 | data[1];  // up to 65535 levels
    std::string open, close;  // `close` is built backwards, a level at a time, then turned
    for (size_t i = 0; i < depth && open.size() < (2u << 20); ++i) {
        switch (size > 2 ? data[2 + i % (size - 2)] % 4 : 0) {
            case 0:
                open += "[";
                close += "]";
                break;
            case 1:
                open += R"({"v": )";
                close += "}";
                break;
            case 2:
                open += R"({"name": "D", "children": [)";
                close += "}]";
                break;
            default:
                open += R"({"template": "Prefabs/Music", "overrides": [{"components": [)";
                close += "}]}]";
                break;
        }
    }
    std::reverse(close.begin(), close.end());
    const std::string text = R"({"objects": [)" + open + "{}" + close + "]}";
    nlohmann::json doc;
    std::string error;
    if (!SceneFile::ParseText(text, "deep.json", doc, error)) {
        VZ_FUZZ_CHECK(error.rfind("deep.json: ", 0) == 0);
        return 0;
    }
    (void)SceneFile::CheckDocument(*world, doc, "deep.json");
    VZ_FUZZ_CHECK(world->objectCount() == 0);
    nlohmann::json copy = doc;  // a copy recurses: what parsed is shallow enough for it
    VZ_FUZZ_CHECK(copy == doc);
    return 0;
}
