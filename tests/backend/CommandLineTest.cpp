// The command line: each form README lists reads into its typed value, and each bad form stops
// with the message the player sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/CommandLine.h"

namespace vz {
namespace {

CommandLine Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "vezevizeror");
    return ParseCommandLine(int(args.size()), args.data(), error);
}

TEST(CommandLineTest, GoodFormsBecomeTypedValues) {
    std::string error;
    const CommandLine o = Parse({"--headless",
                                 "--scene",
                                 "MainMenuScene",
                                 "--quit-after",
                                 "5.5",
                                 "--trace",
                                 "t.jsonl",
                                 "--settings-dir",
                                 "s",
                                 "--pictures-dir",
                                 "p",
                                 "--content-dir",
                                 "c",
                                 "--seed",
                                 "7",
                                 "--window",
                                 "600x800",
                                 "--fullscreen",
                                 "--setting",
                                 "Sound=0",
                                 "--setting",
                                 "Level=-3",
                                 "--screenshot",
                                 "2.5=a.png",
                                 "--screenshot",
                                 "1=b.png",
                                 "--tap",
                                 "4.5=@Play Button",
                                 "--tap",
                                 "3=-10,20.5",
                                 "--drag",
                                 "6=@Bowl:@Machine:0.5",
                                 "--drag",
                                 "7=1,2:3,4:1"},
                                error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.headless && o.fullscreen && !o.help);
    EXPECT_EQ(o.scene, "MainMenuScene");
    EXPECT_DOUBLE_EQ(o.quitAfter, 5.5);
    EXPECT_EQ(o.trace + o.settingsDir + o.picturesDir + o.contentDir, "t.jsonlspc");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 800);
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[1], (std::pair<std::string, int>{"Level", -3}));
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 2.5);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_DOUBLE_EQ(o.taps[0].at, 4.5);
    EXPECT_EQ(o.taps[0].where.objectName, "Play Button");
    EXPECT_EQ(o.taps[1].where.canvas, glm::vec2(-10, 20.5f));
    ASSERT_EQ(o.drags.size(), 2u);
    EXPECT_EQ(o.drags[0].from.objectName, "Bowl");
    EXPECT_EQ(o.drags[0].to.objectName, "Machine");
    EXPECT_DOUBLE_EQ(o.drags[0].duration, 0.5);
    EXPECT_EQ(o.drags[1].to.canvas, glm::vec2(3, 4));
}

TEST(CommandLineTest, NothingGivenKeepsTheDefaultsAndHelpStopsReading) {
    std::string error;
    const CommandLine none = Parse({}, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(none.headless || none.help);
    EXPECT_EQ(none.width, 540);
    EXPECT_EQ(none.height, 960);
    EXPECT_LT(none.quitAfter, 0);
    const CommandLine help = Parse({"--help", "--bogus"}, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(help.help);
}

TEST(CommandLineTest, BadFormsSayWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        std::string message;  // the whole message, or its start for the gestures' own wording
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--scene"}, "--scene needs a value"},
        {{"--quit-after", "soon"}, "--quit-after wants a number, not soon"},
        {{"--seed", "7x"}, "--seed wants a number, not 7x"},
        {{"--window", "540"}, "--window wants WxH, e.g. 540x960, not 540"},
        {{"--window", "32x960"}, "--window wants WxH, e.g. 540x960, not 32x960"},
        {{"--setting", "Sound"}, "--setting wants KEY=INTEGER, not Sound"},
        {{"--setting", "=1"}, "--setting wants KEY=INTEGER, not =1"},
        {{"--setting", "Sound=loud"}, "--setting wants KEY=INTEGER, not Sound=loud"},
        {{"--screenshot", "a.png"}, "--screenshot wants S=FILE.png, not a.png"},
        {{"--screenshot", "x=a.png"}, "--screenshot wants S=FILE.png, not x=a.png"},
        {{"--screenshot", "2="}, "--screenshot wants S=FILE.png, not 2="},
        {{"--tap", "3=nope"}, "--tap: "},
        {{"--drag", "1=@A:@B"}, "--drag: "},
        {{"--headless", "--tap"}, "--tap needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        Parse(c.args, error);
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.args.front();
    }
}

}  // namespace
}  // namespace vz
