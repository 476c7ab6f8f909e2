// The settings button: the sliding menu and its guard, the switches, the like page, the next
// and back buttons and the black cover.
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/SettingsButton.h"
#include "game/state/GameConfig.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {
namespace {

// Fixture for the settings button tests. Every test starts with the play scene built and
// `settings` pointing at its button; tests that need a clean slate or other starting conditions
// call NewWorld() and then Build() again.
class SettingsButtonTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can build the scene again after NewWorld(). The lookup
    // has to be repeated each time, because `settings` would otherwise still point into the world
    // before. A failed ASSERT here leaves only this helper, not the test that called it.
    void Build() {
        BuildPlay();
        settings = Get<SettingsButton>("Settings Button");
        ASSERT_NE(settings, nullptr);
    }
    // Local positions in child order, so index i is the same child as GetChild(i) and as entry i
    // of Shown(). Hidden children are included.
    std::vector<glm::vec3> Places() const {
        std::vector<glm::vec3> out;
        for (Transform* child : settings->transform().children())
            out.push_back(child->localPosition());
        return out;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (Transform* child : settings->transform().children())
            out.push_back(child->gameObject().activeSelf());
        return out;
    }
    SettingsButton* settings = nullptr;
};

TEST_F(SettingsButtonTest, TheCoverFadesOutAsTheSceneOpensAndComesBackOpaque) {
    GameObject* cover = settings->blackBg.Get();
    EXPECT_TRUE(cover->activeSelf());
    // Already below 1 without a frame run by this test: the fade has begun by the time the scene
    // is built.
    EXPECT_LT(cover->GetComponent<Image>()->alpha(), 1);
    Run(0.5);
    EXPECT_FALSE(cover->activeSelf());
    // The faded cover is switched off but its colour is put back to opaque white, so the next time
    // it is activated it covers at once.
    EXPECT_EQ(cover->GetComponent<Image>()->color(), Color::White());
    EXPECT_FALSE(settings->nextButton->activeSelf());
    EXPECT_FALSE(settings->backButton->activeSelf());
}

TEST_F(SettingsButtonTest, OpeningAndClosingTheMenuBringsEveryButtonBack) {
    // The back button is shown first, so that the test can tell a menu that restores it from one
    // that merely hides everything on closing.
    settings->ShowBackButton("Flavor Selection Scene");
    const auto before = Places();
    const auto shownBefore = Shown();
    const int n = int(before.size());
    // Ten children: seven menu buttons at 0 to 6, then the back button at 7 and two that never
    // move. The offsets and indices below depend on this order.
    ASSERT_EQ(n, 10);

    settings->SettingsClicked();
    Run(0.5);
    EXPECT_TRUE(settings->isMenuOpen);
    EXPECT_EQ(settings->settingsButtonImage->sprite, settings->settingsPressedSprite);
    const auto open = Places();
    // Steps of 115 units: the first two buttons slide sideways and the other five downwards, the
    // last of them by 5 x 115 = 575.
    const glm::vec2 offsets[] = {{115, 0},  {230, 0},  {0, -115}, {0, -230},
                                 {0, -345}, {0, -460}, {0, -575}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(open[i].x - before[i].x, offsets[i].x, 1e-3) << i;
        EXPECT_NEAR(open[i].y - before[i].y, offsets[i].y, 1e-3) << i;
        EXPECT_TRUE(settings->transform().GetChild(i)->gameObject().activeSelf()) << i;
    }
    // 581 is the 575 of the lowest menu button plus 6 more, so the back button ends up clear of
    // the column.
    EXPECT_NEAR(open[7].y - before[7].y, -581, 1e-3);  // the back button makes way
    EXPECT_EQ(open[8], before[8]);                     // the next button and the gear stay
    EXPECT_EQ(open[9], before[9]);

    settings->SettingsClicked();
    Run(0.5);
    EXPECT_FALSE(settings->isMenuOpen);
    const auto closed = Places();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(glm::distance(closed[i], before[i]), 0, 1e-3) << i;
    EXPECT_EQ(Shown(), shownBefore);  // menu buttons hidden again, back button still there
    EXPECT_TRUE(settings->backButton->activeSelf());
}

TEST_F(SettingsButtonTest, AClickWithinFourTenthsOfASecondDoesNothing) {
    Run(0.5);
    settings->SettingsClicked();
    Run(0.3);
    // This click comes 0.3 seconds after the first, inside the guard. It must neither close the
    // menu nor make a sound, so the count stays at 1.
    settings->SettingsClicked();
    Frame();
    EXPECT_TRUE(settings->isMenuOpen);
    EXPECT_EQ(Count("Sounds/click"), 1);
    // 0.3 seconds, one frame and another 0.1 bring the time just past 0.4 since the accepted
    // click. The ignored click did not start the wait again.
    Run(0.1);
    settings->SettingsClicked();
    Frame();
    EXPECT_FALSE(settings->isMenuOpen);
    EXPECT_EQ(Count("Sounds/click"), 2);
}

