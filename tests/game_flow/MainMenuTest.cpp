// The main menu: the run's persistent music player and ads manager, the music and sound
// switches, and its buttons.
#include "engine/audio/AudioSource.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/flow/MainMenuScene.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/MoreGamesScript.h"
#include "game/shell/Sfx.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

using MainMenuTest = FlowTest;

// A missing image or an image without a sprite gives an empty string, so a comparison with an
// expected path fails as an ordinary mismatch instead of crashing the test run on a null pointer.
std::string SpriteOf(Image* image) {
    return image && image->sprite ? image->sprite->path : "";
}

TEST_F(MainMenuTest, SecondVisitMakesNothingNewKeepsTheMusicAndDropsTheCarriedCandy) {
    // Checks begun before this test count too, so the assertions below compare with this starting
    // number: one more after the first visit, and still only one more after the second.
    const int checksBefore = Analytics::Current().checksStarted();
    Load("MainMenuScene");
    ASSERT_EQ(world->FindAllWithTag("Music").size(), 1u);
    GameObject* music = world->FindWithTag("Music");
    EXPECT_EQ(music->name(), "Music");
    EXPECT_TRUE(music->persistent());
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(Get<AdsManager>("AdsManager"), nullptr);
    EXPECT_TRUE(Find("AdsManager")->persistent());
    EXPECT_EQ(Analytics::Current().checksStarted(), checksBefore + 1);

    // Off to play and back home, carrying a candy as the decoration scene does.
    Tap("Play Button");
    // Long enough for the loading scene to hand over to the flavour scene; the next line stops the
    // test if it has not.
    Run(4.2);
    ASSERT_EQ(world->activeScene().name, "Flavor Selection Scene");
    GameObject* candy = world->CreateObject("Final Cotton Candy");
    // Marked to survive scene loads, the candy would outlast an ordinary change of scene, so its
    // disappearance below has to be the menu's own doing.
    candy->DontDestroyOnLoad();
    // The raw pointer cannot tell whether its object still exists; the Ref can be asked after the
    // object has been destroyed.
    Ref<GameObject> candyRef(candy);
    Load("MainMenuScene");
    Frame();

    EXPECT_FALSE(candyRef.Alive());
    EXPECT_EQ(world->FindAllWithTag("Music").size(), 1u);
    // Counted by name as well as by tag, so a second music object that came without its tag would
    // still be noticed.
    EXPECT_EQ(CountNamed("Music"), 1);
    EXPECT_EQ(CountNamed("AdsManager"), 1);
    // The very same object as on the first visit: one player destroyed and replaced by another
    // would pass the counts above but fail here.
    EXPECT_EQ(world->FindWithTag("Music"), music);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Count("Sounds/Music"), 1) << "the music was started again";
    EXPECT_EQ(Analytics::Current().checksStarted(), checksBefore + 1);
    // The checks have to finish before their results are read, or the two expectations below could
    // look at a state that is still changing.
    Analytics::Current().WaitForChecks();
    EXPECT_FALSE(Analytics::Current().collectionEnabled());
    EXPECT_EQ(Analytics::Current().userProperty(Analytics::kAllowAdPersonalizationSignals), "NO");
}

// In "Mfx" a 0 means music on and a 1 means off. Stored 0, the music plays under the "Music On"
// picture; a press stores 1 - 0 = 1, stops the source and shows "Music Off". Stored 1 goes the
// other way.
TEST_F(MainMenuTest, MusicSwitchFromEitherStoredState) {
    struct Case {
        int stored;
        bool playingAtStart;
        const char* iconAtStart;
        const char* iconAfterPress;
    };
    for (const Case& c :
         {Case{0, true, "GameImages/Buttons/Music On", "GameImages/Buttons/Music Off"},
          Case{1, false, "GameImages/Buttons/Music Off", "GameImages/Buttons/Music On"}}) {
        SCOPED_TRACE(c.stored);
        // Each case needs its own run, because the music player persists and would carry its state
        // into the next case. The setting goes in after the new run starts and before the menu
        // loads, as the menu takes its first state from it.
        NewRun();
        world->settings().SetInt("Mfx", c.stored);
        Load("MainMenuScene");
        auto* icon = Get<Image>("Music Button");
        auto* source = world->FindWithTag("Music")->GetComponent<AudioSource>();
        EXPECT_EQ(source->isPlaying(), c.playingAtStart);
        EXPECT_EQ(SpriteOf(icon), c.iconAtStart);

        Tap("Music Button");
        EXPECT_EQ(world->settings().GetInt("Mfx"), 1 - c.stored);
        EXPECT_EQ(source->isPlaying(), !c.playingAtStart);
        EXPECT_EQ(SpriteOf(icon), c.iconAfterPress);
        // The click is due in both cases: it depends on "Sfx", which this test leaves alone, and
        // not on the music switch.
        EXPECT_EQ(Count("Sounds/click"), 1);
    }
}

