// The making scene end to end in a headless world: the bowl's arrival and pour, the machine's
// start, the winding by drag events, the finish and the pictures the choices pick.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/components/Help.h"
#include "game/components/Item.h"
#include "game/flow/MakingScene.h"
#include "game/shell/SettingsButton.h"
#include "tests/game_making/MakingFixture.h"
#include "tests/support/InView.h"

namespace vz::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class MakingSceneTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        LoadMaking();
    }
    MakingScene* making() const { return Get<MakingScene>("SceneManager"); }
    Item* bowl() const { return Get<Item>("Bowl"); }
    Item* stick() const { return Get<Item>("Candy Stick"); }
    Help* help() const { return making()->help.Get(); }
    Transform& Of(const char* name) const { return Find(name)->transform(); }
    bool HandShown() const { return help()->helpHand()->activeSelf(); }
    void RunUntil(double t) {
        while (Now() < t - 1e-9) Frame();
    }
    // Moves the held finger towards `target` a little every frame until `done` says so.
    bool MoveUntil(glm::vec2 target, const std::function<bool()>& done, int frames = 90) {
        const glm::vec2 from = EventSystem::For(*world).pointerPosition();
        for (int i = 1; i <= frames; ++i) {
            MoveTo(from + (target - from) * (float(i) / float(frames)));
            if (done()) return true;
        }
        return false;
    }
    // Picks the bowl up and carries it to the machine; the finger stays down. The moment the
    // pour began.
    double CarryBowlIn() {
        pickedAt = Now() + kFrame;
        Press(ScreenOf("Bowl"));
        EXPECT_TRUE(MoveUntil(ScreenOf("Machine Trigger"), [this] { return !bowl()->canDrag; }));
        return Now();
    }
    double PourSugar() {
        RunUntil(1.2);
        const double poured = CarryBowlIn();
        Release(EventSystem::For(*world).pointerPosition());
        RunUntil(poured + 4.6 + kFrame);
        return poured;
    }
    double SwitchOn() {
        Tap("On Button");
        return Now();
    }
    void ReachStickHint() {
        PourSugar();
        const double on = SwitchOn();
        RunUntil(on + 2.1 + kFrame);
    }
    void CarryStickIn() {
        Press(ScreenOf("Candy Stick"));
        ASSERT_TRUE(MoveUntil(ScreenOf("Candy Area"), [this] { return making()->isScale(); }));
    }
    float CandyScale() const { return making()->candyInStick->transform().localScale().x; }
    // One drag event with the finger somewhere else inside the pan.
    void Wind(int i) { MoveTo(ScreenOf("Candy Area") + glm::vec2(i % 2 ? 12.0f : -12.0f, 4.0f)); }
    // Winds until the candy is full size; the finger stays down. The moment it was done.
    double FinishCandy() {
        ReachStickHint();
        CarryStickIn();
        for (int i = 0; CandyScale() < 1 && i < 800; ++i) Wind(i);
        EXPECT_TRUE(making()->isDone());
        return Now();
    }
    // On the spindle, behind the machine's front: under the stick's slot in the machine, centred
    // on the pan, and drawn before the machine's body.
    void ExpectStandingInThePan() const {
        Transform& slot = Of("Stick Slot");
        EXPECT_EQ(Of("Candy Stick").parent(), &slot);
        EXPECT_EQ(Of("Candy Stick").localPosition(), glm::vec3(0));
        EXPECT_NEAR(Of("Candy Stick").position().x, Of("Pan").position().x, 1e-4);
        EXPECT_LT(slot.GetSiblingIndex(), Of("Body").GetSiblingIndex());
    }
    bool InView(const char* name) {
        return DrawnRect(*Of(name).AsRect(), world->camera()).InWindow(world->camera().screen());
    }
    double pickedAt = 0;
    std::string SpriteOf(const GameObject* g) const {
        const auto* image = g->GetComponent<Image>();
        return image && image->sprite ? image->sprite->path : "";
    }
};

