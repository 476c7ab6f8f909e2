// The parental gate before every link out: nothing opens until a grown-up answers right; a
// wrong answer, the cross and the back key open nothing and give the game back as it was.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/core/WorldContext.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/LinkOut.h"
#include "game/shell/SettingsButton.h"
#include "game/state/GameConfig.h"
#include "tests/game_flow/FlowTest.h"
#include "tests/support/TraceReader.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// The expected addresses are spelled out here instead of being read from the game's configuration,
// so a wrong value there shows up as a failure. Tests that call LinkOut directly also use them as
// sample links.
constexpr const char* kStore =
    "https://play.google.com/store/apps/details?id=com.pellowen.vezevizeror";
constexpr const char* kPublisher = "https://play.google.com/store/search?q=pub:Pellowen";
constexpr const char* kLike = "https://www.facebook.com/Pellowen";

class GateTest : public FlowTest {
  protected:
    struct Way {
        const char* name;
        const char* scene;
        void (*press)(GateTest&);
        const char* link;
    };
    static const std::vector<Way>& Ways() {
        static const std::vector<Way> ways = {
            {"more games", "MainMenuScene", [](GateTest& t) { t.Tap("More Games Button"); },
             kPublisher},
            {"rate on the menu", "MainMenuScene", [](GateTest& t) { t.Tap("Rate Button"); },
             kStore},
            {"rate in the settings", "Making Scene",
             [](GateTest& t) { t.Settings().RateClicked(); }, kStore},
            {"like in the settings", "Making Scene",
             [](GateTest& t) { t.Settings().LikeClicked(); }, kLike},
        };
        return ways;
    }
    SettingsButton& Settings() {
        auto* settings = Get<SettingsButton>("Settings Button");
        if (!settings) throw std::runtime_error("no settings button in this scene");
        return *settings;
    }
    void Open(const char* scene) {
        Load("MainMenuScene");
        if (std::string(scene) != "MainMenuScene") Load(scene);
    }
};

TEST_F(GateTest, EveryLinkOutWaitsForARightAnswerAndNothingElseOpensIt) {
    enum class Answer { Right, Wrong, Beside, Cross, BackKey };
    for (const Way& way : Ways()) {
        for (Answer answer :
             {Answer::Right, Answer::Wrong, Answer::Beside, Answer::Cross, Answer::BackKey}) {
            SCOPED_TRACE(Cat(way.name, ", answer ", int(answer)));
            NewRun();
            Open(way.scene);
            const std::string scene = world->activeScene().name;
            way.press(*this);
            ASSERT_NE(ParentalGate::Asking(*world), nullptr);
            EXPECT_TRUE(Find("Gate")->activeInHierarchy());
            EXPECT_TRUE(Links::Opened().empty());
            EXPECT_EQ(world->time().timeScale, 0);  // the game holds still under the gate
            EXPECT_TRUE(Log::Contains("parental gate: asked before "));

            switch (answer) {
                case Answer::Right:
                    AnswerGate(true);
                    break;
                case Answer::Wrong:
                    AnswerGate(false);
                    break;
                case Answer::Beside:  // on the question, after a right first digit
                    TypeOnGate("1");
                    test::Tap(*world, {{0, 305}, ""}, [this] { Frame(); });
                    break;
                case Answer::Cross:
                    Tap("Cancel");
                    break;
                case Answer::BackKey:
                    BackKey();
                    break;
            }
            EXPECT_EQ(Links::Opened(), answer == Answer::Right ? std::vector<std::string>{way.link}
                                                               : std::vector<std::string>{});
            EXPECT_EQ(ParentalGate::Asking(*world), nullptr);
            EXPECT_EQ(Find("Gate"), nullptr);  // hidden again
            EXPECT_EQ(world->time().timeScale, 1);
            // The back key closed the gate only: no exit or home dialog came up behind it.
            EXPECT_EQ(Find("Exit Dialog"), nullptr);
            EXPECT_EQ(Find("Home Dialog"), nullptr);
            EXPECT_EQ(world->activeScene().name, scene);
        }
    }
}