// "Sfx" is stored the same way round as "Mfx": 1 is muted, 0 is heard. The new value already holds
// when the press makes its click, so switching on clicks and switching off does not.
TEST_F(MainMenuTest, SoundSwitchClicksOnlyWhenSwitchedOn) {
    world->settings().SetInt("Sfx", 1);
    Load("MainMenuScene");
    auto* icon = Get<Image>("Sound Button");
    EXPECT_EQ(SpriteOf(icon), "GameImages/Buttons/Sound Off");

    Tap("Sound Button");
    EXPECT_EQ(world->settings().GetInt("Sfx"), 0);
    EXPECT_EQ(SpriteOf(icon), "GameImages/Buttons/Sound On");
    EXPECT_EQ(Count("Sounds/click"), 1);

    Tap("Sound Button");
    EXPECT_EQ(world->settings().GetInt("Sfx"), 1);
    EXPECT_EQ(SpriteOf(icon), "GameImages/Buttons/Sound Off");
    // Still the one click from switching on; the press that muted the game added none.
    EXPECT_EQ(Count("Sounds/click"), 1);

    // Muted, the other buttons are silent too.
    Tap("Music Button");
    EXPECT_EQ(Count("Sounds/click"), 1);
}

// A parent who switches sound off expects silence: a loop already going (the machine's) goes
// quiet at once and is heard again when sound comes back on.
TEST_F(MainMenuTest, TheSoundSwitchSilencesARunningLoopAndBringsItBack) {
    Load("MainMenuScene");
    auto machine = world->resources().Load<AudioClip>("Sounds/machine");
    AudioSource* loop = Get<Sfx>("Sfx")->PlaySoundEffectOnNewSource(machine, true);
    // Asks the audio output afresh on each call. Exactly one match is wanted, so a loop doubled by
    // switching sound back on would fail just as a silent one does.
    auto audible = [this] {
        std::vector<std::string> out;
        for (const auto& file : audio.Audible()) out.push_back(ResourcePath(file));
        return std::count(out.begin(), out.end(), "Sounds/machine") == 1;
    };
    Frame();
    ASSERT_TRUE(audible());

    Tap("Sound Button");
    ASSERT_EQ(world->settings().GetInt("Sfx"), 1);
    EXPECT_FALSE(audible());
    // A second later it is still quiet, so the loop does not creep back while the switch stays
    // off.
    Run(1);
    EXPECT_FALSE(audible());
    Tap("Sound Button");
    EXPECT_TRUE(audible());
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(Count("Sounds/machine"), 1);  // the same loop, not a new one
}

// The press that changes the scene is heard to its end; a loop of the scene left ends with it.
TEST_F(MainMenuTest, TheClickOfAButtonThatLeavesTheSceneRingsOut) {
    Load("MainMenuScene");
    // This loop is the contrast to the click: both are sounding when the scene changes, and only
    // the click may go on.
    Get<Sfx>("Sfx")->PlaySoundEffectOnNewSource(
        world->resources().Load<AudioClip>("Sounds/machine"), true);
    const float click = world->resources().Load<AudioClip>("Sounds/click")->length;
    // The timing below runs for the clip's length less 2.5 frames of 1/60 s, which makes sense
    // only for a clip longer than that.
    ASSERT_GT(click, 3.0f / 60);
    auto sounding = [this](const char* path) {
        for (const auto& file : audio.Sounding()) {
            if (ResourcePath(file) == path) return true;
        }
        return false;
    };
    Tap("Play Button");
    ASSERT_EQ(world->activeScene().name, "LoadingScene");
    ASSERT_EQ(Count("Sounds/click"), 1);
    EXPECT_TRUE(sounding("Sounds/click"));
    EXPECT_FALSE(sounding("Sounds/machine"));
    // The click is looked for 2.5 frames short of its length and again two frames later, so it has
    // to end inside that narrow window, neither cut off early nor held on.
    Run(click - 2.5 / 60);
    EXPECT_TRUE(sounding("Sounds/click"));
    Run(2.0 / 60);
    EXPECT_FALSE(sounding("Sounds/click"));
}

