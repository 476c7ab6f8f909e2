// Toasts: one at a time, in the order asked, each with its own text and duration, on unscaled
// time; requests may come from any thread.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/platform/Toasts.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceReader.h"

namespace vz::test {
namespace {

// Steps the toasts in 1/60 s frames for `seconds`, noting each text as it comes on screen.
void Advance(Toasts& toasts, double seconds, std::vector<std::string>* shown = nullptr) {
    // Starting from the text already on screen means a toast that was up before the call is not
    // noted. A caller that wants that one listed adds it to `shown` itself.
    std::optional<std::string> last =
        toasts.Showing() ? std::optional(toasts.Showing()->text) : std::nullopt;
    // Rounded because a product such as 3.4 * 60 may land just under 204, and truncating it would
    // drop a frame.
    for (long i = 0; i < std::lround(seconds * 60); ++i) {
        toasts.Update(1.0f / 60.0f);
        auto now = toasts.Showing();
        // A new toast is recognised by its text alone, so two in a row with the same text would be
        // noted once.
        if (now && shown && (!last || *last != now->text)) shown->push_back(now->text);
        last = now ? std::optional(now->text) : std::nullopt;
    }
}

TEST(ToastsTest, OneAtATimeInOrderEachForItsDuration) {
    QuietLog quiet;
    Toasts toasts;
    toasts.ShowToast("Snapshot saved to gallery!");
    toasts.ShowToast("Copied to clipboard: abc");
    toasts.ShowToast("slow", Toasts::kLong);

    // No Update has run yet: the first request goes up at once with its full time, and only the
    // other two wait in the queue.
    ASSERT_TRUE(toasts.Showing());
    EXPECT_EQ(toasts.Showing()->text, "Snapshot saved to gallery!");
    EXPECT_FLOAT_EQ(toasts.Showing()->remaining, 2.0f);
    EXPECT_EQ(toasts.queued(), 2u);

    Advance(toasts, 1.0);
    EXPECT_NEAR(toasts.Showing()->remaining, 1.0f, 1e-3);
    Advance(toasts, 1.0);
    EXPECT_EQ(toasts.Showing()->text, "Copied to clipboard: abc");
    // The next toast comes up in the same frame the last one ends, with its whole 2 s and nothing
    // taken off for that frame.
    EXPECT_FLOAT_EQ(toasts.Showing()->remaining, 2.0f);
    Advance(toasts, 2.0);
    EXPECT_EQ(toasts.Showing()->text, "slow");
    EXPECT_FLOAT_EQ(toasts.Showing()->duration, Toasts::kLong);
    // The two steps bracket the long duration: still up after 204 frames (3.4 s), gone after 210
    // (3.5 s).
    Advance(toasts, 3.4);
    EXPECT_TRUE(toasts.Showing());
    Advance(toasts, 0.1);
    EXPECT_FALSE(toasts.Showing());

    std::vector<std::string> logged;
    // The whole log is compared, so a second line for one toast, or a line from anything else,
    // fails the test too.
    for (const auto& line : Log::Lines()) logged.push_back(line.text);
    EXPECT_EQ(logged, (std::vector<std::string>{"toast: Snapshot saved to gallery!",
                                                "toast: Copied to clipboard: abc", "toast: slow"}));
}

TEST(ToastsTest, AFrozenGameStillShowsAndEndsItsToastAndTheTraceRecordsIt) {
    QuietLog quiet;
    // The process id keeps test programs running at the same time from writing to one trace file.
    const auto trace = std::filesystem::temp_directory_path() /
                       ("vz-toast-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Trace::Open(trace.string()));
    World world(FixtureOptions());
    // Toasts::Current() outlives a single test, so anything left in it would be shown ahead of
    // this test's toast.
    Toasts::Current().Clear();
    Toasts::AttachTo(world);
    world.time().timeScale = 0;
    Toasts::Current().ShowToast("Error! Internet not Connected");
    RunFor(world, 1.9);
    EXPECT_TRUE(Toasts::Current().Showing());
    RunFor(world, 0.2);
    EXPECT_FALSE(Toasts::Current().Showing());
    // Closed before it is read, so that the reader finds the complete file.
    Trace::Close();
    const TraceReader traced(trace);
    EXPECT_EQ(traced.unparsed(), std::vector<std::string>{});
    EXPECT_EQ(traced.Values("toast", "text"),
              std::vector<std::string>{"Error! Internet not Connected"});
    std::filesystem::remove(trace);
}

TEST(ToastsTest, RequestsFromManyThreadsEachShowTheirOwnTextInTheOrderEachThreadAsked) {
    QuietLog quiet;
    Toasts toasts;
    constexpr int kThreads = 4, kEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it; `toasts` is shared by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&toasts, t] {
            for (int i = 0; i < kEach; ++i)
                toasts.ShowToast(std::to_string(t) + ":" + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<std::string> shown = {toasts.Showing()->text};
    // 40 toasts of 2 s each need 80 s; the extra second leaves room for rounding.
    Advance(toasts, 2.0 * kThreads * kEach + 1, &shown);
    ASSERT_EQ(shown.size(), size_t(kThreads * kEach));
    // The next number expected from each thread. Threads may interleave freely, so "2:0", "0:0",
    // "2:1" passes, but "2:1" before "2:0" fails.
    std::vector<int> next(kThreads, 0);
    for (const auto& text : shown) {
        // Reads one digit, which holds only while kThreads is at most 10.
        const int t = text[0] - '0';
        EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
    }
}

}  // namespace
}  // namespace vz::test
