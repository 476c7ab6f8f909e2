// After the candy: the final menu's buttons and its photo, the dressing scene's bounces and
// filing (in view until the scene goes, and gone with it), and a new round that starts at the
// flavour choice under its own names.
#include "engine/tween/Tween.h"
#include "game/flow/DressingScene.h"
#include "game/flow/SelectionScene.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/FinalMenu.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/SettingsButton.h"
#include "tests/game_eating/EatingFixture.h"

namespace vz::test {
namespace {

class RoundTest : public EatingFixture {
  protected:
    bool Drew(const std::string& part) const {
        for (const auto& q : screen.Quads()) {
            if (screen.PictureOf(q.texture).find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(RoundTest, TheCameraPhotoLeavesOutTheFinalMenuAndTheSettingsButtonUntilClosed) {
    LoadEating();
    Run(0.7);
    eating->finalMenu->SetActive(true);
    FinalMenu* menu = eating->finalMenu->GetComponent<FinalMenu>();
    ScreenShotScript* shot = eating->settingsButton->screenShot.Get();
    Frame();
    ASSERT_TRUE(Drew("Buttons/Rate"));
    Tap("Camera");  // the final menu's: the settings menu's own is folded away
    screen.ClearCalls();
    Frame();
    ASSERT_NE(shot->lastShot, nullptr);
    EXPECT_FALSE(menu->menu->activeSelf());
    EXPECT_FALSE(eating->settingsButton->gameObject().activeSelf());
    Run(0.2);
    shot->CrossClicked();
    Frame();
    EXPECT_TRUE(menu->menu->activeSelf());
    EXPECT_TRUE(eating->settingsButton->gameObject().activeSelf());
    screen.ClearCalls();
    Frame();
    EXPECT_TRUE(Drew("Buttons/Rate"));
    EXPECT_TRUE(Drew("Settings/Normal"));
}

TEST_F(RoundTest, TheFinalMenuButtonsDoWhatTheSettingsMenuDoes) {
    LoadEating();
    Run(0.7);
    eating->finalMenu->SetActive(true);
    Frame();
    Tap("Home");
    Run(0.5);
    EXPECT_TRUE(Find("Home Dialog"));
    Get<DialogsScript>("Dialogs")->NoClicked();
    Run(0.5);
    Tap("Like");
    AnswerGate();
    EXPECT_EQ(Links::Opened().size(), 1u);
}

TEST_F(RoundTest, FiveDressingItemsBounceInATenthApartAndTheLastSettlesAtNineTenths) {
    world->SetBuildList({"Dressing Scene", "LoadingScene", "SelectionScene"});
    ASSERT_TRUE(world->LoadSceneNow("Dressing Scene"));
    Frame();
    DressingScene* dressing = Get<DressingScene>("SceneManager");
    ASSERT_NE(dressing, nullptr);
    EXPECT_TRUE(dressing->settingsButton->nextButton->activeSelf());
    EXPECT_EQ(dressing->settingsButton->nextScene, "SelectionScene");
    Tween::KillAll();  // the scene's own start, to time the bounces from here
    Transform* items = dressing->items.Get();
    ASSERT_EQ(items->childCount(), 5);
    const double start = Now();
    dressing->AnimateItems();
    std::vector<double> began(5, -1), settled(5, -1);
    while (Now() - start < 1.2) {
        Frame();
        for (int i = 0; i < 5; ++i) {
            const float s = items->GetChild(i)->localScale().x;
            if (began[i] < 0 && s < 0.99f) began[i] = Now() - start;
            if (began[i] >= 0 && settled[i] < 0 && s == 1.0f) settled[i] = Now() - start;
        }
    }
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(began[i], 0.1 * i, 1.5 / 60) << i;
    EXPECT_NEAR(settled[4], 0.9, 1.5 / 60);
}

TEST_F(RoundTest, TheNextPressFilesTheFoodUnderDoneItemsAndWithoutThemLeavesItAlone) {
    world->SetBuildList({"Dressing Scene", "LoadingScene", "SelectionScene"});
    ASSERT_TRUE(world->LoadSceneNow("Dressing Scene"));
    Frame();
    DressingScene* dressing = Get<DressingScene>("SceneManager");
    GameObject* food = dressing->food.Get();
    GameObject* done = Find(ObjectName::kDoneItems);
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->persistent());  // the scene's own

    world->DestroyImmediate(*done);
    Transform* home = food->transform().parent();
    dressing->OnNextClick();
    EXPECT_EQ(food->transform().parent(), home);
    EXPECT_EQ(food->name(), "Cotton Candy");

    GameObject* shelf = world->CreateObject(ObjectName::kDoneItems);
    const glm::vec3 placed = food->transform().position();
    dressing->foodName = "Candy 1";
    dressing->OnNextClick();
    EXPECT_EQ(food->transform().parent(), &shelf->transform());
    EXPECT_EQ(food->name(), "Candy 1");
    EXPECT_EQ(food->transform().position(), placed);
}

// The food filed at the next press stays drawn where it stood for the frame the scene has left,
// and goes with the scene: round after round, the new round holds what a fresh flavour choice
// holds.
TEST_F(RoundTest, TheFiledFoodStaysInViewAndGoesWithItsSceneRoundAfterRound) {
    ASSERT_TRUE(world->LoadSceneNow("Flavor Selection Scene"));
    Run(1);
    const size_t fresh = world->objectCount();

    NewWorld();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(world->LoadSceneNow("Dressing Scene"));
        Run(1);
        DressingScene* dressing = Get<DressingScene>("SceneManager");
        GameObject* food = dressing->food.Get();
        const glm::vec3 placed = food->transform().position();
        // What the next press runs first; the press itself leaves the scene in its own frame.
        dressing->OnNextClick();
        GameObject* done = Find(ObjectName::kDoneItems);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(food->transform().parent(), &done->transform());
        EXPECT_EQ(food->transform().position(), placed);
        screen.ClearCalls();
        Frame();
        EXPECT_TRUE(Drew("Sticks/Images"));
        EXPECT_TRUE(Drew("Cotton Candies"));
        Tap("Next Button");
        Run(4.5);
        EXPECT_EQ(world->activeScene().name, "SelectionScene");
        Run(1);
        EXPECT_EQ(Find(ObjectName::kDoneItems), nullptr);
        EXPECT_EQ(world->objectCount(), fresh);
    }
}

TEST_F(RoundTest, AfterTheEatenCandyTheNewRoundHoldsWhatAFreshFlavourChoiceHolds) {
    ASSERT_TRUE(world->LoadSceneNow("Flavor Selection Scene"));
    Run(1);
    const size_t fresh = world->objectCount();

    NewWorld();
    carried = CarryCandy();
    ASSERT_TRUE(world->LoadSceneNow("Eating Scene"));
    Run(0.7);
    eating = Get<EatingScene>("Eat Area");
    for (float x = -150; x <= 150; x += 60) {
        for (float y = -150; y <= 150; y += 60) TapAt(BodyCentre() + glm::vec2(x, y));
    }
    Run(1);
    ASSERT_TRUE(eating->isEaten());
    Tap("Next Button");
    Run(4.5);
    EXPECT_EQ(SceneNames().back(), "Selection Scene");
    Run(1);
    EXPECT_EQ(Find(ObjectName::kFinalCottonCandy), nullptr);
    EXPECT_EQ(world->objectCount(), fresh);
}

TEST_F(RoundTest, TheNextRoundPlaysTheFlavourChoiceUnderBothNewRoundNames) {
    for (const char* name : {"Selection Scene", "SelectionScene"}) {
        NewWorld();  // the build list of the game's own content
        GameProps::For(*world).flavorNum = 5;
        ASSERT_TRUE(world->LoadSceneNow(name)) << name;
        Frame();
        EXPECT_EQ(world->activeScene().name, name);
        ASSERT_NE(Find("Flavor 1"), nullptr) << name;
        EXPECT_EQ(GameProps::For(*world).flavorNum, 5);  // the last choice stays until changed
    }
}

}  // namespace
}  // namespace vz::test
