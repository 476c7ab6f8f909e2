// The game's configuration (Config/Game.json) and the build list (Scenes/build.json): any bytes
// as either give the defaults or what could be read, with errors naming the file.
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    static const std::string content = [] {
        std::filesystem::create_directories(fuzz::Scratch() / "config" / "Config");
        std::filesystem::create_directories(fuzz::Scratch() / "config" / "Scenes");
        return (fuzz::Scratch() / "config").string();
    }();
    fuzz::WriteScratch("config/Config/Game.json", data, size);
    fuzz::WriteScratch("config/Scenes/build.json", data, size);
    (void)GameConfig::Read(content);
    for (const SceneFile::BuildEntry& entry : SceneFile::ReadBuild(content))
        VZ_FUZZ_CHECK(!entry.name.empty());
    for (const LogLine& line : Log::Lines()) {
        if (line.level != LogLevel::Error) continue;
        VZ_FUZZ_CHECK(line.text.find("Game.json") != std::string::npos ||
                      line.text.find("build.json") != std::string::npos);
    }
    return 0;
}
