// The picture plan without a window: what a scene's last visit drew early comes back as held
// ahead and what it drew late as made ready on disk; a background is read at its first draw
// while that is quick; the old scene's pictures go at once after a scene seen before and a few
// frames in after a new one; what was prepared for a scene goes when it comes at any window
// shape; the record lasts between runs, for the latest few window shapes, and a name that is
// not UTF-8 does not break the end of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/PicturePlan.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

constexpr Size kOutput{640, 640};

// What the plan would make for the scenes waiting: held ahead (false) or on disk (true), by file.
std::map<std::string, bool> Prepared(PicturePlan& plan, Size output = kOutput) {
    std::map<std::string, bool> made;
    plan.PrepareWaiting(
        output, [](const std::string&) { return false; },
        [&](const PicturePlan::Preparation& p) { made[p.file] = p.onDisk; });
    return made;
}

// One visit of "Menu", `frames` long: "logo" drawn from the start, "hint" from frame `hintFrom`.
void VisitMenu(PicturePlan& plan, std::uint64_t& frame, int frames, int hintFrom,
               Size output = kOutput) {
    (void)plan.SceneStarted("Menu", output, frame);
    for (int i = 0; i < frames; ++i, ++frame) {
        plan.Drawn("logo", 200, 100, frame);
        if (i >= hintFrom) plan.Drawn("hint", 400, 400, frame);
        (void)plan.FrameBegun(frame + 1);
    }
}

TEST(PicturePlanTest, WhatTheLastVisitDrewEarlyIsHeldAheadAndWhatItDrewLateIsOnDisk) {
    test::ScratchDir dir;
    const std::string folder = dir.File("cache");
    std::filesystem::create_directories(folder);
    std::uint64_t frame = 0;
    {
        PicturePlan plan(folder);
        VisitMenu(plan, frame, 90, 70);
    }
    // A new run, from the record alone; the file adds a panel it shows hidden.
    PicturePlan plan(folder);
    plan.Foresee("Menu", kOutput, {{"panel", 400, 400, false}}, vz::PictureReadiness::Uploaded);
    EXPECT_TRUE(plan.Waiting());
    const std::map<std::string, bool> made = Prepared(plan);
    EXPECT_EQ(made,
              (std::map<std::string, bool>{{"logo", false}, {"hint", true}, {"panel", true}}));
    EXPECT_FALSE(plan.Waiting());
    // A draw of what is on disk is told the size to read it at, the size it grows to.
    const PicturePlan::OnDisk hint = plan.Drawn("hint", 300, 300, 0);
    EXPECT_GE(hint.width, 400);
    EXPECT_EQ(hint.width, hint.height);
    EXPECT_EQ(plan.Drawn("hint", hint.width + 1, 500, 0).width, 0) << "too small for that draw";
    EXPECT_EQ(plan.Drawn("logo", 1, 1, 0).width, 0) << "held ahead, not read from disk";
    // Kept for the menu to come, while the scene running meanwhile does not draw it.
    EXPECT_TRUE(plan.AnyComing());
    EXPECT_TRUE(plan.Keeps("logo"));
    EXPECT_FALSE(plan.Keeps("splash art"));
}

TEST(PicturePlanTest, ABackgroundIsReadAtItsFirstDrawOnlyWhileThatIsQuick) {
    // Half the output or more is read in the scene's first frame up to 4 MB of pixels; a
    // larger one is held ahead; a quarter of the output that shows only later is held too.
    struct Case {
        Size output;
        vz::PictureRequest picture;
        bool onDisk;
    };
    const Case cases[] = {
        {{540, 960}, {"background", 540, 960}, true},
        {{1080, 1920}, {"background", 1080, 1920}, false},
        {{540, 960}, {"icon", 100, 100}, false},
        {{540, 960}, {"icon", 100, 100, false}, false},
        {{540, 960}, {"dialog", 540, 480, false}, true},
        {{540, 960}, {"reward", 100, 100, false, true}, true},
    };
    for (const Case& c : cases) {
        PicturePlan plan("");
        plan.Foresee("Game", c.output, {c.picture}, vz::PictureReadiness::Uploaded);
        EXPECT_EQ(Prepared(plan, c.output),
                  (std::map<std::string, bool>{{c.picture.file, c.onDisk}}))
            << c.picture.file << " at " << c.output.width << "x" << c.output.height;
    }
    // Asked for only on disk, nothing is held.
    PicturePlan plan("");
    plan.Foresee("Loading", kOutput, {{"icon", 100, 100}}, vz::PictureReadiness::OnDisk);
    EXPECT_EQ(Prepared(plan), (std::map<std::string, bool>{{"icon", true}}));
}