TEST_F(MakingSceneTest, TheBowlSlidesInAndTheHandShowsTheWayToTheMachine) {
    const float parked = Of("Bowl").localPosition().x;
    EXPECT_FALSE(InView("Bowl"));
    EXPECT_FALSE(bowl()->canDrag);
    RunUntil(0.6);
    EXPECT_FLOAT_EQ(Of("Bowl").localPosition().x, parked);
    RunUntil(1.1 - kFrame);
    EXPECT_FALSE(bowl()->canDrag);
    RunUntil(1.1 + kFrame);
    EXPECT_FLOAT_EQ(Of("Bowl").localPosition().x, 172);
    EXPECT_TRUE(bowl()->canDrag);
    EXPECT_TRUE(help()->isShowingHelp);
    ASSERT_EQ(SoundTimes("Sounds/slidein").size(), 1u);
    EXPECT_NEAR(SoundTimes("Sounds/slidein")[0], 0.7, 2 * kFrame);

    RunUntil(1.6 + kFrame);  // the move hint starts half a second later, beside the bowl
    EXPECT_TRUE(HandShown());
    const glm::vec3 start = Of("Bowl").position() + glm::vec3(-0.5f, -0.5f, 0);
    EXPECT_NEAR(help()->helpStartPos.x, start.x, 1e-4);
    EXPECT_NEAR(help()->helpStartPos.y, start.y, 1e-4);
    const glm::vec3 candy = Of("Candy In Machine").position();
    EXPECT_NEAR(help()->helpEndPos.x, candy.x - 0.6f, 1e-4);
    EXPECT_NEAR(help()->helpEndPos.y, candy.y - 0.3f, 1e-4);
}

TEST_F(MakingSceneTest, TheBowlPoursAtOnceWhileHeldForFourPointSixSeconds) {
    RunUntil(1.2);
    const double c = CarryBowlIn();
    EXPECT_FALSE(help()->isShowingHelp);
    EXPECT_EQ(Of("Bowl").localPosition(), glm::vec3(140, 102, 0));
    Transform& sugar = *Of("Bowl").Find("Bowl Rect")->GetChild(0);
    Transform& machineSugar = Of("Sugar In Machine");
    auto* onButton = Find("On Button")->GetComponent<Button>();

    RunUntil(c + 0.75);
    EXPECT_NEAR(Of("Bowl").localEulerAngles().z, 45, 1e-3);
    Release(EventSystem::For(*world).pointerPosition());  // lifting the finger changes nothing
    EXPECT_EQ(Count("Sounds/itemrelease"), 0);
    EXPECT_EQ(Of("Bowl").localPosition(), glm::vec3(140, 102, 0));
    RunUntil(c + 3.5);
    EXPECT_NEAR(sugar.localPosition().y, -98, 1e-3);
    EXPECT_LT(machineSugar.localPosition().y, -5 - 1e-3);  // still rising
    RunUntil(c + 3.7);
    EXPECT_NEAR(machineSugar.localPosition().y, -5, 1e-3);
    RunUntil(c + 4.45);
    EXPECT_NEAR(Of("Bowl").localEulerAngles().z, 0, 1e-3);
    RunUntil(c + 4.6 - kFrame);
    EXPECT_FALSE(onButton->enabled());
    RunUntil(c + 4.6 + kFrame);
    EXPECT_TRUE(onButton->enabled());
    EXPECT_TRUE(help()->isShowingHelp);  // the blink over the switch
    RunUntil(c + 5.1);
    EXPECT_FALSE(InView("Bowl"));  // slid away

    auto near = [&](const char* clip, double at) {
        const auto times = SoundTimes(clip);
        ASSERT_EQ(times.size(), 1u) << clip;
        EXPECT_NEAR(times[0], at, 2 * kFrame) << clip;
    };
    near("Sounds/itempick", pickedAt);
    near("Sounds/pour", c + 0.75);
    near("Sounds/complete", c + 3.7);
    near("Sounds/slideout", c + 4.6);
}

TEST_F(MakingSceneTest, ReleasingTheBowlAwayPutsItBackAndEndsTheHintForGood) {
    RunUntil(2.0);
    Drag(ScreenOf("Bowl"), Screen({-200, -420}));
    EXPECT_EQ(Find("Bowl")->rectTransform()->anchoredPosition(), glm::vec2(172, -392));
    EXPECT_EQ(Of("Bowl").parent(), &Of("Canvas"));
    EXPECT_EQ(Count("Sounds/itemrelease"), 1);
    EXPECT_FALSE(help()->isShowingHelp);
    for (int i = 0; i < 6 * 60; ++i) {
        Frame();
        ASSERT_FALSE(HandShown());
    }
    CarryBowlIn();  // carried there later, it still pours
    Run(1);
    EXPECT_NEAR(Of("Bowl").localEulerAngles().z, 45, 1);
}

