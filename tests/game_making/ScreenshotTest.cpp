// The screenshot panel: the capture without the panel, the saved JPEG and its name, the toast,
// the freeze a second later, the close and its subscribers, a folder that cannot be made, and
// the photo fitted again to a window that changes shape under it.
#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/ui/Image.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/SettingsButton.h"
#include "tests/game_making/MakingFixture.h"
#include "tests/support/InView.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Each test drives the screenshot panel of a freshly built play scene, through the camera button
// of the settings or the panel's own click method, steps some frames, and then checks what was
// drawn, saved, toasted or frozen. SetUp points the pictures folder at a scratch directory and
// pins the panel's clock before the scene is built, so the saved names can be foretold. Folder and
// clock are static state that outlives the scene, which is why TearDown puts both back.
class ScreenshotTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal below clears what an earlier process with the same id left.
        pictures = fs::temp_directory_path() / Cat("vz-pictures-", getpid());
        fs::remove_all(pictures);
        Files::SetPicturesFolder(pictures.string());
        ScreenShotScript::clock = [] { return std::time_t(1709647629); };
        BuildPlay();
        Run(0.6);  // the cover has faded
        shot = Get<ScreenShotScript>("Screenshot Panel");
        settings = Get<SettingsButton>("Settings Button");
        // A fatal failure here keeps gtest from running the test body, so the tests use the
        // pointer without checking it again.
        ASSERT_NE(shot, nullptr);
    }
    void TearDown() override {
        ScreenShotScript::clock = [] { return std::time(nullptr); };
        Files::SetPicturesFolder("");
        fs::remove_all(pictures);
        MakingFixture::TearDown();
    }
    // With the error_code overload a missing folder yields an empty list instead of an exception.
    // Directory order is unspecified, so callers count the files or look at a single one.
    std::vector<fs::path> Saved() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pictures / "VezeviZeror", ec))
            out.push_back(e.path());
        return out;
    }
    // Whether this frame drew a picture whose file name contains `part`.
    bool Drew(const std::string& part) const {
        for (const auto& q : screen.Quads()) {
            if (screen.PictureOf(q.texture).find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Gives "" when no toast is up, so comparing with "" checks that none is shown.
    std::string ToastText() const {
        const auto current = Toasts::Current().Showing();
        return current ? current->text : "";
    }

    fs::path pictures;
    ScreenShotScript* shot = nullptr;
    SettingsButton* settings = nullptr;
};

TEST_F(ScreenshotTest, ThePictureLeavesThePanelOutAndIsSavedAsAJpegWithAToast) {
    settings->CameraClicked();
    screen.ClearCalls();
    Frame();  // the capture, at the end of this frame
    EXPECT_FALSE(Drew("Screenshot/Frame"));
    EXPECT_FALSE(Drew("Settings/Normal"));
    EXPECT_TRUE(Drew("Making Scene/Background"));  // the scene itself is in it
    ASSERT_NE(shot->lastShot, nullptr);
    EXPECT_EQ(shot->lastShot->width(), kWidth);
    EXPECT_EQ(shot->lastShot->height(), kHeight);
    EXPECT_EQ(shot->lastShot->format(), PixelFormat::Rgb8);
    EXPECT_EQ(shot->snapShot->sprite->texture, shot->lastShot);
    EXPECT_EQ(Count("Sounds/camera"), 1);

    screen.ClearCalls();
    Frame();
    EXPECT_TRUE(Drew("Screenshot/Frame"));  // the panel shows the picture from now on
    const auto saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string(),
              "VezeviZeror" + Files::FormatLocalTime("MMddyyyyHHmmss", 1709647629) + ".jpg");
    const auto bytes = Files::ReadAll(saved[0].string());
    ASSERT_TRUE(bytes && bytes->size() > 4);
    EXPECT_EQ(std::uint8_t((*bytes)[0]), 0xFF);
    EXPECT_EQ(std::uint8_t((*bytes)[1]), 0xD8);  // JPEG data under a JPEG name
    EXPECT_EQ(ToastText(), "Snapshot saved to gallery!");
    EXPECT_TRUE(Links::Opened().empty());  // the desktop hands the file to no other program
}

TEST_F(ScreenshotTest, TheNameHoldsMonthDayYearHourMinuteSecond) {
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and appears as 03. A
    // tm_isdst of -1 lets mktime work out daylight saving. The name is local time again, so 5
    // March 2024, 14:07:09 gives 03052024140709 in any zone.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    EXPECT_EQ(shot->FileName(std::mktime(&when)),
              (pictures / "VezeviZeror" / "VezeviZeror03052024140709.jpg").string());
}

// Names are only as fine as a second, so a second picture taken within the same one replaces the
// first: ...629 twice leaves one file, ...629 then ...630 leaves two.
TEST_F(ScreenshotTest, TwoSavesInOneSecondLeaveOneFile) {
    struct Case {
        std::time_t second;
        size_t files;
    };
    for (const Case c : {Case{1709647629, 1}, Case{1709647630, 2}}) {
        SCOPED_TRACE(c.second);
        fs::remove_all(pictures);
        ScreenShotScript::clock = [] { return std::time_t(1709647629); };
        shot->ScreenshotButtonClicked();
        Run(0.5);
        // Being static, it can be read by a lambda without a capture. It is assigned on a line of
        // its own because a static's initialiser would run in the first round only.
        static std::time_t second;
        second = c.second;
        ScreenShotScript::clock = [] { return second; };
        shot->ScreenshotButtonClicked();
        Run(0.1);
        EXPECT_EQ(Saved().size(), c.files);
        // Closes the panel before the freeze falls due, so the next round starts with the game
        // running.
        shot->CrossClicked();
    }
}

