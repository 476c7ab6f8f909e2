// The command line: each form README lists reads into its typed value, and each bad form stops
// with the message the player sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/CommandLine.h"

namespace vz {
namespace {

// The list is taken by value because the program name is put in front of it, and that must not
// change the caller's copy. The error comes back through the reference, and an empty string after
// the call means that the arguments were accepted.
CommandLine Parse(std::vector<const char*> args, std::string& error) {
    // As in main, slot 0 holds the program name, so {"--headless", "--tap"} arrives as three
    // entries with a count of 3. Unlike main's argv, no null pointer follows the last entry, so
    // reading has to stop by the count.
    args.insert(args.begin(), "vezevizeror");
    return ParseCommandLine(int(args.size()), args.data(), error);
}

TEST(CommandLineTest, GoodFormsBecomeTypedValues) {
    std::string error;
    // Options and values are separate entries. Several values sit on a limit or are there to be
    // told apart: the seed is the largest 32-bit unsigned number, the first screenshot falls
    // exactly on the quit time, and the options given twice must collect both values in the order
    // given.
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
                                 "--data-dir",
                                 "d",
                                 "--content-dir",
                                 "c",
                                 "--seed",
                                 "4294967295",
                                 "--window",
                                 "600x800",
                                 "--fullscreen",
                                 "--setting",
                                 "Sound=0",
                                 "--setting",
                                 "Level=-3",
                                 "--screenshot",
                                 "5.5=a.png",
                                 "--screenshot",
                                 "1=b.png",
                                 "--tap",
                                 "4.5=@Play Button",
                                 "--tap",
                                 "3=-10,20.5",
                                 "--drag",
                                 "6=@Bowl:@Machine:0.5",
                                 "--drag",
                                 "7=1,2:3,4:1",
                                 "--ad-no-fill",
                                 "--ad-error-code",
                                 "2",
                                 "--ad-latency-ms",
                                 "100"},
                                error);
    // Stops the test here on an error, since the fields checked below mean something only after a
    // clean parse.
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.headless && o.fullscreen && !o.help);
    EXPECT_EQ(o.scene, "MainMenuScene");
    EXPECT_DOUBLE_EQ(o.quitAfter, 5.5);
    // The five values are all different, so joining them checks them at once: "t.jsonl", "s", "p",
    // "d", "c". Two directories swapped would change the order of the letters.
    EXPECT_EQ(o.trace + o.settingsDir + o.picturesDir + o.dataDir + o.contentDir, "t.jsonlspdc");
    // A signed 32-bit int could not hold this value, so the seed has to stay unsigned all the way
    // through.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 800);
    // The size is asserted before the list is indexed, because reading element 1 of a shorter
    // vector would be undefined. The other lists below are guarded the same way.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[1], (std::pair<std::string, int>{"Level", -3}));
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 5.5);  // due as the run ends
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_DOUBLE_EQ(o.taps[0].at, 4.5);
    // The @ marks an object name and is not part of it, while the space inside the name is kept.
    EXPECT_EQ(o.taps[0].where.objectName, "Play Button");
    // Comparing floats exactly works here because -10 and 20.5 both have exact binary forms.
    EXPECT_EQ(o.taps[1].where.canvas, glm::vec2(-10, 20.5f));
    ASSERT_EQ(o.drags.size(), 2u);
    // "6=@Bowl:@Machine:0.5" splits into the time 6, a start, an end and a duration of 0.5. The
    // second drag has the same shape with canvas points at both ends.
    EXPECT_EQ(o.drags[0].from.objectName, "Bowl");
    EXPECT_EQ(o.drags[0].to.objectName, "Machine");
    EXPECT_DOUBLE_EQ(o.drags[0].duration, 0.5);
    EXPECT_EQ(o.drags[1].to.canvas, glm::vec2(3, 4));
    EXPECT_TRUE(o.adNoFill);
    EXPECT_EQ(o.adErrorCode, 2);
    EXPECT_EQ(o.adLatencyMs, 100);
}

