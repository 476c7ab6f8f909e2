// The test ad network's switches are options of one run: a run given them fails its loads as
// told, and leaves the player's settings file holding the player's choices only, cleaned of
// the switches an earlier run stored there.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Spawn.h"

namespace vz::test {
namespace {

TEST(RunOptionsTest, TheTestNetworksOptionsActOnTheRunAndNeverReachTheSettingsFile) {
    GameRun run("ad-options");
    const auto file = run.dir() / "settings" / "settings.json";
    // As an earlier run left it, when the switches were stored settings.
    std::ofstream(file) << R"({"AdNoFill": 1, "AdErrorCode": 3, "AdLatencyMs": 50, "Mfx": 1})";
    ASSERT_EQ(run.Output("/dev/null")
                  .Play({"--developer", "--scene", "Ad Test Panel", "--ad-error-code", "2",
                         "--ad-latency-ms", "100", "--tap", "0.5=@Load Interstitial",
                         "--quit-after", "1.5"}),
              0);
    std::ifstream in(file);
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(stored, nlohmann::json({{"Mfx", 1}})) << stored.dump();
    const TraceReader trace = run.Trace();
    int failed = 0;
    for (const auto& ad : trace.OfKind("ad")) {
        if (ad.value("event", "") != "failed") continue;
        ++failed;
        EXPECT_EQ(ad.value("code", 0), 2);
    }
    EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace vz::test