TEST_F(ScreenshotTest, TheGameFreezesOneSecondAfterTheClickUnlessClosedBefore) {
    struct Case {
        double closeAfter;
        float scaleBeforeClose;
    };
    for (const Case c : {Case{0.9, 1}, Case{1.5, 0}}) {
        SCOPED_TRACE(c.closeAfter);
        shot->ScreenshotButtonClicked();
        const double start = world->time().unscaledTime;  // game time stops with the freeze
        while (world->time().unscaledTime - start < c.closeAfter - 1e-9) {
            Frame();
            const double since = world->time().unscaledTime - start;
            if (since < 1 - 1e-6) ASSERT_EQ(world->time().timeScale, 1) << since;
        }
        EXPECT_EQ(world->time().timeScale, c.scaleBeforeClose);
        shot->CrossClicked();
        EXPECT_EQ(world->time().timeScale, 1);
        EXPECT_FALSE(shot->stuff->activeSelf());
        EXPECT_TRUE(shot->gameObject().activeSelf());
        EXPECT_EQ(shot->lastShot, nullptr);
        Run(2);
        EXPECT_EQ(world->time().timeScale, 1);  // the freeze was called off
    }
}

TEST_F(ScreenshotTest, ClosingRunsEverySubscriberOnceAndBringsTheSettingsButtonBack) {
    int heard = 0;
    shot->onCrossClicked.AddListener([&heard] { ++heard; });
    const auto gone = shot->onCrossClicked.AddListener([&heard] { heard += 100; });
    shot->onCrossClicked.RemoveListener(gone);
    for (int i = 0; i < 3; ++i) {
        settings->CameraClicked();
        EXPECT_FALSE(settings->gameObject().activeSelf());
        Run(0.2);
        shot->CrossClicked();
        EXPECT_TRUE(settings->gameObject().activeSelf());
        EXPECT_EQ(heard, i + 1);
    }
    Frame();
    EXPECT_EQ(shot->onCrossClicked.size(), 4u);  // one more for every camera use
    EXPECT_EQ(Count("Sounds/click"), 6);         // the camera button's and the cross's
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsLoggedAndTheGameGoesOn) {
    // The kernel provides /proc and lets nobody create a directory there, so this fails even when
    // the tests run as root.
    shot->folder = "/proc/vz-no-such-place/";
    shot->ScreenshotButtonClicked();
    Run(0.5);
    EXPECT_TRUE(
        Log::Contains("screenshot not saved: the folder /proc/vz-no-such-place/ cannot be made"));
    EXPECT_EQ(ToastText(), "");
    EXPECT_NE(shot->snapShot->sprite, nullptr);  // the picture is still shown
    // Now 1.5 s after the click: the failed save does not hold back the freeze.
    Run(1);
    EXPECT_EQ(world->time().timeScale, 0);
    shot->CrossClicked();
    EXPECT_EQ(world->time().timeScale, 1);
}

// A photo taken in a wide window is wider than a narrower one: when the window changes shape
// while it shows, it is fitted again, and its close button stays where a finger reaches it.
TEST_F(ScreenshotTest, AWindowChangedUnderThePhotoKeepsItAndItsCloseButtonInView) {
    struct Case {
        int shotW, shotH, nowW, nowH;
    };
    for (const Case c : {Case{2520, 1080, 1024, 768}, Case{2520, 1080, 270, 480},
                         Case{1024, 768, 480, 270}, Case{360, 840, 1080, 1080}}) {
        SCOPED_TRACE(Cat(c.shotW, "x", c.shotH, " then ", c.nowW, "x", c.nowH));
        screen.SetOutputSize(c.shotW, c.shotH);
        world->camera().SetScreen({c.shotW, c.shotH, 160});
        Frame();
        settings->CameraClicked();
        Run(1.2);  // the game behind is frozen by now
        ASSERT_TRUE(shot->stuff->activeSelf());
        ASSERT_EQ(world->time().timeScale, 0);
        screen.SetOutputSize(c.nowW, c.nowH);
        world->camera().SetScreen({c.nowW, c.nowH, 160});
        Frame();
        const auto& s = world->camera().screen();
        Transform* photo = shot->snapShot->transform().parent();
        ASSERT_NE(photo->Find("Close"), nullptr);
        for (Transform* t : {photo, photo->Find("Close")}) {
            const std::string& name = t->gameObject().name();
            const PixelRect r = DrawnRect(*t->AsRect(), world->camera());
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= float(s.width) &&
                        r.max.y <= float(s.height))
                << name << " at (" << r.min.x << "," << r.min.y << ")-(" << r.max.x << ","
                << r.max.y << ")";
        }
        shot->CrossClicked();
    }
}

TEST_F(ScreenshotTest, TheBackKeyClosesAnOpenPreviewAndNothingElse) {
    settings->CameraClicked();
    Run(0.2);
    ASSERT_TRUE(shot->stuff->activeSelf());
    BackKey();
    EXPECT_FALSE(shot->stuff->activeSelf());
    EXPECT_TRUE(settings->gameObject().activeSelf());
    EXPECT_EQ(Find("Home Dialog"), nullptr);
    EXPECT_FALSE(AudioListener::pause());
    BackKey();  // with the preview gone, the key asks about going home again
    EXPECT_NE(Find("Home Dialog"), nullptr);
}

}  // namespace
}  // namespace vz::test