TEST_F(MakingSceneTest, TheMachineStartsUpInTwoPointOneSeconds) {
    PourSugar();
    EXPECT_TRUE(HandShown() || help()->isShowingHelp);
    const double on = SwitchOn();
    EXPECT_FALSE(help()->isShowingHelp);
    EXPECT_TRUE(Find("Off Button")->activeSelf());
    EXPECT_TRUE(Find("Machine")->GetComponent<Animator>()->enabled());
    AudioSource* hum = making()->machineSoundSource();
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->isPlaying());

    RunUntil(on + 1.0);
    EXPECT_NEAR(Of("Candy In Machine").localScale().y, 1, 1e-3);
    RunUntil(on + 1.5);
    EXPECT_NEAR(Of("Candy Stick").localPosition().x, 190, 1e-3);
    RunUntil(on + 2.1 - kFrame);
    EXPECT_FALSE(help()->isShowingHelp);
    RunUntil(on + 2.1 + kFrame);
    EXPECT_NEAR(Of("Candy Stick").localEulerAngles().z, 120, 1e-3);
    EXPECT_TRUE(help()->isShowingHelp);
    EXPECT_EQ(stick()->startPosition, glm::vec3(190, 60, 0));
    EXPECT_NEAR(stick()->startRotation.z, 120, 1e-3);
    ASSERT_EQ(SoundTimes("Sounds/slidein").size(), 2u);
    EXPECT_NEAR(SoundTimes("Sounds/slidein")[1], on + 1.2, 2 * kFrame);
    EXPECT_EQ(Count("Sounds/switch"), 1);
    EXPECT_EQ(Count("Sounds/machine"), 1);

    // Off stops the hum and the humming frame, nothing else; on again uses the same source.
    Tap("Off Button");
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_FALSE(Find("Machine")->GetComponent<Animator>()->enabled());
    SwitchOn();
    EXPECT_EQ(making()->machineSoundSource(), hum);
    EXPECT_TRUE(hum->isPlaying());
}

// However wide the window, the stick waits out of view; and were it reached before the machine
// is on, it neither follows the finger nor winds a candy.
TEST_F(MakingSceneTest, BeforeTheMachineIsOnTheStickCannotBeTakenNorWound) {
    EXPECT_FALSE(InView("Candy Stick"));
    PourSugar();
    EXPECT_FALSE(InView("Candy Stick"));
    Find("Candy Stick")->rectTransform()->SetAnchoredPosition({190, 60});  // in reach
    const glm::vec3 at = Of("Candy Stick").position();
    Drag(ScreenOf("Candy Stick"), ScreenOf("Candy Area"));
    EXPECT_EQ(Of("Candy Stick").position(), at);
    // Even carried into the pan by other means, it does not wind there.
    making()->SetSelectedItem(stick());
    making()->ItemOnTriggerEnter(Find("Candy Area"));
    EXPECT_FALSE(making()->isScale());
    EXPECT_FLOAT_EQ(CandyScale(), 0.1f);
}

// A desktop window maximised after the scene began: what waits moves out of view with the
// window's edge, and what has arrived stays.
TEST_F(MakingSceneTest, AWindowWidenedWhileTheyWaitKeepsThemOutOfView) {
    world->camera().SetScreen({2560, 1080, 160});
    Run(0.1);
    EXPECT_FALSE(InView("Bowl"));
    EXPECT_FALSE(InView("Candy Stick"));
    RunUntil(1.2);
    EXPECT_FLOAT_EQ(Of("Bowl").localPosition().x, 172);  // slid in from the new edge
    world->camera().SetScreen({3440, 1080, 160});
    Run(0.1);
    EXPECT_FLOAT_EQ(Of("Bowl").localPosition().x, 172);
    EXPECT_FALSE(InView("Candy Stick"));
}

