// The sound-effect player: the mute switch read on every call, delayed and looping plays,
// stopping everything, the fade-out and the voice-overs.
#include <set>

#include "engine/audio/AudioSource.h"
#include "game/shell/Sfx.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

class SfxTest : public FlowTest {
  protected:
    // The base class goes first, because Make() needs the world it sets up.
    void SetUp() override {
        FlowTest::SetUp();
        Make();
    }
    // Puts a plain source and the player on one object; fades are later read from that source's
    // volume. The closing frame lets the new components start before a test calls them.
    void Make() {
        GameObject* object = world->CreateObject("Sfx");
        main = object->AddComponent<AudioSource>();
        sfx = object->AddComponent<Sfx>();
        sfx->buttonSound = Clip("Sounds/click");
        Frame();
    }
    std::shared_ptr<AudioClip> Clip(const char* path) {
        return world->resources().Load<AudioClip>(path);
    }
    // Both point into the current world, so a test that began a new run would have to call Make()
    // again before using them.
    Sfx* sfx = nullptr;
    AudioSource* main = nullptr;
};

// Each way of playing is tried with the switch at 1. The looping form still returns a source, idle
// and without a clip, so callers can keep and stop it without testing for null.
TEST_F(SfxTest, MutedEveryPlayIsSilentButTheLoopingFormStillGivesASource) {
    world->settings().SetInt("Sfx", 1);
    auto pop = Clip("Sounds/pop");
    sfx->PlayButtonSound();
    sfx->PlayButtonSound("Home from Settings Clicked");
    sfx->PlaySoundEffect(pop);
    sfx->PlaySoundEffect("label", pop);
    sfx->PlaySoundEffectAfter(pop, 0.2f);
    sfx->PlaySoundEffectFade(pop, 0, 1, 0.5f, true);
    sfx->PlayVoiceOver();
    AudioSource* loop = sfx->PlaySoundEffectOnNewSource(Clip("Sounds/machine"), true);
    // One second outlasts the 0.2 s delay and the 0.5 s fade, so a sound that merely came late
    // would be caught too.
    Run(1);
    EXPECT_TRUE(sounds.empty());
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop, main);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(loop->clip, nullptr);
    loop->Stop();  // the caller may stop it all the same

    // Read afresh on each call: switched on, the next click sounds.
    world->settings().SetInt("Sfx", 0);
    sfx->PlayButtonSound();
    Frame();
    EXPECT_EQ(Count("Sounds/click"), 1);
}

// The switch is read when the play is asked for, not when it falls due: muted at 0.2 s, the pop
// still sounds.
TEST_F(SfxTest, ADelayedPlayKeepsItsPromiseWhenSoundIsSwitchedOffMeanwhile) {
    sfx->PlaySoundEffectAfter(Clip("Sounds/pop"), 0.5f);
    Run(0.2);
    world->settings().SetInt("Sfx", 1);
    Run(0.5);
    ASSERT_EQ(Count("Sounds/pop"), 1);
    // The tolerance admits 0.5 s to about 0.533 s, which is the due moment and up to two frames
    // after it.
    EXPECT_NEAR(sounds[0].t, 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
}

TEST_F(SfxTest, StopAllStopsTheMainSourceAndEveryAddedOne) {
    main->clip = Clip("Sounds/Music");
    main->loop = true;
    main->Play();
    AudioSource* a = sfx->PlaySoundEffectOnNewSource(Clip("Sounds/machine"), true);
    AudioSource* b = sfx->PlaySoundEffectOnNewSource(Clip("Sounds/wind"), true);
    Frame();
    // Three sources: the main one and one for each looping call.
    EXPECT_EQ(world->Find("Sfx")->GetComponents<AudioSource>().size(), 3u);
    for (AudioSource* s : {main, a, b}) EXPECT_TRUE(s->isPlaying());
    sfx->StopAllSoundEffect();
    for (AudioSource* s : {main, a, b}) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SfxTest, FadeOutDipsAndComesBackToFullVolume) {
    sfx->PlaySoundEffectFade(Clip("Sounds/machine"), 0.2f, 0.8f, 0.3f, true);
    // Half of the 0.3 s fade from 0.2 to 0.8 puts the volume near 0.5, well inside the bounds of
    // 0.3 and 0.7.
    Run(0.15);
    EXPECT_GT(main->volume, 0.3f);
    EXPECT_LT(main->volume, 0.7f);
    Run(0.2);
    EXPECT_FLOAT_EQ(main->volume, 0.8f);
    EXPECT_TRUE(main->loop);

    sfx->FadeOutSoundEffect();
    Run(0.1);
    EXPECT_LT(main->volume, 0.5f);
    Run(0.1);
    // The volume returns to 1.0, not to the 0.8 it had before the dip.
    EXPECT_FLOAT_EQ(main->volume, 1.0f);
    EXPECT_TRUE(main->isPlaying());  // faded, not stopped
}

TEST_F(SfxTest, VoiceOversAreOneToSevenEachOnANewSource) {
    std::set<std::string> heard;
    // With even draws from seven, a given number is missed a hundred times running about twice in
    // ten million, so the full set can be expected.
    for (int i = 0; i < 100; ++i) sfx->PlayVoiceOver();
    Frame();
    for (const auto& s : sounds) heard.insert(s.what);
    std::set<std::string> all;
    for (int n = 1; n <= 7; ++n) all.insert(Cat("Sounds/Voice overs/", n));
    EXPECT_EQ(heard, all);
    EXPECT_FALSE(Log::Contains("Voice overs/0"));
    EXPECT_FALSE(Log::Contains("Voice overs/8"));
    // One source for each of the 100 calls, plus the main one.
    EXPECT_EQ(world->Find("Sfx")->GetComponents<AudioSource>().size(), 101u);
}

}  // namespace
}  // namespace vz::test