// Closed, the gear looks switched off only while its guard holds, and as the scene shows it
// once it can be pressed again.
TEST_F(SettingsButtonTest, TheGearLooksEnabledWheneverItCanBePressed) {
    const auto normal = settings->settingsButtonImage->sprite;
    // Without this the last check of each round could not tell the enabled picture from the
    // disabled one.
    ASSERT_NE(normal, settings->settingsDisabledSprite);
    // The second round shows that the normal picture also returns after the button has already
    // been through the disabled one.
    for (int round = 0; round < 2; ++round) {
        settings->SettingsClicked();
        Run(0.5);
        EXPECT_EQ(settings->settingsButtonImage->sprite, settings->settingsPressedSprite);
        settings->SettingsClicked();
        Frame();
        EXPECT_EQ(settings->settingsButtonImage->sprite, settings->settingsDisabledSprite);
        Run(0.5);
        ASSERT_TRUE(settings->canClick);
        EXPECT_EQ(settings->settingsButtonImage->sprite, normal) << round;
    }
}

// The camera hides the settings button; its click guard must not be lost with it.
TEST_F(SettingsButtonTest, TheClickGuardClearsAcrossACameraTap) {
    // Both times are shorter than the 0.4 second guard, so it still holds when the camera hides
    // the button: with 0.35 seconds left in the first case and 0.05 in the second.
    for (const double cameraAfter : {0.05, 0.35}) {
        SCOPED_TRACE(cameraAfter);
        const bool wasOpen = settings->isMenuOpen;
        settings->SettingsClicked();
        Run(cameraAfter);
        settings->CameraClicked();
        Run(0.2);
        settings->screenShot->CrossClicked();
        ASSERT_TRUE(settings->gameObject().activeSelf());
        Run(0.5);
        EXPECT_TRUE(settings->canClick);
        settings->SettingsClicked();
        Frame();
        // Two accepted clicks cancel out. Had the second been swallowed by a guard that never
        // cleared, the menu would be left in the opposite state.
        EXPECT_EQ(settings->isMenuOpen, wasOpen);  // the second click was taken
        // Lets the guard of the last click run out, so the next round's first click is accepted.
        Run(0.5);
    }
}

// The last three children are not menu buttons, so with exactly three there is nothing to slide
// out. The back button then moves by the bare 6 units, from -100 to -106, where the full menu
// gives 575 + 6.
TEST_F(SettingsButtonTest, WithOnlyTheThreeLastChildrenNothingMovesButTheBackButtonBySix) {
    GameObject* button = AddRect("Bare Settings", MakeCanvas(), {0, 0}, {100, 100});
    GameObject* back = AddRect("Back", button, {0, -100}, {100, 100});
    for (const char* name : {"One", "Two"}) AddRect(name, button, {0, 0}, {100, 100});
    auto* bare = button->AddComponent<SettingsButton>();
    bare->backButton = back;
    back->SetActive(true);
    bare->SettingsClicked();
    Run(0.5);
    EXPECT_NEAR(back->transform().localPosition().y, -106, 1e-3);
    for (Transform* child : button->transform().children()) {
        if (child != &back->transform()) EXPECT_EQ(child->localPosition(), glm::vec3(0));
    }
}

// Also when the window has changed shape since the scene began (a desktop window maximised).
TEST_F(SettingsButtonTest, TheNextButtonSitsAcrossFromTheSettingsButton) {
    for (const bool widened : {false, true}) {
        SCOPED_TRACE(widened);
        if (widened) {
            NewWorld();
            Build();
            world->camera().SetScreen({2560, 1080, 160});
            // The layout has to follow the new screen shape before the positions are read.
            Frame();
        }
        const glm::vec3 s = settings->transform().position();
        settings->ShowNextButton("Decoration Scene", false);
        const glm::vec3 next = settings->nextButton->transform().position();
        // World positions are compared, not local ones: the two buttons mirror each other about x
        // = 0 at the same height.
        EXPECT_NEAR(next.x, -s.x, 1e-4);
        EXPECT_NEAR(next.y, s.y, 1e-4);
    }
}

TEST_F(SettingsButtonTest, ShowNextButtonCelebratesOnlyWhenAsked) {
    struct Case {
        // Picks the call with two or three arguments. The two-argument call with animation expects
        // applause but no voice, so voice is off unless asked for.
        int args;
        bool animate, voice;
        int applause, voices;
    };
    for (const Case c :
         {Case{2, false, false, 0, 0}, Case{2, true, false, 1, 0}, Case{3, false, true, 0, 0},
          Case{3, true, false, 1, 0}, Case{3, true, true, 1, 1}}) {
        SCOPED_TRACE(Cat(c.args, " ", c.animate, " ", c.voice));
        // A new world for each case, since the sound counts must start from zero: applause is
        // expected once in three separate cases.
        NewWorld();
        Build();
        if (c.args == 2)
            settings->ShowNextButton("Eating Scene", c.animate);
        else
            settings->ShowNextButton("Eating Scene", c.animate, c.voice);
        Run(0.2);
        EXPECT_TRUE(settings->nextButton->activeSelf());
        EXPECT_EQ(settings->nextScene, "Eating Scene");
        EXPECT_EQ(settings->successParticles->isPlaying(), c.animate);
        EXPECT_EQ(Tween::IsTweening(*settings->nextButton), c.animate);  // the attention pulse
        EXPECT_EQ(Count("Sounds/applause"), c.applause);
        int voices = 0;
        // Matches by the start of the name, as any voice clip will do; each match adds 1. A voice
        // asked for without animation stays silent.
        for (const auto& s : sounds) voices += s.what.find("Sounds/Voice overs/") == 0;
        EXPECT_EQ(voices, c.voices);
    }
}

