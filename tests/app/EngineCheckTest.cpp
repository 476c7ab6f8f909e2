// The engine's own check through the real binary: the fixture's "Engine Check" scene loads,
// its components start one frame later and its repeating log line keeps exact game times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

TEST(EngineCheckTest, TheSceneLogsAtItsGameTimes) {
    const fs::path dir = fs::temp_directory_path() / ("vz-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string trace = (dir / "t.jsonl").string();
    const std::string command =
        std::string("'") + VZ_GAME_BINARY +
        "' --headless --quit-after 2 --scene 'Engine Check' --content-dir '" + FixtureContent() +
        "' --settings-dir '" + dir.string() + "' --trace '" + trace + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::pair<std::string, double>> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        const std::string text = j.value("text", "");
        if (text.rfind("engine check: ", 0) == 0) lines.push_back({text, j.value("t", -1.0)});
    }
    fs::remove_all(dir);

    // Starts run in the frame after the load; the repeating call counts from the Start.
    const double f = 1.0 / 60;
    const std::vector<std::pair<std::string, double>> want = {
        {"engine check: started", f},
        {"engine check: tick", 0.5 + f},
        {"engine check: tick", 1.0 + f},
        {"engine check: tick", 1.5 + f},
    };
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lines[i].first, want[i].first) << i;
        EXPECT_NEAR(lines[i].second, want[i].second, 1e-4) << lines[i].first;
    }
}

}  // namespace
}  // namespace vz::test
