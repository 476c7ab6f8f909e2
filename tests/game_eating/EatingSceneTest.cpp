// The eating scene: the candy taken over, the hint and the particles on time, bites under the
// finger as the candy's first children, the unwrapping, the restart without a carried candy,
// the restart that gives back the decorated candy, and the end of eating with its praise, next
// button and final menu.
#include <glm/geometric.hpp>

#include "engine/ui/ParticleSystem.h"
#include "game/components/CandyRecord.h"
#include "game/components/DecorationItem.h"
#include "game/components/Help.h"
#include "game/components/PanningTools.h"
#include "game/flow/DecorationScene.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/SettingsButton.h"
#include "tests/game_eating/EatingFixture.h"

namespace vz::test {
namespace {

class EatingSceneTest : public EatingFixture {
  protected:
    // The restart dialog's answer, and the scene it loads again.
    void Restart() {
        Get<DialogsScript>("Dialogs")->RestartClicked();
        Frame();
        Frame();
        eating = Get<EatingScene>("Eat Area");
        ASSERT_NE(eating, nullptr);
        ASSERT_NE(Candy(), nullptr);
    }
};

TEST_F(EatingSceneTest, TheCarriedCandyMovesIntoTheLayerAndStopsBeingPersistent) {
    LoadEating();
    Transform* candy = Candy();
    ASSERT_EQ(candy, &carried->transform());
    EXPECT_EQ(candy->parent(), eating->eatNow->transform().parent());
    EXPECT_EQ(candy->GetSiblingIndex(), 2);
    EXPECT_EQ(candy->localPosition(), glm::vec3(0, -222, 0));
    EXPECT_FALSE(carried->persistent());
    EXPECT_NE(candy->Find("Piece 2"), nullptr);  // the decorations came along
    const glm::vec3 hand = eating->help->transform().position() - candy->position();
    EXPECT_NEAR(hand.x, -0.4f, 1e-4f);
    EXPECT_NEAR(hand.y, 1.5f, 1e-4f);
    // Leaving the scene takes the candy with it.
    ASSERT_TRUE(world->LoadSceneNow("MainMenuScene"));
    EXPECT_EQ(world->Find(ObjectName::kFinalCottonCandy), nullptr);
}

TEST_F(EatingSceneTest, ParticlesStartAtSixTenthsAndTheHandBlinksFromSevenTenths) {
    LoadEating();
    GameObject* hand = eating->help->helpHand();
    ASSERT_NE(hand, nullptr);
    bool handBefore = false, handAfter = false;
    while (Now() < 0.58) {
        handBefore |= hand->activeSelf();
        Frame();
    }
    EXPECT_FALSE(eating->finalParticles->activeSelf());
    Run(0.05);
    EXPECT_TRUE(eating->finalParticles->activeSelf());
    while (Now() < 1.5) {
        if (Now() < 0.69) handBefore |= hand->activeSelf();
        handAfter |= hand->activeSelf();
        Frame();
    }
    EXPECT_FALSE(handBefore);
    EXPECT_TRUE(handAfter);
}

TEST_F(EatingSceneTest, ATapBeforeTheHintStopsItBeforeTheHandEverBlinks) {
    LoadEating();
    Run(0.55);  // the cover has just faded
    TapAt(BodyCentre());
    GameObject* hand = eating->help->helpHand();
    bool shown = false;
    for (int i = 0; i < 300; ++i) {
        shown |= hand->activeSelf();
        Frame();
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(eating->help->isShowingHelp);
}

TEST_F(EatingSceneTest,
       TheFirstBiteUnwrapsTheCandyButKeepsItsBowAndTwoBitesAtOneSpotAreFirstChildren) {
    LoadEating();
    Run(1);
    GameObject* packet = Find("Packet");
    GameObject* bow = Find("Bow");
    ASSERT_NE(packet, nullptr);
    ASSERT_NE(bow, nullptr);  // the bow the child chose
    const glm::vec2 spot = BodyCentre() + glm::vec2(30, 20);
    TapAt(spot);
    EXPECT_FALSE(packet->activeSelf());
    ASSERT_TRUE(packet->transform().Find("Ribbon"));  // the packet's own tie goes with it
    EXPECT_TRUE(bow->activeInHierarchy());            // the bow the child chose stays
    EXPECT_TRUE(bow->transform().IsChildOf(*Candy()));
    EXPECT_FALSE(eating->eatNow->activeSelf());
    Transform* first = Candy()->GetChild(0);
    TapAt(spot);
    ASSERT_EQ(Marks().size(), 2u);
    EXPECT_NE(Candy()->GetChild(0), first);  // the later bite is drawn first
    EXPECT_EQ(Candy()->GetChild(1), first);
    EXPECT_EQ(Candy()->GetChild(Candy()->childCount() - 1)->gameObject().name(), "Bites");
    for (Transform* mark : Marks()) {
        const glm::vec2 at = world->camera().ScreenToCanvas(
            glm::vec2(world->camera().WorldToScreenPoint(mark->position())));
        EXPECT_NEAR(glm::distance(at, spot), 0, 0.5f);
    }
    EXPECT_EQ(Count("Sounds/bite"), 2);
}

TEST_F(EatingSceneTest, BitesLandUnderTheFingerWhereverTheCandyStands) {
    struct Case {
        glm::vec3 layerShift;
        float candyScale;
        float turn;
    };
    for (const Case c : {Case{{0, 0, 0}, 1, 0}, Case{{1.2f, -0.8f, 0}, 0.6f, 0},
                         Case{{-0.5f, 0.4f, 0}, 1.3f, 25}}) {
        NewWorld();
        LoadEating();
        Run(0.6);  // the black cover has faded
        Transform* layer = Candy()->parent();
        layer->SetPosition(layer->position() + c.layerShift);
        Candy()->SetLocalScale({c.candyScale, c.candyScale, 1});
        Candy()->SetLocalEulerAngles({0, 0, c.turn});
        const glm::vec2 spot = BodyCentre() + glm::vec2(-25, 35);
        TapAt(spot);
        ASSERT_EQ(Marks().size(), 1u);
        const glm::vec2 at = world->camera().ScreenToCanvas(
            glm::vec2(world->camera().WorldToScreenPoint(Marks()[0]->position())));
        EXPECT_NEAR(glm::distance(at, spot), 0, 0.5f) << c.candyScale;
    }
}

TEST_F(EatingSceneTest, WithoutACarriedCandyOneIsMadeFromTheChoices) {
    GameProps::For(*world).flavorNum = 3;
    GameProps::For(*world).shapeNum = 4;
    GameProps::For(*world).stickNum = 5;
    LoadEating(false);
    Run(0.6);  // the black cover has faded
    ASSERT_NE(Candy(), nullptr);
    auto picture = [&](const char* part) {
        return Candy()->Find(part)->gameObject().GetComponent<Image>()->sprite->path;
    };
    EXPECT_EQ(picture("Candy"), "GameImages/Making Scene/Cotton Candies/4/3");
    EXPECT_EQ(picture("Stick"), "GameImages/Decoration Scene/Sticks/Images/5");
    EXPECT_EQ(Candy()->GetSiblingIndex(), 2);
    EXPECT_EQ(Find("Bow"), nullptr);  // no bow was chosen
    TapAt(BodyCentre());
    EXPECT_EQ(Marks().size(), 1u);
    EXPECT_FALSE(Find("Packet"));
}

TEST_F(EatingSceneTest, RestartingTakesTheBittenCandyAwayAndGivesAWholeOne) {
    LoadEating();
    Run(0.6);
    TapAt(BodyCentre());
    const Ref<GameObject> bitten(carried);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(bitten.Get(), nullptr);  // gone with the scene it was taken into
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(Find("Packet"));
    int candies = 0;
    world->ForEachObject(
        [&](GameObject& g) { candies += g.name() == ObjectName::kFinalCottonCandy; }, false);
    EXPECT_EQ(candies, 1);
}

TEST_F(EatingSceneTest, RestartingGivesBackTheCandyAsTheChildDecoratedIt) {
    world->SetBuildList({"Decoration Scene", "LoadingScene"});
    ASSERT_TRUE(world->LoadSceneNow("Decoration Scene"));
    Frame();
    Get<DecorationItem>("Faces")->ApplyItem(3);
    Get<DecorationItem>("Bows")->ApplyItem(4);
    Get<DecorationItem>("Stickers")->ApplyItem(2);
    Frame();  // the sticker stands at its random spot
    PanningTools* tools = Get<DecorationItem>("Stickers")->panningTools.Get();
    tools->RotateLeftClicked();
    tools->ZoomInClicked();
    Get<DecorationItem>("Toppings")->ApplyItem(5);
    Frame();
    Get<DecorationScene>("SceneManager")->OnNextClicked();
    const std::vector<CandyPart> made = RecordCandyParts(Find("Final Cotton Candy")->transform());
    ASSERT_EQ(made.size(), 4u);  // face, bow, sticker, topping

    LoadEating(false);  // the carried one
    const Ref<GameObject> first(&Candy()->gameObject());
    Run(0.6);
    TapAt(BodyCentre());
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_FALSE(first.Get());
    const std::vector<CandyPart> again = RecordCandyParts(*Candy());
    ASSERT_EQ(again.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].name);
        EXPECT_EQ(again[i].name, made[i].name);
        EXPECT_EQ(again[i].picture, made[i].picture);
        EXPECT_NEAR(glm::distance(again[i].position, made[i].position), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(again[i].size, made[i].size), 0, 1e-3f);
        EXPECT_NEAR(again[i].turn, made[i].turn, 1e-3f);
        EXPECT_NEAR(glm::distance(again[i].scale, made[i].scale), 0, 1e-4f);
    }
    EXPECT_EQ(made[0].picture, "GameImages/Decoration Scene/Faces/Images/3");
    EXPECT_EQ(made[2].name, "2-Stickers");
    EXPECT_NE(made[2].turn, 0);
    EXPECT_GT(made[2].scale.x, 1);
    EXPECT_TRUE(Marks().empty());
    // Pieces made again are food like the rest: a press on one is a bite.
    Transform* sticker = Candy()->Find("2-Stickers");
    ASSERT_NE(sticker, nullptr);
    Run(0.6);  // the black cover has faded
    const glm::vec2 on = world->camera().ScreenToCanvas(
        glm::vec2(world->camera().WorldToScreenPoint(sticker->position())));
    TapAt(on);
    EXPECT_EQ(Marks().size(), 1u);
}

TEST_F(EatingSceneTest, TheShareEatenIsThePartOfTheBodyUnderBites) {
    LoadEating();
    Run(0.6);  // the black cover has faded
    BittenFood* bites = eating->bites();
    EXPECT_EQ(bites->EatenShare(), 0);
    TapAt(BodyCentre());
    // One bite of radius 62 (scallops aside) out of a body 0.9 of a 340 wide round.
    const float expected = (57.0f * 57.0f) / (153.0f * 153.0f);
    EXPECT_NEAR(bites->EatenShare(), expected, 0.03f);
    TapAt(BodyCentre());  // the same spot again takes nothing more
    EXPECT_NEAR(bites->EatenShare(), expected, 0.03f);
    TapAt(BodyCentre() + glm::vec2(250, 0));  // beside the candy: nothing of it
    EXPECT_NEAR(bites->EatenShare(), expected, 0.03f);
}

TEST_F(EatingSceneTest, EatingMostOfTheCandyBringsPraiseTheNextButtonAndTheFinalMenu) {
    LoadEating();
    Run(0.7);
    SettingsButton* settings = eating->settingsButton.Get();
    const glm::vec2 centre = BodyCentre();
    int taps = 0;
    for (float y = -120; y <= 120 && !eating->isEaten(); y += 80) {
        for (float x = -120; x <= 120 && !eating->isEaten(); x += 80) {
            EXPECT_FALSE(settings->nextButton->activeSelf());
            TapAt(centre + glm::vec2(x, y));
            ++taps;
        }
    }
    ASSERT_TRUE(eating->isEaten());
    EXPECT_GE(eating->bites()->EatenShare(), 0.9f);
    EXPECT_GT(taps, 6);  // a few bites are not the whole candy
    EXPECT_FALSE(eating->finalMenu->activeSelf());
    Run(0.6);
    EXPECT_TRUE(settings->nextButton->activeSelf());
    EXPECT_EQ(settings->nextScene, "Selection Scene");
    EXPECT_TRUE(eating->finalMenu->activeSelf());
    EXPECT_EQ(Count("Sounds/applause"), 1);
    int voiceOvers = 0;
    for (const auto& s : sounds) voiceOvers += s.what.starts_with("Sounds/Voice overs/");
    EXPECT_EQ(voiceOvers, 1);
    // Nothing is left: the pictures are gone with their crumbs, and a tap bites no more.
    for (const Ref<Image>& part : eating->bites()->EatenParts())
        EXPECT_FALSE(part.Get()->gameObject().activeSelf()) << part.Get()->gameObject().name();
    EXPECT_TRUE(Candy()->Find("Stick")->gameObject().activeSelf());
    const size_t marks = Marks().size();
    const int biteSounds = Count("Sounds/bite");
    TapAt(centre);
    Run(1);
    EXPECT_EQ(Marks().size(), marks);
    EXPECT_EQ(Count("Sounds/bite"), biteSounds);
    EXPECT_EQ(Count("Sounds/applause"), 1);
}

}  // namespace
}  // namespace vz::test