// The window changes shape at any moment of the bowl's part: once it has come to rest, it is
// wholly in the window while it is to be carried, and wholly out of it once it has poured.
TEST_F(MakingSceneTest, AWindowChangedAtAnyMomentLeavesTheBowlWhollyInOrOut) {
    struct Case {
        const char* moment;
        double at;  // seconds after the pour began; below 0, seconds into the scene
        bool poured;
        bool held = false;  // the bowl in the finger as the window changes, let go after
    };
    const Case cases[] = {
        {"waiting to slide in", -0.3, false},
        {"sliding in", -0.8, false},
        {"resting", -1.5, false},
        {"held", 0, false, true},
        {"pouring", 1.0, true},
        {"sliding away", 4.75, true},
        {"away", 6.0, true},
    };
    for (const vz::Screen to :
         {vz::Screen{2520, 1080, 160}, vz::Screen{1024, 768, 160}, vz::Screen{270, 630, 160}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Cat(c.moment, " to ", to.width, "x", to.height));
            NewWorld();
            LoadMaking();
            double rest = 3;  // from the change until all is still
            if (c.held) {
                RunUntil(1.5);
                Press(ScreenOf("Bowl"));
                MoveTo(ScreenOf("Bowl") + glm::vec2(-40, 30));
                world->camera().SetScreen(to);
                Frame();
                Release(EventSystem::For(*world).pointerPosition());
            } else if (c.at < 0) {
                RunUntil(-c.at);
            } else {
                RunUntil(1.2);
                const double poured = CarryBowlIn();
                Release(EventSystem::For(*world).pointerPosition());
                RunUntil(poured + c.at);
                rest = std::max(rest, poured + 5.5 - Now());
            }
            world->camera().SetScreen(to);
            Run(rest);
            const PixelRect r = DrawnRect(*Of("Bowl").AsRect(), world->camera());
            const auto& s = world->camera().screen();
            const bool whollyIn = r.min.x >= 0 && r.min.y >= 0 && r.max.x <= float(s.width) &&
                                  r.max.y <= float(s.height);
            if (c.poured)
                EXPECT_FALSE(r.InWindow(s)) << "at " << r.min.x << "-" << r.max.x;
            else
                EXPECT_TRUE(whollyIn) << "at " << r.min.x << "-" << r.max.x;
        }
    }
}

TEST_F(MakingSceneTest, WithSoundOffTheMachineGetsASilentSource) {
    NewWorld();
    world->settings().SetInt("Sfx", 1);
    LoadMaking();
    PourSugar();
    SwitchOn();
    ASSERT_NE(making()->machineSoundSource(), nullptr);
    EXPECT_FALSE(making()->machineSoundSource()->isPlaying());
    Run(2.2);
    EXPECT_TRUE(help()->isShowingHelp);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MakingSceneTest, The451stDragEventInsideTheMachineFinishesTheCandy) {
    ReachStickHint();
    EXPECT_FLOAT_EQ(CandyScale(), 0.1f);
    CarryStickIn();
    EXPECT_FLOAT_EQ(CandyScale(), 0.1f);  // entering is not yet winding
    EXPECT_FALSE(help()->isShowingHelp);
    // Counts the drag events that grew the candy.
    int grown = 0;
    float last = CandyScale();
    auto count = [&] {
        if (CandyScale() > last) ++grown;
        last = CandyScale();
    };
    bool wentOut = false;
    for (int i = 0; CandyScale() < 1 && i < 800; ++i) {
        ASSERT_EQ(Count("Sounds/applause"), 0);
        Wind(i);
        count();
        if (grown == 450) EXPECT_LT(CandyScale(), 1);
        if (grown == 200 && !wentOut) {  // out of the machine and back: the growth waits
            wentOut = true;
            ASSERT_TRUE(MoveUntil(
                Screen({200, 250}),
                [&] {
                    count();
                    return !making()->isScale();
                },
                30));
            const int before = grown;
            for (int j = 0; j < 20; ++j) {
                MoveTo(Screen({200.0f - float(j), 250}));
                count();
            }
            ASSERT_TRUE(MoveUntil(
                ScreenOf("Candy Area"),
                [&] {
                    count();
                    return making()->isScale();
                },
                30));
            EXPECT_EQ(grown, before);
        }
    }
    EXPECT_TRUE(wentOut);
    EXPECT_NEAR(CandyScale(), 0.1f + 451 * 0.002f, 1e-4);
    EXPECT_EQ(grown, 451);
    EXPECT_FALSE(making()->isScale());
    EXPECT_FALSE(making()->machineSoundSource()->isPlaying());
    ExpectStandingInThePan();
    EXPECT_FALSE(Find("Candy In Machine"));  // gone from the machine
    const double done = Now();

    Wind(0);  // the finger goes on and lifts: the stick stays where the scene put it
    Release(EventSystem::For(*world).pointerPosition());
    ExpectStandingInThePan();
    EXPECT_EQ(Count("Sounds/itemrelease"), 0);
    RunUntil(done + 0.3);
    EXPECT_GT(Of("Candy Stick").localScale().x, 1.05f);  // the finished candy pulses

    SettingsButton* settings = making()->settingButton.Get();
    RunUntil(done + 0.85 - kFrame);
    EXPECT_FALSE(settings->nextButton->activeSelf());
    RunUntil(done + 0.85 + kFrame);
    EXPECT_TRUE(settings->nextButton->activeSelf());
    EXPECT_EQ(settings->nextScene, "Decoration Scene");
    const glm::vec3 stopped = Of("Candy Stick").localScale();
    Run(1);
    EXPECT_EQ(Of("Candy Stick").localScale(), stopped);  // every tween of the scene stopped
    EXPECT_EQ(Count("Sounds/applause"), 1);
    int voices = 0;
    for (const auto& s : sounds) voices += s.what.find("Sounds/Voice overs/") == 0;
    EXPECT_EQ(voices, 1);

    Tap("Next Button");
    Frame();
    EXPECT_EQ(Constants::For(*world).nextScene, "Decoration Scene");
    EXPECT_EQ(world->activeScene().name, "LoadingScene");
}

