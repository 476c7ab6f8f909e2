// Building a scene for real and running it: the document is built, woken and stepped for a
// few frames in a fresh world, as a scene load does, and the world then goes cleanly.
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    std::string error;
    if (!SceneFile::ParseText(text, "fuzz.json", doc, error)) return 0;
    WorldOptions options;
    options.contentDir = fuzz::ContentDir();
    World world(options);
    LoadContext ctx(world, "fuzz.json");
    world.SuspendWake();
    std::vector<GameObject*> made;
    if (doc.is_object() && doc.contains("object")) {
        if (GameObject* g = SceneFile::BuildTemplate(doc, nullptr, ctx)) made.push_back(g);
    } else {
        made = SceneFile::BuildScene(doc, ctx);
    }
    world.ResumeWake();
    std::vector<Ref<GameObject>> refs(made.begin(), made.end());
    for (auto& r : refs) {
        if (GameObject* g = r.Get()) world.Awaken(*g);
    }
    for (int frame = 0; frame < 4; ++frame) world.Step(1 / 60.f);
    return 0;
}
