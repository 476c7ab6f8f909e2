// Animation clips and materials: any bytes as the file of either load as a resource that
// keeps within the content limits (its keys in time order) or fail; never a crash or a hang.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Material.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    static World* world = [] {
        std::filesystem::create_directories(fuzz::Scratch() / "content" / "Fuzz");
        WorldOptions options;
        options.contentDir = (fuzz::Scratch() / "content").string();
        options.loadBuildList = false;
        return new World(options);
    }();
    fuzz::WriteScratch("content/Fuzz/Clip.json", data, size);
    fuzz::WriteScratch("content/Fuzz/Material.json", data, size);
    std::string why;
    if (auto clip = world->resources().TryLoad<AnimationClip>("Fuzz/Clip", &why)) {
        VZ_FUZZ_CHECK(clip->length >= 0 && clip->length <= 100000);
        for (const auto& curve : clip->curves) {
            const auto& keys = curve.curve.keys();
            VZ_FUZZ_CHECK(!keys.empty() && keys.size() <= 10000);
            for (size_t k = 1; k < keys.size(); ++k)
                VZ_FUZZ_CHECK(keys[k - 1].time <= keys[k].time);
            (void)curve.curve.Evaluate(clip->length / 2);
        }
    }
    (void)world->resources().TryLoad<Material>("Fuzz/Material", &why);
    world->resources().Clear();
    return 0;
}
