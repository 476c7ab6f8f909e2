// Per-frame paths allocate nothing: the making scene's frames after its first second, a drag
// step (the carried item's step and the winding step), a sound played mid-scene and an object
// shown or hidden, counted by the counting operator new this test program links
// (bench/support/Allocations.h) on the frame's own thread: the picture workers beside it may
// still be finishing a raster on a busy machine.
#include "bench/support/Allocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PointerEvent.h"
#include "game/components/Item.h"
#include "game/flow/MakingScene.h"
#include "tests/game_making/MakingFixture.h"
#include "tests/support/RealFrames.h"

namespace vz::test {
namespace {

class DragAllocationTest : public MakingFixture {
  protected:
    // Counts the allocations `step` makes over `times` calls.
    template <class F>
    long Allocations(int times, F&& step) {
        const std::uint64_t before = ThisThreadAllocationCount();
        for (int i = 0; i < times; ++i) step(i);
        return long(ThisThreadAllocationCount() - before);
    }
};

TEST_F(DragAllocationTest, CarryingAndWindingAllocateNothing) {
    LoadMaking();
    auto* making = Get<MakingScene>("SceneManager");
    Item* stick = Get<Item>("Candy Stick");
    // The stick held inside the machine, winding.
    stick->canDrag = true;
    Press(ScreenOf("Candy Stick"));
    ASSERT_TRUE(stick->isHoldingItem);
    making->ItemOnTriggerEnter(Find("Candy Area"));
    making->candyInStick->transform().SetLocalScale(glm::vec3(-100));  // never finishes here

    std::string sink;
    ASSERT_GT(Allocations(1, [&](int) { sink.assign(200, 'x'); }), 0);  // the count works

    PointerEvent e;
    e.dragging = true;
    const long carried = Allocations(1000, [&](int i) {
        e.position = {200.0f + float(i % 50), 300.0f + float(i % 30)};
        stick->OnDrag(e);
    });
    EXPECT_EQ(carried, 0);
    const long wound = Allocations(1000, [&](int) { making->OnDrag(e); });
    EXPECT_EQ(wound, 0);
    EXPECT_LT(making->candyInStick->transform().localScale().x, -90);  // the winding ran
}

TEST_F(DragAllocationTest, TheMakingScenesFramesAllocateNothingOnceItHasStarted) {
    RealFrames frames(world, screen);
    ASSERT_TRUE(frames.Open(kWidth, kHeight));
    // As the game shows it: a first visit, then a pause that prepares what it showed, and the
    // scene again, whose frames after its first second are counted.
    LoadMaking();
    for (int i = 0; i < 400; ++i) Frame();
    frames.PrepareAsAPause("Making Scene");
    LoadMaking();
    for (int i = 0; i < 60; ++i) Frame();
    // The bowl's first hint and its idle animation start in these seconds.
    EXPECT_EQ(Allocations(300, [&](int) { Frame(); }), 0);
}

// Winding as a child winds, through the pointer: every move is a drag event raised through the
// scene's event lists, and the candy grows through many sizes, each of which must have been
// made ready off the frame. The first visit plays it as the game's first start would; what it
// showed is made ready for the next, whose winding is counted.
TEST_F(DragAllocationTest, WindingThroughThePointerAllocatesNothingOnALaterVisit) {
    RealFrames frames(world, screen);
    ASSERT_TRUE(frames.Open(kWidth, kHeight));
    world->SetBuildList({"Making Scene", "LoadingScene", "MainMenuScene"});
    for (const bool counted : {false, true}) {
        frames.PrepareAsAPause("Making Scene");  // the loading scene ahead of it, as in the game
        LoadMaking();
        auto* making = Get<MakingScene>("SceneManager");
        Item* stick = Get<Item>("Candy Stick");
        ASSERT_TRUE(making && stick);
        for (int i = 0; i < 60; ++i) Frame();
        stick->canDrag = true;
        Press(ScreenOf("Candy Stick"));
        ASSERT_TRUE(stick->isHoldingItem);
        making->ItemOnTriggerEnter(Find("Candy Area"));
        const glm::vec2 pan = ScreenOf("Candy Area");
        const Transform& candy = making->candyInStick->transform();
        int frame = 0;
        // Short of full size: the candy done starts its pulse and the next button, once.
        const long allocations = Allocations(1, [&](int) {
            for (; candy.localScale().x < 0.95f && frame < 2000; ++frame)
                MoveTo(pan + glm::vec2(frame % 2 ? 12.0f : -12.0f, 4.0f));
        });
        EXPECT_GT(frame, 30);  // it wound over many frames
        if (counted) EXPECT_EQ(allocations, 0);
        Release(pan);
    }
}

TEST_F(DragAllocationTest, ASoundPlayedWithoutATraceAllocatesNothing) {
    LoadMaking();
    auto* source = Get<AudioSource>("Sfx");
    ASSERT_NE(source, nullptr);
    auto click = world->resources().Load<AudioClip>("Sounds/click");
    ASSERT_TRUE(click);
    // Where nothing plays, so only the sound's own path is counted, not the test's recorder.
    AudioServer::Scoped silent(AudioServer::Fallback());
    source->PlayOneShot(click);  // the clip meets this server once
    EXPECT_EQ(Allocations(100, [&](int) { source->PlayOneShot(click); }), 0);
}

TEST_F(DragAllocationTest, ShowingAndHidingAnObjectWithChildrenAllocatesNothing) {
    LoadMaking();
    GameObject* parent = world->CreateObject("Hint");
    for (int i = 0; i < 3; ++i) world->CreateObject("Part", &parent->transform());
    EXPECT_EQ(Allocations(100, [&](int i) { parent->SetActive(i % 2 == 1); }), 0);
    EXPECT_TRUE(parent->transform().children().front()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace vz::test
