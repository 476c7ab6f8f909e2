// The dialogs: all audio held while one is up, every answer back to time scale 1 with the
// audio going on, what each answer does, the click of their buttons, and a scene left with a
// dialog up.
#include "engine/audio/AudioSource.h"
#include "game/shell/DialogsScript.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

// The fixture puts a DialogsScript in a selection scene with music playing, and the tests show
// dialogs and answer them by direct calls or by tapping buttons. Audio hold, time scale, scene
// loads and opened links are then compared with what the answer should cause. Both pointers belong
// to the current world, so Open has to run again after each NewRun.
class DialogsTest : public FlowTest {
  protected:
    // A selection scene with the persistent music playing, and all four dialogs.
    void Open() {
        Load("MainMenuScene");
        Load("Flavor Selection Scene");
        dialogs = Get<DialogsScript>("Dialogs");
        ASSERT_NE(dialogs, nullptr);
        GameObject* canvas = Find("Canvas");
        // This scene brings only the home dialog, so plain objects fill the other three slots.
        // They start inactive, so a later activeSelf of true can only come from a show call.
        for (Ref<GameObject>* slot :
             {&dialogs->restartDialog, &dialogs->rateDialog, &dialogs->exitDialog}) {
            *slot = world->CreateObject("Extra Dialog", &canvas->transform(), true);
            (*slot)->SetActive(false);
        }
        music = world->FindWithTag("Music")->GetComponent<AudioSource>();
        ASSERT_TRUE(music->isPlaying());
    }
    DialogsScript* dialogs = nullptr;
    AudioSource* music = nullptr;
};

// Each of the four dialogs is declined and confirmed in a fresh world, eight runs in all, so no
// pause or opened link carries over from one answer to the next.
TEST_F(DialogsTest, EachDialogHoldsTheAudioAndEveryAnswerLetsItGoWithTimeScaleOne) {
    using Show = void (DialogsScript::*)();
    struct Case {
        const char* name;
        Show show;
        // A pointer to the field rather than to an object, because every run has a new
        // DialogsScript to read the slot from.
        Ref<GameObject> DialogsScript::* dialog;
        Show answer;
        const char* loads;  // the scene the answer loads, or ""
        const char* opens;  // the link it opens, or ""
        bool quits;
    };
    // The web form of the store page is expected here, not the market address that StoreLink
    // builds.
    const char* store = "https://play.google.com/store/apps/details?id=com.pellowen.vezevizeror";
    const Case cases[] = {
        {"home", &DialogsScript::ShowMainMenuDialog, &DialogsScript::mainMenuDialog,
         &DialogsScript::HomeClicked, "MainMenuScene", "", false},
        {"restart", &DialogsScript::ShowRestartDialog, &DialogsScript::restartDialog,
         &DialogsScript::RestartClicked, "Flavor Selection Scene", "", false},
        {"rate", &DialogsScript::ShowRateDialog, &DialogsScript::rateDialog,
         &DialogsScript::RateClicked, "", store, false},
        {"exit", &DialogsScript::ShowExitDialog, &DialogsScript::exitDialog,
         &DialogsScript::ExitClicked, "", "", true},
    };
    for (const Case& c : cases) {
        for (bool decline : {true, false}) {
            SCOPED_TRACE(Cat(c.name, decline ? " declined" : " confirmed"));
            NewRun();
            Open();
            GameObject* dialog = (dialogs->*c.dialog).Get();
            (dialogs->*c.show)();
            EXPECT_TRUE(dialog->activeSelf());
            EXPECT_TRUE(AudioListener::pause());
            EXPECT_FALSE(music->isPlaying());
            // Stops time as well, so the check after the answer proves a return from 0 to 1 and
            // not a scale that never changed.
            dialogs->Pause();
            EXPECT_EQ(world->time().timeScale, 0);

            (dialogs->*(decline ? &DialogsScript::NoClicked : c.answer))();
            // A link waits for a grown-up's answer at the gate.
            EXPECT_TRUE(Links::Opened().empty());
            if (!decline && *c.opens) AnswerGate();
            EXPECT_EQ(world->time().timeScale, 1);
            EXPECT_FALSE(AudioListener::pause());
            EXPECT_TRUE(music->isPlaying());
            EXPECT_FALSE(dialog->activeSelf());
            // Open has already recorded loads, so the last entry alone would name the flavour
            // scene even after a decline. Only a list that grew during the next frame counts:
            // confirming home adds "MainMenuScene", declining adds nothing and compares as "".
            const size_t loads = scenes.size();
            Frame();
            EXPECT_TRUE(music->isPlaying());

            EXPECT_EQ(scenes.size() > loads ? scenes.back().what : "", decline ? "" : c.loads);
            const std::string opens = decline ? "" : c.opens;
            EXPECT_EQ(Links::Opened(),
                      opens.empty() ? std::vector<std::string>{} : std::vector{opens});
            EXPECT_EQ(world->quitRequested(), !decline && c.quits);
        }
    }
}