// Once the candy is done the machine has finished: neither switch takes a press, and nothing
// over the on button catches it instead.
TEST_F(MakingSceneTest, AfterTheCandyIsDoneTheSwitchesTakeNoPress) {
    const double done = FinishCandy();
    Release(EventSystem::For(*world).pointerPosition());
    RunUntil(done + 1.5);
    const glm::vec3 turned = Of("Candy Stick").localEulerAngles();
    const glm::vec2 onCentre = ScreenOf("On Button");
    EXPECT_EQ(EventSystem::For(*world).HandlerAt(onCentre), nullptr);
    Tap("On Button");
    Tap("Off Button");
    Run(3);
    EXPECT_EQ(Count("Sounds/switch"), 1);
    EXPECT_EQ(Count("Sounds/machine"), 1);
    EXPECT_FALSE(making()->machineSoundSource()->isPlaying());
    EXPECT_EQ(Of("Candy Stick").localEulerAngles(), turned);
    EXPECT_FALSE(help()->isShowingHelp);
    ExpectStandingInThePan();
}

// The making scene stops its own motion when it offers the next scene, not the menu's.
TEST_F(MakingSceneTest, TheMenuOpenedAsTheCandyIsDoneSlidesAllTheWay) {
    const double done = FinishCandy();
    SettingsButton* settings = making()->settingButton.Get();
    std::vector<glm::vec3> before;
    for (Transform* child : settings->transform().children())
        before.push_back(child->localPosition());
    RunUntil(done + 0.75);
    settings->SettingsClicked();  // still sliding when the next button comes
    RunUntil(done + 1.5);
    ASSERT_TRUE(settings->nextButton->activeSelf());
    EXPECT_NEAR(settings->transform().GetChild(1)->localPosition().x - before[1].x, 230, 1e-3);
    EXPECT_NEAR(settings->transform().GetChild(6)->localPosition().y - before[6].y, -575, 1e-3);
    const glm::vec3 stopped = Of("Candy Stick").localScale();
    Run(1);
    EXPECT_EQ(Of("Candy Stick").localScale(), stopped);  // the scene's own pulse stopped
}

// The hand shows the gesture: it presses on the stick where a finger takes it, carries a
// picture of it to where it stands in the pan, and moves there as winding does.
TEST_F(MakingSceneTest, TheStickHintCarriesTheStickIntoThePan) {
    ReachStickHint();
    const glm::vec3 grip = Of("Candy Stick").TransformPoint({0, 100, 0});
    EXPECT_NEAR(glm::distance(help()->helpStartPos, grip), 0, 1e-4);
    const glm::vec3 slot = Of("Stick Slot").position();
    EXPECT_NEAR(help()->helpEndPos.x, slot.x, 1e-4);
    EXPECT_GT(help()->helpEndPos.y, slot.y);
    RunUntil(Now() + 0.6);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(Find("Carried Stick"));
    EXPECT_NEAR(glm::distance(Of("Help").position(), grip), 0, 0.05f);
    // Where the hand ends, the stick winds: the hint's own path, followed by the finger.
    Press(ScreenOf("Candy Stick"));
    const glm::vec2 end = world->camera().WorldToScreenPoint(help()->helpEndPos);
    ASSERT_TRUE(MoveUntil(end, [this] { return making()->isScale(); }));
    EXPECT_FALSE(help()->isShowingHelp);
}

