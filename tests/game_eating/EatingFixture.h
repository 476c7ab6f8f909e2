// Headless worlds for the eating and dressing tests: the making fixture's screen and sounds,
// the eating scene loaded with a carried candy made as the decoration scene leaves it (or
// without one, as after a restart), and taps at canvas points.
#pragma once

#include "engine/core/Camera.h"
#include "game/components/BiteMark.h"
#include "game/components/BittenFood.h"
#include "game/flow/EatingScene.h"
#include "game/state/Names.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {

class EatingFixture : public MakingFixture {
  protected:
    // The decorated candy as it is carried over: the candy template, two pieces on it and its
    // bow showing, at the top of the tree, renamed and persistent.
    GameObject* CarryCandy() {
        GameObject* canvas = MakeCanvas();
        GameObject* candy = world->Instantiate("Prefabs/Cotton Candy", &canvas->transform());
        EXPECT_NE(candy, nullptr);
        for (const char* piece : {"Piece 1", "Piece 2"}) {
            GameObject* g = AddRect(piece, candy, {60, 40}, {90, 90});
            g->AddComponent<Image>()->sprite =
                world->resources().Load<Sprite>("GameImages/Decoration Scene/Stickers/Images/1");
        }
        candy->transform().Find("Bow")->gameObject().SetActive(true);
        candy->transform().SetParent(nullptr, true);
        candy->SetName(ObjectName::kFinalCottonCandy);
        candy->SetPersistent(true);
        world->DestroyImmediate(*canvas);
        return candy;
    }
    // The eating scene, loaded now, its first frame run.
    void LoadEating(bool carry = true) {
        if (carry) carried = CarryCandy();
        world->SetBuildList({"Eating Scene", "LoadingScene", "MainMenuScene", "Selection Scene"});
        world->SetSceneFile("Selection Scene", "Flavor Selection Scene");
        ASSERT_TRUE(world->LoadSceneNow("Eating Scene"));
        Frame();
        eating = Get<EatingScene>("Eat Area");
        ASSERT_NE(eating, nullptr);
    }
    // A press and release at a canvas point (origin at the centre, y up).
    void TapAt(glm::vec2 canvas) {
        Press(Screen(canvas));
        Release(Screen(canvas));
    }
    Transform* Candy() const { return eating->candyRoot.Get(); }
    // The candy's bite marks, first child first.
    std::vector<Transform*> Marks() const {
        std::vector<Transform*> out;
        for (BiteMark* m : eating->bites()->Marks()) out.push_back(&m->transform());
        return out;
    }
    // Where the candy's body is centred, in canvas units.
    glm::vec2 BodyCentre() const {
        const Transform* body = Candy()->Find("Candy");
        return world->camera().ScreenToCanvas(
            glm::vec2(world->camera().WorldToScreenPoint(body->position())));
    }

    GameObject* carried = nullptr;
    EatingScene* eating = nullptr;
};

}  // namespace vz::test
