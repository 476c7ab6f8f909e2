// The game in the background: focus lost or the window minimised holds game time and sound,
// and coming back gives back what was there before, not a time scale of 1 by default; a
// minimised window waits for events instead of drawing. The window events come from SDL's own
// queue in one test, so it speaks SDL. The window's fit on a small screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/backend/BackgroundPause.h"
#include "engine/backend/Device.h"
#include "engine/core/World.h"
#include "tests/backend/Support.h"
#include "tests/support/TestWorld.h"

namespace vz::backend {
namespace {

using T = InputType;

class BackgroundTest : public ::testing::Test {
  protected:
    void TearDown() override { AudioListener::SetPause(false); }
    vz::test::QuietLog quiet;
    World world;
    BackgroundPause pause;
};

TEST_F(BackgroundTest, LeavingHoldsTimeAndSoundAndComingBackGivesBackWhatWas) {
    struct Case {
        const char* name;
        float timeScale;  // as the game had it: 0 is a dialog's freeze
        bool audioPaused;
        std::vector<T> leave, back;
    };
    const Case cases[] = {
        {"focus", 1, false, {T::FocusLost}, {T::FocusGained}},
        {"minimised", 1, false, {T::Minimized}, {T::Restored}},
        {"minimised, then focus comes back before the window",
         0.5f,
         false,
         {T::FocusLost, T::Minimized},
         {T::FocusGained, T::Restored}},
        {"under a frozen dialog", 0, true, {T::FocusLost}, {T::FocusGained}},
        {"a click brings it back where no focus event comes",
         1,
         false,
         {T::FocusLost},
         {T::PointerDown}},
        {"unmapped and mapped again where no window manager gives the focus back",
         1,
         false,
         {T::Minimized, T::FocusLost},
         {T::Restored}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.time().timeScale = c.timeScale;
        AudioListener::SetPause(c.audioPaused);
        for (T e : c.leave) pause.Apply(e, world);
        EXPECT_TRUE(pause.paused());
        EXPECT_EQ(world.time().timeScale, 0);
        EXPECT_TRUE(AudioListener::pause());
        for (size_t i = 0; i < c.back.size(); ++i) {
            pause.Apply(c.back[i], world);
            // Still in the background until every reason has gone.
            EXPECT_EQ(pause.paused(), i + 1 < c.back.size());
        }
        EXPECT_EQ(world.time().timeScale, c.timeScale);
        EXPECT_EQ(AudioListener::pause(), c.audioPaused);
        EXPECT_FALSE(pause.minimised());
    }
}

TEST_F(BackgroundTest, OnlyAMinimisedWindowStopsDrawingAndPressesAndResizesChangeNothing) {
    pause.Apply(T::FocusLost, world);
    EXPECT_FALSE(pause.minimised());  // a window behind another may still show
    pause.Apply(T::Minimized, world);
    EXPECT_TRUE(pause.minimised());
    pause.Apply(T::Resized, world);
    pause.Apply(T::Back, world);
    EXPECT_TRUE(pause.minimised());
    EXPECT_TRUE(pause.paused());
    pause.Apply(T::Restored, world);
    EXPECT_FALSE(pause.minimised());
    EXPECT_FALSE(pause.paused());

    // A window behind another that is restored from maximised is still behind it.
    pause.Apply(T::FocusLost, world);
    pause.Apply(T::Restored, world);
    EXPECT_TRUE(pause.paused());
}

// What the App does with each frame's events, from SDL's own queue: the events X gives a window
// unmapped and mapped again with no window manager (xdotool windowunmap, windowmap), where no
// focus event follows the map.
TEST_F(BackgroundTest, AWindowUnmappedAndMappedAgainGoesOnWithoutAClick) {
    std::string error;
    auto device = test::EventDevice(error);
    ASSERT_TRUE(device) << error;
    std::vector<InputEvent> events;
    auto deliver = [&](std::initializer_list<Uint8> what) {
        for (Uint8 w : what) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = w;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        device->PollEvents(events);
        for (const InputEvent& e : events) pause.Apply(e.type, world);
    };
    deliver({SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST,
             SDL_WINDOWEVENT_LEAVE});
    EXPECT_TRUE(pause.paused());
    EXPECT_TRUE(pause.minimised());
    EXPECT_EQ(world.time().timeScale, 0);
    deliver({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
             SDL_WINDOWEVENT_ENTER});
    EXPECT_FALSE(pause.paused());
    EXPECT_FALSE(pause.minimised());
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(AudioListener::pause());
}

TEST(WindowFitTest, TheDefaultWindowFitsTheScreenKeepingItsShape) {
    struct Case {
        Size usable;
        Size fit;
    };
    const Case cases[] = {
        {{1920, 1040}, {540, 960}},  // room enough: as asked
        {{1366, 736}, {391, 696}},   // a laptop under its panel
        {{1280, 984}, {531, 944}},
        {{300, 2000}, {300, 533}},  // narrow: the width decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height);
        const Size fit = FitWindow({540, 960}, c.usable, 40);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
        EXPECT_LE(fit.height + 40, c.usable.height);
    }
}

// Once the window manager says what its frame takes, the window and its frame are kept on the
// screen: left alone when they fit, moved when only the place overruns, shrunk to its shape
// when the frame leaves too little room.
TEST(WindowFitTest, TheFrameIsKeptInsideTheUsableArea) {
    const FrameExtents openbox{23, 1, 5, 1};
    const WindowRect screen{0, 0, 1366, 768};
    struct Case {
        const char* what;
        WindowRect window;
        WindowRect expected;
    } cases[] = {
        {"fits as it is", {400, 100, 540, 600}, {400, 100, 540, 600}},
        // Sized for a 40 px bar placed above it, but the frame was put where the window was
        // asked for: 28 px of it fall off the bottom. It moves up into the middle.
        {"placed below its frame", {478, 63, 409, 728}, {478, 29, 409, 728}},
        {"taller than the room", {478, 63, 432, 768}, {475, 23, 416, 740}},
        {"off the left edge", {-30, 100, 540, 600}, {413, 100, 540, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect fit = KeepFrameInside(c.window, openbox, screen);
        EXPECT_EQ(fit, c.expected)
            << fit.x << "," << fit.y << " " << fit.width << "x" << fit.height;
        EXPECT_GE(fit.x - openbox.left, 0);
        EXPECT_GE(fit.y - openbox.top, 0);
        EXPECT_LE(fit.x + fit.width + openbox.right, screen.width);
        EXPECT_LE(fit.y + fit.height + openbox.bottom, screen.height);
    }
}

}  // namespace
}  // namespace vz::backend
