// Nothing put in a file's place holds the game up: a FIFO (which blocks whoever opens it to
// read until a writer comes) where a scene, the build list, a template, a clip, a material or
// a file read whole was expected is an error naming it, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/PlainFile.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {
namespace fs = std::filesystem;

TEST(PlainFileTest, AFifoInAFilesPlaceIsAnErrorNotAHang) {
    QuietLog quiet;
    const fs::path dir = fs::temp_directory_path() / ("vz-fifo-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* folder :
         {"Scenes", "Prefabs", "Animations", "Materials", "Sounds", "Pictures"})
        fs::create_directories(dir / folder);
    const auto fifo = [&](const char* file) { ASSERT_EQ(::mkfifo((dir / file).c_str(), 0644), 0); };
    std::ofstream(dir / "Scenes/build.json") << R"({"scenes": ["Start", "Stuck"]})";
    std::ofstream(dir / "Scenes/Start.json") << R"({"objects": [{"template": "Prefabs/Stuck"}]})";
    for (const char* file : {"Scenes/Stuck.json", "Prefabs/Stuck.json", "Animations/Stuck.json",
                             "Materials/Stuck.json", "Sounds/Stuck.wav", "Pictures/Stuck.png"})
        fifo(file);
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);
    std::string why;  // what a resource load says
    const struct {
        const char* what;
        std::function<bool()> fails;  // true when it failed as it should
        std::string message;
    } cases[] = {
        {"scene", [&] { return !world.LoadSceneNow("Stuck"); },
         "Scenes/Stuck.json: cannot be read (not a regular file)"},
        {"template", [&] { return world.LoadSceneNow("Start") && !world.Find("Stuck"); },
         "Prefabs/Stuck.json: cannot be read (not a regular file)"},
        {"clip",
         [&] { return !world.resources().TryLoad<AnimationClip>("Animations/Stuck", &why); },
         "Animations/Stuck.json: cannot be read (not a regular file)"},
        {"material", [&] { return !world.resources().TryLoad<Material>("Materials/Stuck", &why); },
         "Materials/Stuck.json: cannot be read (not a regular file)"},
        {"sound length",
         [&] { return AudioClip::ReadLength((dir / "Sounds/Stuck.wav").string()) < 0; }, ""},
        {"picture", [&] { return !world.resources().TryLoad<Sprite>("Pictures/Stuck", &why); },
         "Pictures/Stuck.png: not a regular file"},
        {"file read whole", [&] { return !Files::ReadAll((dir / "Scenes/Stuck.json").string()); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearLines();
        why.clear();
        EXPECT_TRUE(c.fails());
        EXPECT_TRUE(Log::Contains(c.message) || why.find(c.message) != std::string::npos) << why;
    }
    // The build list itself.
    fs::remove(dir / "Scenes/build.json");
    fifo("Scenes/build.json");
    Log::ClearLines();
    World again(options);
    EXPECT_TRUE(again.buildList().empty());
    EXPECT_TRUE(Log::Contains("Scenes/build.json: cannot be read (not a regular file)"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