TEST_F(DialogsTest, RestartStartsTheCurrentSceneAgainFromItsBeginning) {
    Open();
    // Without this wait the choices might still be out of view, and the position check at the end
    // would pass with no restart.
    Run(2.5);  // the choices have arrived
    const int index = world->activeScene().buildIndex;
    dialogs->ShowRestartDialog();
    dialogs->RestartClicked();
    // The requested load happens at the end of this frame; the new scene's components start in the
    // following one, which is why a second frame comes before the position is read.
    Frame();
    EXPECT_EQ(world->activeScene().buildIndex, index);
    EXPECT_EQ(world->activeScene().name, "Flavor Selection Scene");
    Frame();
    // The choice's left edge must lie beyond the canvas's right edge. On a canvas 576 wide, a
    // choice 200 wide centred at 400 has its left edge at 300, past 288.
    const RectTransform* flavor = Find("Flavor 1")->rectTransform();  // out of view again
    EXPECT_GT(flavor->anchoredPosition().x - flavor->size().x / 2,
              world->camera().CanvasSize().x / 2);
}

// The hold is not counted per dialog: after two shows, a single NoClicked must release the audio.
TEST_F(DialogsTest, OpeningASecondDialogReplacesTheFirstAndAudioStaysHeld) {
    Open();
    dialogs->ShowMainMenuDialog();
    dialogs->ShowRestartDialog();
    EXPECT_FALSE(dialogs->mainMenuDialog->activeSelf());
    EXPECT_TRUE(dialogs->restartDialog->activeSelf());
    EXPECT_TRUE(AudioListener::pause());
    dialogs->NoClicked();
    EXPECT_FALSE(dialogs->restartDialog->activeSelf());
    EXPECT_FALSE(dialogs->mainMenuDialog->activeSelf());
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(music->isPlaying());
}

// No answer is ever given here, so leaving the scene must itself undo both the audio hold and the
// stopped time, which would otherwise last into the next scene.
TEST_F(DialogsTest, LeavingTheSceneWithADialogUpLetsTheAudioAndTimeGo) {
    Open();
    dialogs->ShowMainMenuDialog();
    dialogs->Pause();
    ASSERT_TRUE(AudioListener::pause());
    world->LoadScene("LoadingScene");  // as a choice tapped beside the dialog does
    Frame();
    ASSERT_EQ(world->activeScene().name, "LoadingScene");
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(world->time().timeScale, 1);
}

// Open is not used because it would fill the empty slot. A pause without a dialog would leave the
// player no button to end it.
TEST_F(DialogsTest, ADialogTheSceneLacksPausesNothing) {
    Load("MainMenuScene");
    Load("Flavor Selection Scene");  // a home dialog only
    dialogs = Get<DialogsScript>("Dialogs");
    dialogs->ShowRestartDialog();
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(world->FindWithTag("Music")->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(DialogsTest, YesAndNoClickLikeEveryOtherButton) {
    struct Case {
        const char* scene;
        const char* dialog;
        const char* button;
    };
    for (const Case& c :
         {Case{"MainMenuScene", "Rate Dialog", "Yes"}, Case{"MainMenuScene", "Rate Dialog", "No"},
          Case{"MainMenuScene", "Exit Dialog", "No"}, Case{"MainMenuScene", "Exit Dialog", "Yes"},
          Case{"Flavor Selection Scene", "Home Dialog", "No"},
          Case{"Flavor Selection Scene", "Home Dialog", "Yes"}}) {
        SCOPED_TRACE(Cat(c.dialog, " ", c.button));
        NewRun();
        Load(c.scene);
        auto* shown = Get<DialogsScript>("Dialogs");
        // The back key brings up the exit dialog in the main menu and the home dialog in a
        // selection scene; the rate dialog has to be shown by a call.
        if (std::string(c.dialog) == "Rate Dialog")
            shown->ShowRateDialog();
        else
            BackKey();
        Run(0.5);  // popped up
        ASSERT_NE(Find(c.dialog), nullptr);
        // Counted just before the tap, so clicks from opening the dialog do not matter and the
        // button must add exactly one.
        const int before = Count("Sounds/click");
        Tap(c.button);
        EXPECT_EQ(Count("Sounds/click"), before + 1);
    }
}

}  // namespace
}  // namespace vz::test