TEST_F(MainMenuTest, AReturnFromPlayOffersTheRateDialogAfterTwoSeconds) {
    world->settings().SetInt("isFromGamePlay", 1);
    Load("MainMenuScene");
    // Loading the menu uses the flag up, so one return from play earns one offer.
    EXPECT_EQ(world->settings().GetInt("isFromGamePlay"), 0);
    // 1.9 s and then 0.2 s more bracket the two seconds: no dialog at 1.9, a dialog by 2.1.
    Run(1.9);
    EXPECT_EQ(Find("Rate Dialog"), nullptr);
    Run(0.2);
    EXPECT_NE(Find("Rate Dialog"), nullptr);
    Tap("Yes");
    // "Yes" alone opens nothing yet; the store link waits for the right answer at the parental
    // gate.
    AnswerGate();
    EXPECT_EQ(Links::Opened().size(), 1u);
    EXPECT_EQ(Find("Rate Dialog"), nullptr);
}

TEST_F(MainMenuTest, PlayRoutesThroughLoadingAndStoreButtonsOpenTheirPages) {
    Load("MainMenuScene");

    Tap("More Games Button");
    AnswerGate();
    Run(0.5);      // the more-games panel slides up and covers the menu
    Tap("Close");  // until it has slid away again
    Run(0.5);
    Tap("Rate Button");
    AnswerGate();
    EXPECT_EQ(Links::Opened(),
              (std::vector<std::string>{
                  "https://play.google.com/store/search?q=pub:Pellowen",
                  "https://play.google.com/store/apps/details?id=com.pellowen.vezevizeror"}));
    EXPECT_EQ(Count("Sounds/click"), 9);  // each button and each key typed at the gate

    Tap("Play Button");
    EXPECT_EQ(Count("Sounds/click"), 10);
    EXPECT_EQ(Constants::For(*world).nextScene, "Flavor Selection Scene");
    EXPECT_EQ(world->activeScene().name, "LoadingScene");
}

TEST_F(MainMenuTest, BackKeyAsksBeforeLeavingTheGame) {
    Load("MainMenuScene");
    BackKey();
    ASSERT_NE(Find("Exit Dialog"), nullptr);
    // The dialog pauses all audio through the listener, so closing it must lift the pause again,
    // or the menu would stay silent.
    EXPECT_TRUE(AudioListener::pause());
    BackKey();  // again: closes it
    EXPECT_EQ(Find("Exit Dialog"), nullptr);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(world->quitRequested());

    // The dialog was closed above, so this press opens it anew, and only its "Yes" asks the game
    // to quit.
    BackKey();
    Tap("Yes");
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MainMenuTest, BackKeyClosesWhatIsOnTopAndLeavesThePrivacyDialogBe) {
    // The more-games panel up: the key takes it down and opens nothing; the next asks to leave.
    Load("MainMenuScene");
    Tap("More Games Button");
    AnswerGate();
    Run(0.5);
    auto* moreGames = Get<MoreGamesScript>("More Games Button");
    ASSERT_TRUE(moreGames->moreGamesUI->activeSelf());
    BackKey();
    EXPECT_EQ(Find("Exit Dialog"), nullptr);
    Run(0.6);
    EXPECT_FALSE(moreGames->moreGamesUI->activeSelf());
    BackKey();
    EXPECT_NE(Find("Exit Dialog"), nullptr);

    // A first start: the privacy dialog asks, and the key neither closes it nor opens the exit
    // dialog over it.
    NewRun();
    world->settings().SetInt(StoredKey::kPrivacyAccepted, 0);
    Load("MainMenuScene");
    ASSERT_NE(Find("Privacy Dialog"), nullptr);
    BackKey();
    EXPECT_EQ(Find("Exit Dialog"), nullptr);
    EXPECT_NE(Find("Privacy Dialog"), nullptr);
    Tap("Accept");
    BackKey();
    EXPECT_NE(Find("Exit Dialog"), nullptr);
}

}  // namespace
}  // namespace vz::test
