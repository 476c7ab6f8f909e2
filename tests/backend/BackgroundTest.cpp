// The game in the background: focus lost or the window minimised holds game time and sound,
// and coming back gives back what was there before, not a time scale of 1 by default; a
// minimised window waits for events instead of drawing. The window's fit on a small screen.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/backend/BackgroundPause.h"
#include "engine/backend/Device.h"
#include "engine/core/World.h"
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
    EXPECT_TRUE(pause.paused());  // focus has not come back yet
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

}  // namespace
}  // namespace vz::backend