TEST_F(GateTest, EachQuestionIsASumOfThreeDigitsTypedKeyByKey) {
    Open("MainMenuScene");
    std::set<std::string> questions;
    for (int i = 0; i < 40; ++i) {
        LinkOut(*world, kStore);
        ParentalGate* gate = ParentalGate::Asking(*world);
        ASSERT_NE(gate, nullptr);
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(gate->question->text.c_str(), "%d + %d = ?", &a, &b), 2);
        EXPECT_TRUE(a >= 10 && a < 100 && b >= 10 && b < 100) << gate->question->text;
        const std::string sum = std::to_string(a + b);
        ASSERT_EQ(sum.size(), 3u) << gate->question->text;
        // Three different digits: tapping one key, or two in turn, never types it.
        EXPECT_TRUE(sum[0] != sum[1] && sum[1] != sum[2] && sum[0] != sum[2]) << sum;
        questions.insert(gate->question->text);
        EXPECT_EQ(gate->entry->text, "_ _ _");
        TypeOnGate(sum.substr(0, 2));
        EXPECT_EQ(gate->entry->text, Cat(sum[0], " ", sum[1], " _"));
        Tap("Cancel");  // two digits in: the next gate starts from none
    }
    EXPECT_TRUE(Links::Opened().empty());
    EXPECT_GT(questions.size(), 30u);  // not one question learnt by heart
}

TEST_F(GateTest, AWrongAnswerShutsEveryGateForAPauseThatDoublesUntilARightAnswer) {
    Open("MainMenuScene");
    auto shut = [this](const char* seconds) {
        ParentalGate* gate = ParentalGate::Up(*world);
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->pausing());
        EXPECT_EQ(ParentalGate::Asking(*world), nullptr);
        EXPECT_EQ(gate->question->text, "");  // no question to answer
        EXPECT_EQ(Find("Key 1"), nullptr);    // and no keys to answer it with
        EXPECT_EQ(gate->countdown->text, seconds);
    };

    LinkOut(*world, kStore);
    AnswerGate(false);
    LinkOut(*world, kStore);
    shut("10");
    test::Tap(*world, {{0, -73}, ""}, [this] { Frame(); });  // where key 5 stood
    Run(4);
    shut("6");
    Tap("Cancel");
    // The pause is the run's, not the scene's: another scene's gate is shut too.
    Load("Making Scene");
    Settings().RateClicked();
    shut("6");
    Run(6);  // over while the gate is up: it asks now
    ASSERT_NE(ParentalGate::Asking(*world), nullptr);
    AnswerGate(false);
    Settings().RateClicked();
    shut("20");  // the second miss in a row waits twice as long
    Tap("Cancel");
    Run(20);
    Settings().RateClicked();
    AnswerGate(true);
    EXPECT_EQ(Links::Opened(), std::vector<std::string>{kStore});
    Settings().RateClicked();
    AnswerGate(false);
    Settings().RateClicked();
    shut("10");  // a right answer started the count again
    EXPECT_EQ(Links::Opened().size(), 1u);
}

TEST_F(GateTest, EveryLaunchStartsWithAnotherQuestion) {
    // The game's own random numbers repeat from launch to launch; the gate's must not, or the
    // first answer would always sit under the same button.
    std::set<std::string> first;
    // Each new run stands for a launch, and only its first question is kept. Five runs need to
    // give just two different questions, which leaves room for a chance repeat.
    for (int run = 0; run < 5; ++run) {
        NewRun();
        Open("MainMenuScene");
        LinkOut(*world, kStore);
        ASSERT_NE(ParentalGate::Asking(*world), nullptr);
        first.insert(ParentalGate::Asking(*world)->question->text);
    }
    EXPECT_GT(first.size(), 1u);
}