TEST_F(SettingsButtonTest, NextGoesThroughTheLoadingSceneAndBackGoesStraightThere) {
    world->SetBuildList({"MainMenuScene", "LoadingScene", "Flavor Selection Scene"});
    // Waits until the opening cover is gone; otherwise the check that NextClicked shows it would
    // pass on the old fade.
    Run(0.6);
    settings->ShowNextButton("Decoration Scene", true, true);
    Frame();
    settings->NextClicked();
    EXPECT_TRUE(settings->blackBg->activeSelf());
    EXPECT_FALSE(settings->successParticles->gameObject().activeSelf());
    // The target is handed over through Constants while LoadingScene is what gets loaded. That is
    // why "Decoration Scene" need not be in the build list.
    EXPECT_EQ(Constants::For(*world).nextScene, "Decoration Scene");
    Frame();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"LoadingScene"});

    NewWorld();
    world->SetBuildList({"MainMenuScene", "LoadingScene", "Flavor Selection Scene"});
    Build();
    settings->BackClicked();  // no scene given yet: nothing happens
    Frame();
    EXPECT_TRUE(scenes.empty());
    settings->ShowBackButton("Flavor Selection Scene");
    settings->BackClicked();
    Frame();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Flavor Selection Scene"});
    // Going back loads the scene directly, so nothing is left behind for the loading scene.
    EXPECT_EQ(Constants::For(*world).nextScene, "");
}

// The stored value is 1 for off and 0 for on. The click sound obeys the new state, not the old
// one, so only the second of the two clicks is heard.
TEST_F(SettingsButtonTest, SwitchingSoundOffIsSilentAndOnIsHeard) {
    settings->SoundClicked();
    Frame();
    EXPECT_EQ(world->settings().GetInt("Sfx"), 1);
    EXPECT_EQ(settings->sound->sprite, settings->soundOffSprite);
    EXPECT_EQ(Count("Sounds/click"), 0);
    settings->SoundClicked();
    Frame();
    EXPECT_EQ(world->settings().GetInt("Sfx"), 0);
    EXPECT_EQ(settings->sound->sprite, settings->soundOnSprite);
    EXPECT_EQ(Count("Sounds/click"), 1);
}

TEST_F(SettingsButtonTest, TheMusicSwitchStopsAndStartsTheRunsMusic) {
    NewWorld();
    // The music player is made by hand and is already playing before the scene is built, which
    // gives the test a source whose state it can watch.
    GameObject* music = world->CreateObject("Music");
    auto* player = music->AddComponent<AudioSource>();
    player->clip = world->resources().Load<AudioClip>("Sounds/Music");
    player->loop = true;
    player->Play();
    Build();
    settings->MusicClicked();
    EXPECT_EQ(world->settings().GetInt("Mfx"), 1);
    EXPECT_EQ(settings->music->sprite, settings->musicOffSprite);
    EXPECT_FALSE(player->isPlaying());
    settings->MusicClicked();
    EXPECT_EQ(world->settings().GetInt("Mfx"), 0);
    EXPECT_EQ(settings->music->sprite, settings->musicOnSprite);
    EXPECT_TRUE(player->isPlaying());
    Frame();
    // Both clicks are heard: switching the music off does not silence the sound effects.
    EXPECT_EQ(Count("Sounds/click"), 2);
}

TEST_F(SettingsButtonTest, TheStoredSwitchesPickTheirPicturesOnStart) {
    NewWorld();
    // Stored between NewWorld() and Build(), because the pictures are chosen when the button
    // starts; the scene from SetUp began without these values.
    world->settings().SetInt("Mfx", 1);
    world->settings().SetInt("Sfx", 1);
    Build();
    EXPECT_EQ(settings->music->sprite, settings->musicOffSprite);
    EXPECT_EQ(settings->sound->sprite, settings->soundOffSprite);
}

TEST_F(SettingsButtonTest, TheLikeButtonOpensTheLikePageFromTheSettings) {
    settings->LikeClicked();
    AnswerGate();
    EXPECT_EQ(Links::Opened(), std::vector<std::string>{GameConfig::For(*world).likePage});
    // Guards the check above, which would also hold if the configured page were blank and a blank
    // link had been opened.
    EXPECT_FALSE(GameConfig::For(*world).likePage.empty());
}

}  // namespace
}  // namespace vz::test