TEST(CommandLineTest, NothingGivenKeepsTheDefaultsAndHelpStopsReading) {
    std::string error;
    const CommandLine none = Parse({}, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(none.headless || none.help);
    EXPECT_EQ(none.width, 540);
    EXPECT_EQ(none.height, 960);
    // A negative time stands for "not given". It cannot be mixed up with a given time, since the
    // option itself accepts only 0 and up.
    EXPECT_LT(none.quitAfter, 0);
    // Had reading gone on past --help, --bogus would have set an unknown option error.
    const CommandLine help = Parse({"--help", "--bogus"}, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(help.help);
}

// The seed after --autoplay or --mischief is optional: a number is taken, an option is not.
TEST(CommandLineTest, AutoplayTakesAnOptionalSeed) {
    // A case with rounds 0 gave no --rounds, and 0 cannot be typed in because the option starts
    // from 1. A seed that is left out is 1.
    struct Case {
        std::vector<const char*> args;
        bool mischief;
        std::uint32_t seed;
        int rounds;
    };
    // In the last case --mischief comes without a number and keeps the 5 from --autoplay instead
    // of going back to 1.
    const std::vector<Case> cases = {
        {{"--autoplay"}, false, 1, 0},
        {{"--autoplay", "42", "--rounds", "3"}, false, 42, 3},
        {{"--autoplay", "--headless"}, false, 1, 0},
        {{"--mischief", "7"}, true, 7, 0},
        {{"--autoplay", "5", "--mischief"}, true, 5, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const CommandLine o = Parse(c.args, error);
        ASSERT_EQ(error, "") << c.args[0];
        EXPECT_TRUE(o.autoplay.enabled);
        EXPECT_EQ(o.autoplay.mischief, c.mischief) << c.args.size();
        EXPECT_EQ(o.autoplay.seed, c.seed) << c.args.size();
        EXPECT_EQ(o.autoplay.rounds, c.rounds) << c.args.size();
    }
    // The table shows only that --headless was not taken as a seed; this checks that it still
    // takes effect as an option.
    std::string error;
    EXPECT_TRUE(Parse({"--autoplay", "--headless"}, error).headless);
    EXPECT_FALSE(Parse({}, error).autoplay.enabled);
}

TEST(CommandLineTest, BadFormsSayWhatIsWrong) {
    // Some values get past simple checks. Every comparison with nan is false, so a test for "too
    // small or too large" alone would accept it; 1e309 is beyond the largest double; 4294967296
    // would wrap to 0 in 32 bits. The screenshot at 5.5 is well formed and fails only against the
    // quit time of 5. In the last case -3 is not taken as a seed, so it is read as an option and
    // refused.
    const struct {
        std::vector<const char*> args;
        std::string message;  // the whole message, or its start for the gestures' own wording
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--scene"}, "--scene needs a value"},
        {{"--settings-dir", ""}, "--settings-dir needs a value, not an empty one"},
        {{"--quit-after", "soon"}, "--quit-after wants seconds from 0 to 1000000, not soon"},
        {{"--quit-after", "nan"}, "--quit-after wants seconds from 0 to 1000000, not nan"},
        {{"--quit-after", "inf"}, "--quit-after wants seconds from 0 to 1000000, not inf"},
        {{"--quit-after", "1e309"}, "--quit-after wants seconds from 0 to 1000000, not 1e309"},
        {{"--quit-after", "-1"}, "--quit-after wants seconds from 0 to 1000000, not -1"},
        {{"--seed", "7x"}, "--seed wants a whole number from 0 to 4294967295, not 7x"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295, not -1"},
        {{"--seed", "1e20"}, "--seed wants a whole number from 0 to 4294967295, not 1e20"},
        {{"--seed", "4294967296"},
         "--seed wants a whole number from 0 to 4294967295, not 4294967296"},
        {{"--window", "540"}, "--window wants WxH from 64 to 16384, e.g. 540x960, not 540"},
        {{"--window", "32x960"}, "--window wants WxH from 64 to 16384, e.g. 540x960, not 32x960"},
        {{"--window", "64x64junk"},
         "--window wants WxH from 64 to 16384, e.g. 540x960, not 64x64junk"},
        {{"--setting", "Sound"},
         "--setting wants KEY=INTEGER (-2147483648 to 2147483647), not Sound"},
        {{"--setting", "=1"}, "--setting wants KEY=INTEGER (-2147483648 to 2147483647), not =1"},
        {{"--setting", "Sound=loud"},
         "--setting wants KEY=INTEGER (-2147483648 to 2147483647), not Sound=loud"},
        {{"--setting", "Mfx=99999999999"},
         "--setting wants KEY=INTEGER (-2147483648 to 2147483647), not Mfx=99999999999"},
        {{"--setting", "Mfx="},
         "--setting wants KEY=INTEGER (-2147483648 to 2147483647), not Mfx="},
        {{"--screenshot", "a.png"},
         "--screenshot wants S=FILE.png, S in seconds from 0 to 1000000, not a.png"},
        {{"--screenshot", "x=a.png"},
         "--screenshot wants S=FILE.png, S in seconds from 0 to 1000000, not x=a.png"},
        {{"--screenshot", "2="},
         "--screenshot wants S=FILE.png, S in seconds from 0 to 1000000, not 2="},
        {{"--screenshot", "nan=a.png"},
         "--screenshot wants S=FILE.png, S in seconds from 0 to 1000000, not nan=a.png"},
        {{"--quit-after", "5", "--screenshot", "5.5=a.png"},
         "--screenshot at 5.5 s comes after --quit-after 5 s and would never be taken"},
        {{"--tap", "3=nope"}, "--tap: "},
        {{"--tap", "nan=0,0"}, "--tap: \"nan=0,0\" does not start with a time"},
        {{"--tap", "1=inf,0"}, "--tap: \"inf,0\" is neither X,Y"},
        {{"--drag", "1=@A:@B"}, "--drag: "},
        {{"--drag", "1=@A:@B:nan"}, "--drag: \"nan\" is not a duration"},
        {{"--headless", "--tap"}, "--tap needs a value"},
        {{"--rounds", "0"}, "--rounds wants a whole number of rounds from 1, not 0"},
        {{"--ad-error-code", "-1"}, "--ad-error-code wants a whole number from 0, not -1"},
        {{"--ad-latency-ms", "60001"},
         "--ad-latency-ms wants milliseconds from 0 to 60000, not 60001"},
        {{"--autoplay", "--rounds", "two"}, "--rounds wants a whole number of rounds from 1"},
        {{"--autoplay", "-3"}, "unknown option -3"},
    };
    for (const auto& c : cases) {
        std::string error;
        Parse(c.args, error);
        // Only as many characters as the expected text has are compared. An error that is shorter,
        // or empty because the form was accepted, comes back whole from substr and fails the
        // comparison.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.args.back();
        // The message has to stay on one line, including any part past the compared start.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// --help and the manual page print one table; each of its options must be one the parser
// takes, so neither lists an option that would be refused (alone, a value-taking option is
// refused for its missing value, not as unknown).
TEST(CommandLineTest, EveryOptionHelpListsIsOneTheParserTakes) {
    for (const OptionHelp& option : CommandLineOptions()) {
        // The copy provides the null-terminated pointer that Parse takes, lives until the call is
        // over, and can be joined to the indent below.
        const std::string name(option.name);
        std::string error;
        Parse({name.c_str()}, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << name << ": " << error;
        // The two leading spaces look for the name at an indent, so a mention after a single space
        // within a sentence does not count.
        EXPECT_NE(CommandLineUsage("vezevizeror").find("  " + name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace vz