TEST_F(GateTest, ClosingGivesBackTheTimeScaleThatWasAndASceneChangeDoesToo) {
    Open("MainMenuScene");
    // A half, not the usual 1, so that a gate which simply set the scale to 1 on closing would
    // fail.
    world->time().timeScale = 0.5f;
    LinkOut(*world, kStore);
    EXPECT_EQ(world->time().timeScale, 0);
    Tap("Cancel");
    EXPECT_EQ(world->time().timeScale, 0.5f);

    LinkOut(*world, kStore);
    // The scale is already 0 when this second gate opens. Were that 0 remembered as the value to
    // give back, the game would stay frozen after the answer; the 0.5 expected below rules this
    // out.
    LinkOut(*world, kLike);  // a second link takes the first one's place
    AnswerGate();
    EXPECT_EQ(Links::Opened(), std::vector<std::string>{kLike});
    EXPECT_EQ(world->time().timeScale, 0.5f);

    LinkOut(*world, kStore);
    // Leaves the scene with the gate still open and unanswered: the gate must go, the scale must
    // come back, and the waiting link must not open.
    world->LoadScene("Flavor Selection Scene");
    Frame();
    EXPECT_EQ(world->activeScene().name, "Flavor Selection Scene");
    EXPECT_EQ(world->time().timeScale, 0.5f);
    EXPECT_EQ(ParentalGate::Asking(*world), nullptr);
    // Still only the like link from before.
    EXPECT_EQ(Links::Opened().size(), 1u);
}

TEST_F(GateTest, TheTraceRecordsEachGateAndItsOutcomeBeforeAnyLink) {
    const fs::path trace =
        fs::temp_directory_path() / ("vz_gate_trace_" + std::to_string(getpid()) + ".jsonl");
    ASSERT_TRUE(Trace::Open(trace.string()));
    Open("MainMenuScene");
    Tap("More Games Button");
    AnswerGate(false);
    Run(0.5);  // the more-games panel slides up even so
    Tap("Game 2");
    Run(ParentalGate::kFirstPause);
    AnswerGate(true);
    Trace::Close();
    const TraceReader traced(trace);
    EXPECT_EQ(traced.unparsed(), std::vector<std::string>{});
    std::vector<std::string> seen;
    for (const auto& event : traced.records()) {
        if (event["kind"] == "gate") seen.push_back("gate " + event["outcome"].get<std::string>());
        if (event["kind"] == "gate" && event["outcome"] == "asked") {
            // What the gate shows, so a run driven from outside can answer it.
            int a = 0, b = 0;
            EXPECT_EQ(
                std::sscanf(event["question"].get<std::string>().c_str(), "%d + %d = ?", &a, &b),
                2);
        }
        if (event["kind"] == "gate" && event["outcome"] == "locked")
            EXPECT_EQ(event["seconds"], 10);
        if (event["kind"] == "link") seen.push_back("link");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"gate asked", "gate wrong", "gate locked",
                                              "gate asked", "gate passed", "link"}));
    fs::remove(trace);
}

TEST_F(GateTest, WithTheGateSwitchedOffALinkOpensAtOnce) {
    // Starts from the game's real configuration and changes one field, so the links stay the usual
    // ones. It is put into the world's context before the menu loads and the button is pressed.
    GameConfig config = GameConfig::Read(world->resources().contentDir());
    config.parentalGate = false;
    world->context().Emplace<GameConfig>(config);
    Open("MainMenuScene");
    Tap("More Games Button");
    EXPECT_EQ(Links::Opened(), std::vector<std::string>{kPublisher});
    EXPECT_EQ(Find("Parental Gate"), nullptr);
}

TEST_F(GateTest, TheConfigurationKeepsTheGateOnUnlessItSaysFalse) {
    const auto dir = fs::temp_directory_path() / ("vz_gate_config_" + std::to_string(getpid()));
    fs::create_directories(dir / "Config");
    struct Case {
        const char* line;
        bool on;
    };
    // Only a plain false turns the gate off. With the entry left out, or holding a 0 where true or
    // false belongs, the gate stays on, so a slip in the file cannot open the links to children.
    for (const Case& c :
         {Case{"", true}, Case{", \"parentalGate\": false", false},
          Case{", \"parentalGate\": true", true}, Case{", \"parentalGate\": 0", true}}) {
        SCOPED_TRACE(c.line);
        // The stream is a temporary: it replaces the previous case's file and is closed at the end
        // of this statement, so the text is on disk before Read opens it.
        std::ofstream(dir / "Config/Game.json")
            << "{\"packageId\": \"a.b\", \"storeHost\": \"h\", \"publisher\": \"p\", "
               "\"likePage\": \"l\", \"privacyPolicy\": \"q\""
            << c.line << "}";
        EXPECT_EQ(GameConfig::Read(dir.string()).parentalGate, c.on);
    }
    // The complaint belongs to the case with 0: the value is not used, but it is reported.
    EXPECT_TRUE(Log::Contains("\"parentalGate\" should be true or false"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::test
