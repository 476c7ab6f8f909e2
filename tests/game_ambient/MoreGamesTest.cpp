// The main menu's more-games button and panel, the privacy dialog, and the list entry button.
#include <functional>

#include "engine/ui/Button.h"
#include "game/components/ScrollButton.h"
#include "game/shell/MoreGamesScript.h"
#include "game/shell/ParentalGate.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {
namespace {

using Strings = std::vector<std::string>;

// Panel tests go through the real main menu scene. Links out stop at the parental gate, so a test
// has to answer or cancel it before it can go on.
class MoreGamesTest : public MakingFixture {
  protected:
    // The setting is written before the scene loads, because the dialog's first state comes from
    // what is stored then. The default of 1 keeps the dialog from covering the buttons a test
    // taps.
    void LoadMenu(int privacyAccepted = 1) {
        world->settings().SetInt("PP Accepted", privacyAccepted);
        ASSERT_TRUE(world->LoadSceneNow("MainMenuScene"));
        Frame();
    }
    // Only for an object that Find can reach: a closed panel gives nullptr here, so tests read
    // that one through the script's moreGamesUI.
    float LocalY(const char* name) { return Find(name)->transform().localPosition().y; }
    MoreGamesScript& Script() { return *Get<MoreGamesScript>("More Games Button"); }
};

TEST_F(MoreGamesTest, TheIconCyclesFromTheSecondOneEvery085Seconds) {
    // Each case pairs a number of icons with the indexes expected in turn. Three icons start at
    // index 1, go on to 2 and wrap to 0; a single icon has no second one, so it stays at 0.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {3, {1, 2, 0, 1, 2, 0}},
        {1, {0, 0, 0}},
    };
    for (const auto& [count, shown] : cases) {
        SCOPED_TRACE(count);
        NewWorld();
        GameObject* canvas = MakeCanvas();
        auto* icon = AddRect("Icon", canvas, {0, 0}, {100, 100})->AddComponent<Image>();
        auto* script = AddRect("More Games Button", canvas, {0, 0}, {100, 100})
                           ->AddComponent<MoreGamesScript>();
        std::vector<std::string> paths;
        // The picture names count from 1 but the indexes in `shown` from 0, so a shown index of 1
        // means the picture named 2.
        for (int i = 1; i <= count; ++i) {
            paths.push_back("GameImages/More Games/Icons/" + std::to_string(i));
            script->icons.push_back(world->resources().Load<Sprite>(paths.back()));
        }
        script->moregamesImage = icon;
        Frame();  // starts: the first change comes at once
        for (size_t i = 0; i < shown.size(); ++i) {
            // The first change was made by the frame above, so index 0 is checked without waiting;
            // six checks span five periods.
            if (i > 0) Run(MoreGamesScript::kIconPeriod);
            ASSERT_TRUE(icon->sprite);
            EXPECT_EQ(icon->sprite->path, paths[size_t(shown[i])]) << "change " << i;
        }
    }
}

TEST_F(MoreGamesTest, ThePanelOpensWithTheStoreSearchAndItsGamesLeadToTheirPages) {
    LoadMenu();
    EXPECT_EQ(Find("More Games"), nullptr);
    Tap("More Games Button");
    ASSERT_NE(Find("More Games"), nullptr);
    AnswerGate();  // every link out waits for a grown-up
    EXPECT_EQ(Links::Opened(), Strings{"https://play.google.com/store/search?q=pub:Pellowen"});
    EXPECT_EQ(Count("Sounds/click"), 4);  // the button and the answer's three keys
    Run(0.5);                             // slid up from below
    EXPECT_FLOAT_EQ(LocalY("More Games"), 0);

    Tap("Game 2");
    AnswerGate();
    EXPECT_EQ(Links::Opened().back(),
              "https://play.google.com/store/apps/details?id=com.pellowen.icecreamshop");
    // The earlier 4, one for the game's entry and three for the answer's keys.
    EXPECT_EQ(Count("Sounds/click"), 8);
}

TEST_F(MoreGamesTest, CloseSlidesThePanelDownPutsTheListBackAndAPressBringsItUp) {
    LoadMenu();
    Tap("More Games Button");
    Tap("Cancel");  // no grown-up: the store stays shut, the game's own panel comes up
    Run(0.5);
    // Moved off the top so that the check for (0, 0) after closing can fail if the list is not put
    // back.
    Find("List")->rectTransform()->SetAnchoredPosition({0, 180});  // scrolled down
    Tap("Close");
    EXPECT_EQ(Count("Sounds/click"), 3);
    // Half of the 0.5 s slide: the panel must still be active here and be gone only after the
    // second half.
    Run(0.25);
    ASSERT_NE(Find("More Games"), nullptr);
    EXPECT_LT(LocalY("More Games"), -800);  // out-expo: most of the way at half time
    Run(0.25);
    EXPECT_EQ(Find("More Games"), nullptr);
    auto* script = Get<MoreGamesScript>("More Games Button");
    GameObject* panel = script->moreGamesUI.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, MoreGamesScript::kHiddenY);
    EXPECT_EQ(script->scroll->anchoredPosition(), glm::vec2(0, 0));

    Tap("More Games Button");
    Tap("Cancel");
    Run(0.5);
    EXPECT_FLOAT_EQ(LocalY("More Games"), 0);
}

