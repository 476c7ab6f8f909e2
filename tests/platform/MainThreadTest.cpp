// The main-thread queue: callbacks posted from other threads run at the next drain, on the
// draining thread, in order; a world drains the shared queue at the start of its frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/platform/MainThread.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// Posts callbacks from one thread and checks when, where and in what order Drain runs them. Each
// poster thread is joined before the queue is drained, so the test's plain variables need no lock.
// The first two tests use a queue of their own, while the last goes through the process-wide one
// that an attached world drains in Step.
TEST(MainThreadTest, PostedCallbacksRunAtTheNextDrainOnTheDrainingThread) {
    MainThread queue;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_EQ(queue.pending(), 3u);
    EXPECT_EQ(queue.Drain(), 3u);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    // A callback leaves the queue when it runs, so a second drain finds nothing.
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadTest, OrderIsKeptAndCallbacksPostedWhileDrainingWaitForTheNextDrain) {
    QuietLog quiet;
    MainThread queue;
    std::vector<std::string> seen;
    queue.Post([&] {
        seen.push_back("a");
        queue.Post([&] { seen.push_back("c"); });
    });
    queue.Post([] { throw std::runtime_error("bad reply"); });
    queue.Post([&] { seen.push_back("b"); });
    // The throwing callback is counted too and does not keep b from running. The one posted by a
    // is left for later, so a callback that posts itself again cannot keep a drain going forever.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::Contains("bad reply"));
    queue.Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MainThreadTest, AnAttachedWorldDrainsTheSharedQueueEachFrame) {
    World world(FixtureOptions());
    MainThread::AttachTo(world);
    // Stays -1 if the callback never runs.
    std::int64_t ranInFrame = -1;
    std::thread([&] {
        MainThread::Shared().Post([&] { ranInFrame = world.time().frameCount; });
    }).join();
    world.Step(1.0f / 60.0f);
    // The frame count already reads 1 in the first Step when the queue is drained.
    EXPECT_EQ(ranInFrame, 1);
    EXPECT_EQ(MainThread::Shared().pending(), 0u);
}

}  // namespace
}  // namespace vz::test
