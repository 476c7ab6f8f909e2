// The engine's own check through the real binary: the fixture's "Engine Check" scene loads,
// its components start one frame later and its repeating log line keeps exact game times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Spawn.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

TEST(EngineCheckTest, TheSceneLogsAtItsGameTimes) {
    GameRun run("check");
    run.Output("/dev/null");
    ASSERT_EQ(run.Play({"--quit-after", "2", "--scene", "Engine Check", "--content-dir",
                        FixtureContent()}),
              0);
    const TraceReader trace = run.Trace();
    ASSERT_EQ(trace.unparsed(), std::vector<std::string>{});
    std::vector<std::pair<std::string, double>> lines;
    for (const auto& log : trace.OfKind("log")) {
        const std::string text = log.value("text", "");
        if (text.starts_with("engine check: ")) lines.push_back({text, log.value("t", -1.0)});
    }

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
