// The stand-in analytics layer: the check completes on a thread of its own, and what the game
// told it can be read back.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/Analytics.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

TEST(AnalyticsTest, TheCheckCallsBackOnAnotherThreadAndTheContinuationIsKept) {
    QuietLog quiet;
    Analytics analytics;
    EXPECT_TRUE(analytics.collectionEnabled());
    std::thread::id ranOn;
    std::optional<DependencyStatus> status;
    // What the ads manager's start-up does: switch collection off, refuse personalised ads.
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        ranOn = std::this_thread::get_id();
        status = s;
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.SetUserProperty(Analytics::kAllowAdPersonalizationSignals, "NO");
    });
    analytics.WaitForChecks();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, DependencyStatus::Available);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_FALSE(analytics.collectionEnabled());
    EXPECT_EQ(analytics.userProperty("allow_personalized_ads"), "NO");
    EXPECT_EQ(analytics.userProperty("something_else"), std::nullopt);
    EXPECT_EQ(analytics.checksStarted(), 1);
    EXPECT_EQ(analytics.checksCompleted(), 1);
    EXPECT_TRUE(Log::Contains("analytics: dependency check done: Available"));
    EXPECT_TRUE(Log::Contains("analytics: user property allow_personalized_ads = NO"));
}

TEST(AnalyticsTest, EventsAreKeptInOrderAndEachCallIsOneLogLine) {
    QuietLog quiet;
    Analytics analytics;
    analytics.LogEvent("level_start");
    analytics.LogEvent("level_end");
    analytics.SetAnalyticsCollectionEnabled(false);
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_EQ(Log::Lines().size(), 3u);
}

}  // namespace
}  // namespace vz::test