// The gate freezes game time: a slide it caught half way used to stay frozen with the panel's
// edge peeking out, under the gate and after it.
TEST_F(MoreGamesTest, UnderTheGateThePanelIsWhollyUpOrWhollyAwayAndStaysSoAfterIt) {
    constexpr const char* kGame = "market://details?id=com.pellowen.icecreamshop";
    // `press` must end with the gate asking; `shown` is where the panel has to be from that moment
    // on, up at 0 or inactive at kHiddenY.
    struct Case {
        const char* name;
        std::function<void()> press;
        bool shown;
    };
    const Case cases[] = {
        {"the button", [this] { Tap("More Games Button"); }, true},
        {"a game as the panel comes up",
         [this] {
             Tap("More Games Button");
             Tap("Cancel");
             // A fifth of the 0.5 s slide, so the gate opens with the panel between its two ends.
             Run(0.1);
             // Called on the script itself, so the case does not hang on where the moving entry is
             // on the screen.
             Script().GameClicked(kGame);
         },
         true},
        {"a game as the close takes the panel away",
         [this] {
             Tap("More Games Button");
             Tap("Cancel");
             Run(0.5);
             Find("List")->rectTransform()->SetAnchoredPosition({0, 180});
             Tap("Close");
             Run(0.1);
             Script().GameClicked(kGame);
         },
         false},
    };
    for (const Case& c : cases) {
        for (bool right : {true, false}) {
            SCOPED_TRACE(Cat(c.name, right ? ", answered right" : ", answered wrong"));
            NewWorld();
            LoadMenu();
            c.press();
            ASSERT_NE(ParentalGate::Asking(*world), nullptr);
            // Taken from the script since Find gives nothing for a panel that is away, and fetched
            // anew each round because NewWorld replaces the objects.
            GameObject* panel = Script().moreGamesUI.Get();
            auto wholly = [&] {
                EXPECT_EQ(panel->activeSelf(), c.shown);
                EXPECT_FLOAT_EQ(panel->transform().localPosition().y,
                                c.shown ? 0 : MoreGamesScript::kHiddenY);
                if (!c.shown) EXPECT_EQ(Script().scroll->anchoredPosition(), glm::vec2(0, 0));
            };
            wholly();
            Run(1);  // frozen under the gate
            wholly();
            AnswerGate(right);
            // Longer than a whole slide, so one that was merely paused by the gate would resume
            // and show up in the last check.
            Run(1);
            wholly();
        }
    }
}

TEST_F(MoreGamesTest, OnlyAStoredOneHidesThePrivacyDialog) {
    // The 2 tells a test for exactly 1 apart from a test for any value but zero.
    for (const auto& [stored, shown] :
         std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}}) {
        SCOPED_TRACE(stored);
        NewWorld();
        LoadMenu(stored);
        EXPECT_EQ(Find("Privacy Dialog") != nullptr, shown);
    }
}

TEST_F(MoreGamesTest, AcceptingHidesTheDialogStoresItAndLetsTimeRun) {
    LoadMenu(0);
    Tap("Policy");
    AnswerGate();
    EXPECT_EQ(Links::Opened(), Strings{"https://www.pellowen.com/privacy-policy"});
    EXPECT_NE(Find("Privacy Dialog"), nullptr);
    // Set away from 1 first, so the check below proves that accepting sets the time scale.
    world->time().timeScale = 0.5f;
    Tap("Accept");
    EXPECT_EQ(Find("Privacy Dialog"), nullptr);
    EXPECT_EQ(world->settings().GetInt("PP Accepted"), 1);
    EXPECT_EQ(world->time().timeScale, 1);
    Tap("Play Button");  // the menu is no longer covered
    EXPECT_EQ(world->activeScene().name, "LoadingScene");
}

// The button stands alone on a canvas and has no listener until a test calls Listen, so a test can
// also try it with an empty list.
class ScrollButtonTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* g = AddRect("Entry", canvas, {0, 0}, {200, 200});
        g->AddComponent<Image>()->sprite =
            world->resources().Load<Sprite>("GameImages/Buttons/Home");
        button = g->AddComponent<ScrollButton>();
        Frame();
    }
    void Listen() {
        button->onClick.AddListener([this] { ++clicks; });
    }
    float Scale() const { return button->transform().localScale().x; }

    ScrollButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollButtonTest, PressReleaseAndLeaveShowNothingOnlyAClickActs) {
    Listen();
    const glm::vec2 at = ScreenOf("Entry");
    Press(at);
    // Held for twice the squeeze's 0.1 s, so a squeeze begun by the press would show in the scale.
    Run(0.2);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->visualScale(), 1);
    EXPECT_EQ(Scale(), 1);
    MoveTo(Screen({600, 0}));  // leaves it
    Release(Screen({600, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Scale(), 1);

    Tap("Entry");
    EXPECT_EQ(clicks, 1);
    // 0.12 s falls in the hold between 0.10 and 0.15 s, where the scale rests at its smallest.
    Run(0.12);  // squeezed in 0.1 s, then held for 0.05 s
    EXPECT_NEAR(Scale(), 0.85f, 0.01f);
    Run(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ScrollButtonTest, OverlappingSqueezesEndAtFullSize) {
    Listen();
    Tap("Entry");
    // About 0.067 s, so the second click lands before the first squeeze has returned. If it took
    // the scale of that moment for full size, the button would end smaller than 1.
    Run(0.1 - 2.0 / 60);
    Tap("Entry");
    EXPECT_EQ(clicks, 2);
    Run(0.5);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ScrollButtonTest, ItemClickSqueezesAndRaisesTheList) {
    button->ItemClick();  // an empty list: only the squeeze
    Run(0.1);
    EXPECT_LT(Scale(), 0.9f);
    // Lets the first squeeze finish. Listening starts after it, so the one click counted below
    // belongs to the second call.
    Run(0.3);
    Listen();
    button->ItemClick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vz::test
