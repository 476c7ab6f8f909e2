// The selection scenes: shelves sliding in from alternating sides with their sounds, and a
// tap on a choice stored at once and routed on through the loading scene.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectionScene.h"
#include "game/shell/DialogsScript.h"
#include "game/shell/Sfx.h"
#include "game/state/ResourcePaths.h"
#include "tests/game_flow/FlowTest.h"

namespace vz::test {
namespace {

class SelectionTest : public FlowTest {
  protected:
    // A selection scene made in code: `shelves` shelves of `perShelf` choices, laid out at
    // x = 0, 10, 20...
    SelectionScene* Build(int shelves, int perShelf, bool showAd = false) {
        GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        GameObject* sfxObject = world->CreateObject("Sfx");
        sfxObject->AddComponent<AudioSource>();
        auto* sfx = sfxObject->AddComponent<Sfx>();
        sfx->buttonSound = world->resources().Load<AudioClip>("Sounds/click");
        auto* selection = world->CreateObject("Selection")->AddComponent<SelectionScene>();
        selection->sfx = sfx;
        selection->showAd = showAd;
        selection->itemInSound = world->resources().Load<AudioClip>("Sounds/slidein");
        selection->nextScene = "Stick Selection Scene";
        for (int i = 0; i < shelves; ++i) {
            GameObject* shelf = world->CreateObject(Cat("Shelf ", i), &canvas->transform(), true);
            shelf->rectTransform()->SetAnchoredPosition({0, 200.0f - 200 * i});
            for (int j = 0; j < perShelf; ++j) {
                GameObject* item =
                    world->CreateObject(Cat("Item ", i, " ", j), &shelf->transform(), true);
                item->rectTransform()->SetAnchoredPosition({10.0f * j, 50});
            }
            selection->shelves.push_back(shelf->rectTransform());
        }
        return selection;
    }
    RectTransform* Item(int shelf, int child) {
        return Find(Cat("Item ", shelf, " ", child))->rectTransform();
    }
};

TEST_F(SelectionTest, ShelvesSlideInFromAlternatingSidesWithTheirSounds) {
    for (int soundOff : {0, 1}) {
        SCOPED_TRACE(soundOff);
        NewRun();
        world->settings().SetInt("Sfx", soundOff);
        Build(3, 4);
        Frame();  // Start
        const double start = world->time().time;
        // Parked wholly beyond the window's edge: right, left, right; each next one further out.
        const float edge = world->camera().CanvasSize().x / 2;
        const float side[3] = {1, -1, 1};
        float from[3][4] = {};
        double began[3][4] = {};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                from[i][j] = Item(i, j)->anchoredPosition().x;
                EXPECT_GT(side[i] * from[i][j] - Item(i, j)->size().x / 2, edge) << i << " " << j;
                if (j > 0) EXPECT_GT(side[i] * (from[i][j] - from[i][j - 1]), 0) << i << " " << j;
                EXPECT_FLOAT_EQ(Item(i, j)->anchoredPosition().y, 50);
            }
        }
        while (world->time().time < start + 3) {
            Frame();
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 4; ++j) {
                    if (began[i][j] == 0 && Item(i, j)->anchoredPosition().x != from[i][j]) {
                        began[i][j] = world->time().time - start;
                    }
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                const double due = 0.5 + 0.25 * i + 0.15 * j;
                EXPECT_GT(began[i][j], due - 1e-6) << i << " " << j;
                EXPECT_LE(began[i][j], due + 1.0 / 60 + 1e-6) << i << " " << j;
                EXPECT_FLOAT_EQ(Item(i, j)->anchoredPosition().x,
                                10.0f * j);  // back where laid out
            }
        }
        const auto times = SoundTimes("Sounds/slidein");
        if (soundOff) {
            EXPECT_TRUE(times.empty());
        } else {
            ASSERT_EQ(times.size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(times[i] - start, 0.75 + 0.25 * i, 1.0 / 60 + 1e-6);
        }
    }
}

// A window widened (a desktop window maximised) while the choices wait: they wait beyond the
// new edge, and still arrive where they were laid out.
TEST_F(SelectionTest, ChoicesWaitingAsTheWindowWidensStayOutOfView) {
    Build(2, 2);
    Frame();  // Start
    world->camera().SetScreen({2560, 1080, 160});
    Frame();
    const float edge = world->camera().CanvasSize().x / 2;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float side = i == 0 ? 1.0f : -1.0f;
            EXPECT_GT(side * Item(i, j)->anchoredPosition().x - Item(i, j)->size().x / 2, edge)
                << i << " " << j;
        }
    }
    Run(3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) EXPECT_FLOAT_EQ(Item(i, j)->anchoredPosition().x, 10.0f * j);
    }
}

TEST_F(SelectionTest, NoShelvesNoSoundsAndTheInterstitialAskIsHarmless) {
    Load("MainMenuScene");  // the persistent ads manager
    sounds.clear();
    Build(0, 0, /*showAd=*/true);
    Run(2);
    EXPECT_TRUE(sounds.empty());
}