// Taken while it swings in, the stick still has its home where it was going; let go, it goes
// there, and the hint comes back.
TEST_F(MakingSceneTest, GrabbingTheStickWhileItSwingsInKeepsItsHome) {
    PourSugar();
    const double on = SwitchOn();
    RunUntil(on + 1.75);  // moved in, turning
    Press(ScreenOf("Candy Stick"));
    ASSERT_TRUE(stick()->isHoldingItem);
    MoveTo(Screen({-150, -300}));
    RunUntil(on + 2.5);
    MoveTo(Screen({-250, -350}));
    Release(Screen({-250, -350}));
    EXPECT_EQ(Find("Candy Stick")->rectTransform()->anchoredPosition(), glm::vec2(190, 60));
    EXPECT_NEAR(Of("Candy Stick").localEulerAngles().z, 120, 1e-3);
    EXPECT_TRUE(help()->isShowingHelp);
    Run(1);
    EXPECT_TRUE(HandShown());
}

// The stick is thin: a fingertip (about 9 mm) pressed beside it, anywhere along what shows of
// it, still takes it.
TEST_F(MakingSceneTest, AFingertipBesideTheThinStickTakesIt) {
    ReachStickHint();
    const float halfTip = 4.5f / 25.4f * float(world->camera().screen().dpi);  // pixels
    Transform& t = Of("Candy Stick");
    const glm::vec2 across =
        glm::normalize(glm::vec2(world->camera().WorldToScreenPoint(t.TransformPoint({1, 0, 0})) -
                                 world->camera().WorldToScreenPoint(t.TransformPoint({0, 0, 0}))));
    for (const float along : {100.0f, 40.0f, -40.0f}) {
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(Cat(along, " ", side));
            const glm::vec2 axis =
                world->camera().WorldToScreenPoint(t.TransformPoint({0, along, 0}));
            const glm::vec2 at = axis + across * side * halfTip;
            ASSERT_GT(at.x, 0);
            ASSERT_LT(at.x, float(kWidth));
            EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), Find("Candy Stick"));
        }
    }
}

TEST_F(MakingSceneTest, ThePlayersChoicesPickTheSixPictures) {
    struct Case {
        int flavor, stick, shape;
    };
    for (const Case c : {Case{2, 2, 2}, Case{3, 5, 4}, Case{6, 1, 1}}) {
        SCOPED_TRACE(Cat(c.flavor, c.stick, c.shape));
        NewWorld();
        GameProps::For(*world).flavorNum = c.flavor;
        GameProps::For(*world).stickNum = c.stick;
        GameProps::For(*world).shapeNum = c.shape;
        LoadMaking();
        const std::string f = std::to_string(c.flavor);
        EXPECT_EQ(SpriteOf(&Of("Bowl").Find("Bowl Rect/Sugar")->gameObject()),
                  "GameImages/Making Scene/Sugar bowl/" + f);
        EXPECT_EQ(making()->sparkleMaterial->mainTexture->path,
                  "GameImages/Making Scene/Particles/Sparkles/" + f);
        EXPECT_EQ(SpriteOf(Find("Candy Stick")),
                  Cat("GameImages/Decoration Scene/Sticks/Images/", c.stick));
        EXPECT_EQ(stick()->origionalSprite->path,
                  Cat("GameImages/Decoration Scene/Sticks/Images/", c.stick));
        EXPECT_EQ(SpriteOf(Find("Candy On Stick")),
                  Cat("GameImages/Making Scene/Cotton Candies/", c.shape, "/", f));
        EXPECT_EQ(SpriteOf(Find("Candy In Machine")),
                  "GameImages/Making Scene/Candies in Machine/" + f);
        EXPECT_EQ(SpriteOf(Find("Sugar In Machine")), "GameImages/Making Scene/Sugar bowl/" + f);
    }
}

}  // namespace
}  // namespace vz::test