TEST(PicturePlanTest, TheOldScenesPicturesGoAtOnceForASceneSeenBeforeAndAFewFramesIntoANewOne) {
    PicturePlan plan("");
    std::uint64_t frame = 0;
    VisitMenu(plan, frame, 20, 100);
    // A new scene: nothing goes until it has drawn a few frames, and nothing is prepared
    // meanwhile (it would come on top of the old scene's pictures).
    EXPECT_FALSE(plan.SceneStarted("Game", kOutput, frame));
    plan.Foresee("Menu", kOutput, {}, vz::PictureReadiness::Uploaded);
    int dropsAt = -1;
    for (int i = 1; i <= 20 && dropsAt < 0; ++i) {
        EXPECT_TRUE(Prepared(plan).empty());
        if (plan.FrameBegun(frame + i)) dropsAt = i;
    }
    EXPECT_EQ(dropsAt, 10);
    EXPECT_EQ(Prepared(plan), (std::map<std::string, bool>{{"logo", false}}));
    frame += 20;
    // The menu again: it says what it shows, and the rest goes before its first frame.
    EXPECT_TRUE(plan.SceneStarted("Menu", kOutput, frame));
    EXPECT_EQ(plan.sceneFirstFrame(), frame);
    EXPECT_TRUE(plan.Keeps("logo"));
    EXPECT_FALSE(plan.AnyComing()) << "the menu it was prepared for has come";
    EXPECT_FALSE(plan.FrameBegun(frame + 10));
}

TEST(PicturePlanTest, WhatWasPreparedForASceneGoesWhenItComesThoughTheWindowChangedShapeMeanwhile) {
    PicturePlan plan("");
    std::uint64_t frame = 0;
    VisitMenu(plan, frame, 20, 100);
    (void)plan.SceneStarted("Game", kOutput, frame);
    (void)plan.FrameBegun(frame + 10);
    plan.Foresee("Menu", kOutput, {}, vz::PictureReadiness::Uploaded);
    EXPECT_EQ(Prepared(plan), (std::map<std::string, bool>{{"logo", false}}));
    // The window turns before the menu comes: the menu has come all the same, and the logo it
    // was prepared with is no longer held for it (its record at this shape has no logo).
    (void)plan.SceneStarted("Menu", {640, 320}, frame += 20);
    EXPECT_FALSE(plan.AnyComing());
    EXPECT_FALSE(plan.Keeps("logo"));
}

TEST(PicturePlanTest, TheRecordIsKeptForTheLatestFewWindowShapesOnly) {
    test::ScratchDir dir;
    const std::string folder = dir.File("cache");
    std::filesystem::create_directories(folder);
    std::uint64_t frame = 0;
    auto shape = [](int i) { return Size{300 + 10 * i, 600}; };
    {
        PicturePlan plan(folder);
        for (int i = 0; i < 10; ++i) {
            VisitMenu(plan, frame, 20, 100, shape(i));
            (void)plan.SceneStarted("Game", shape(i), frame);
        }
    }
    std::ifstream in(folder + "/scenes.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("300x600"), std::string::npos) << text;
    // A new run remembers the latest shapes, the latest first.
    PicturePlan plan(folder);
    for (int i = 9; i >= 6; --i) {
        plan.Foresee("Menu", shape(i), {}, vz::PictureReadiness::Uploaded);
        EXPECT_EQ(Prepared(plan, shape(i)), (std::map<std::string, bool>{{"logo", false}}))
            << shape(i).width;
    }
    plan.Foresee("Menu", shape(5), {}, vz::PictureReadiness::Uploaded);
    EXPECT_TRUE(Prepared(plan, shape(5)).empty());
}

TEST(PicturePlanTest, ABrokenRecordIsMadeAnewAndANameNotInUtf8DoesNotStopTheWriting) {
    test::ScratchDir dir;
    const std::string folder = dir.File("cache");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/scenes.json") << "{ not json";
    {
        test::LogCatcher log;
        PicturePlan plan(folder);
        (void)plan.SceneStarted("Menu", kOutput, 0);
        EXPECT_TRUE(log.Has("the picture cache's scene list is unreadable"));
        plan.Drawn("logo", 200, 100, 0);
        plan.Drawn("bad \xff name", 200, 100, 0);
        plan.Close();
    }
    PicturePlan plan(folder);
    plan.Foresee("Menu", kOutput, {}, vz::PictureReadiness::Uploaded);
    EXPECT_EQ(Prepared(plan).count("logo"), 1u);
}

}  // namespace
}  // namespace vz::backend