// Every choice button of every selection scene: the number it stores is the one its name and
// its picture show, in its own scene's field only.
TEST_F(SelectionTest, EveryChoiceStoresItsOwnNumberAndRoutesOn) {
    struct Scene {
        const char* scene;
        const char* kind;  // the buttons are "<kind> 1", "<kind> 2"...
        int choices;
        int GameProps::* field;
        const char* next;
    };
    for (const Scene& c :
         {Scene{"Flavor Selection Scene", "Flavor", 6, &GameProps::flavorNum,
                "Stick Selection Scene"},
          Scene{"Stick Selection Scene", "Stick", 6, &GameProps::stickNum, "Shape Selection Scene"},
          Scene{"Shape Selection Scene", "Shape", 4, &GameProps::shapeNum, "Making Scene"}}) {
        for (int number = 1; number <= c.choices; ++number) {
            const std::string button = Cat(c.kind, " ", number);
            SCOPED_TRACE(button);
            NewRun();
            Load(c.scene);
            Run(2.5);  // settled
            // A shape choice is composed of the chosen candy and stick; the others show their
            // number's picture.
            const Transform* candy = Find(button)->transform().Find("Candy");
            const auto* picture =
                candy ? candy->gameObject().GetComponent<Image>() : Get<Image>(button);
            ASSERT_TRUE(picture && picture->sprite);
            const std::string& path = picture->sprite->path;
            if (candy) {
                EXPECT_EQ(path,
                          ResourcePath::CottonCandy(number, GameProps::For(*world).flavorNum));
            } else {
                EXPECT_EQ(path.substr(path.rfind('/') + 1), std::to_string(number));
            }
            GameProps& props = GameProps::For(*world);
            const auto fields = {&GameProps::flavorNum, &GameProps::stickNum, &GameProps::shapeNum};
            for (int GameProps::* f : fields) props.*f = 0;  // so a 2 stored anywhere shows
            Tap(button.c_str());
            for (int GameProps::* f : fields) EXPECT_EQ(props.*f, f == c.field ? number : 0);
            EXPECT_EQ(Constants::For(*world).nextScene, c.next);
            EXPECT_EQ(world->activeScene().name, "LoadingScene");
            EXPECT_EQ(Count("Sounds/click"), 1);
        }
        // A scene with a choice more than listed here would go untested.
        NewRun();
        Load(c.scene);
        EXPECT_EQ(Find(Cat(c.kind, " ", c.choices + 1)), nullptr);
    }
}

TEST_F(SelectionTest, TheNextWorldStartsAFreshRun) {
    Load("Flavor Selection Scene");
    Run(2.5);
    Tap("Flavor 3");
    Constants::For(*world).showAdOnLoad = true;
    ASSERT_EQ(GameProps::For(*world).flavorNum, 3);
    NewRun();
    EXPECT_EQ(GameProps::For(*world).flavorNum, 2);
    EXPECT_EQ(Constants::For(*world).nextScene, "");
    EXPECT_FALSE(Constants::For(*world).showAdOnLoad);
}

TEST_F(SelectionTest, ATapWhileTheShelvesMoveIsTakenAtOnce) {
    Load("Flavor Selection Scene");
    Run(0.6);  // the first shelf's choices are on their way
    ASSERT_TRUE(Tween::IsTweening(*Find("Flavor 1")));
    Tap("Flavor 1");
    EXPECT_EQ(GameProps::For(*world).flavorNum, 1);
    EXPECT_EQ(world->activeScene().name, "LoadingScene");
    EXPECT_EQ(Constants::For(*world).nextScene, "Stick Selection Scene");
}

TEST_F(SelectionTest, BackKeyOffersHomeAndHomeGoesStraightToTheMainMenu) {
    Load("Flavor Selection Scene");
    BackKey();
    ASSERT_NE(Find("Home Dialog"), nullptr);
    Tap("Yes");
    EXPECT_EQ(scenes.back().what, "MainMenuScene");
}

TEST_F(SelectionTest, EveryShelfHasAHomeButtonThatAsksAsTheBackKeyDoes) {
    for (const char* scene :
         {"Flavor Selection Scene", "Stick Selection Scene", "Shape Selection Scene"}) {
        SCOPED_TRACE(scene);
        NewRun();
        Load(scene);
        Run(1);  // the shelves are in
        // Seen in the top left corner, and taken by nothing in front of it.
        glm::vec2 at{0};
        ASSERT_TRUE(EventSystem::For(*world).Resolve({{}, "Home Button"}, at));
        EXPECT_LT(at.x, 0.25f * world->camera().screen().width);
        EXPECT_GT(at.y, 0.8f * world->camera().screen().height);
        EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), Find("Home Button"));
        const int clicks = Count("Sounds/click");
        Tap("Home Button");
        ASSERT_NE(Find("Home Dialog"), nullptr);
        EXPECT_EQ(Count("Sounds/click"), clicks + 1);
        Tap("Yes");
        EXPECT_EQ(scenes.back().what, "MainMenuScene");
    }
}

// Each shape is shown as the candy will be: the chosen flavour on the chosen stick, from the
// making scene's own pictures; the choice itself stays what the finger taps.
TEST_F(SelectionTest, TheShapeChoicesShowTheChosenFlavourOnTheChosenStick) {
    for (const auto [flavor, stick] : {std::pair{4, 5}, std::pair{1, 6}}) {
        SCOPED_TRACE(Cat(flavor, " ", stick));
        NewRun();
        GameProps::For(*world).flavorNum = flavor;
        GameProps::For(*world).stickNum = stick;
        Load("Shape Selection Scene");
        for (int shape = 1; shape <= 4; ++shape) {
            const Transform& choice = Find(Cat("Shape ", shape))->transform();
            auto picture = [&](const char* part) -> std::string {
                const Transform* t = choice.Find(part);
                const auto* image = t ? t->gameObject().GetComponent<Image>() : nullptr;
                return image && image->sprite ? image->sprite->path : "";
            };
            EXPECT_EQ(picture("Candy"), ResourcePath::CottonCandy(shape, flavor)) << shape;
            EXPECT_EQ(picture("Stick"), ResourcePath::Stick(stick)) << shape;
        }
        Run(2.5);
        Tap("Shape 3");
        EXPECT_EQ(GameProps::For(*world).shapeNum, 3);
    }
}

}  // namespace
}  // namespace vz::test
