// Per-frame paths allocate nothing: the making scene's frames after its first second, a drag
// step (the carried item's step and the winding step), a sound played mid-scene and an object
// shown or hidden, counted by the counting operator new this test program links
// (bench/support/Allocations.h).
#include <unistd.h>

#include <filesystem>

#include "bench/support/Allocations.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PointerEvent.h"
#include "engine/ui/ScenePictures.h"
#include "game/components/Item.h"
#include "game/flow/MakingScript.h"
#include "tests/game_making/MakingFixture.h"
#include "tests/support/Offscreen.h"

namespace vz::test {
namespace {

class DragAllocationTest : public MakingFixture {
  protected:
    // Counts the allocations `step` makes over `times` calls.
    template <class F>
    long Allocations(int times, F&& step) {
        const std::uint64_t before = AllocationCount();
        for (int i = 0; i < times; ++i) step(i);
        return long(AllocationCount() - before);
    }
};

TEST_F(DragAllocationTest, CarryingAndWindingAllocateNothing) {
    LoadMaking();
    auto* making = Get<MakingScript>("SceneManager");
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
    // Drawn by the real renderer, which keeps what it made, and where nothing plays: the
    // test's recorders of draws and sounds would count themselves.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("vz-making-frames-" + std::to_string(::getpid()));
    std::unique_ptr<backend::Device> device;
    std::unique_ptr<backend::SdlRenderServer> server;
    ASSERT_TRUE(OpenOffscreen(kWidth, kHeight, device, server));
    server = std::make_unique<backend::SdlRenderServer>(*device, cache.string(), 1);
    RenderServer::Install(server.get());
    AudioServer::Scoped silent(AudioServer::Fallback());
    world->AddSystem(SystemPhase::Render, [&](World&) { device->BeginFrame({1, 1, 1, 1}); });
    world->AddSystem(SystemPhase::Present, [&](World&) {
        device->EndFrame();
        server->EndOfFrame();
    });
    world->AddSceneLoadedHook([&](const SceneInfo& loaded) { server->SceneStarted(loaded.name); });
    // As the game shows it: a first visit, then a pause that prepares what it showed, and the
    // scene again, whose frames after its first second are counted.
    LoadMaking();
    for (int i = 0; i < 400; ++i) Frame();
    PrepareScene(*world, "Making Scene");  // as the loading scene does
    for (int i = 0; i < 20; ++i) server->EndOfFrame();
    // However long the workers take on a busy machine: a picture still being made when the
    // counting starts would be counted (their threads allocate, and its upload does too).
    ASSERT_TRUE(UploadUntilIdle(*server));
    LoadMaking();
    for (int i = 0; i < 60; ++i) Frame();
    // The bowl's first hint and its idle animation start in these seconds.
    EXPECT_EQ(Allocations(300, [&](int) { Frame(); }), 0);
    world.reset();
    RenderServer::Install(&screen);
    server.reset();
    std::filesystem::remove_all(cache);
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
