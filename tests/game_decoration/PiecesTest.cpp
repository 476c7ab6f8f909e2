// Placed pieces and the tool bar in the decoration scene: the start spot, taps and drags on a
// piece, the tool bar's steps and limits, delete and undo together, a piece let go out of
// reach or beyond the edge of a window made narrow, and the candy carried on at the next press,
// with the photo that leaves the bars out.
#include "engine/ui/EventSystem.h"
#include "game/components/DecorationSubItem.h"
#include "game/flow/DecorationScene.h"
#include "game/shell/ScreenShotScript.h"
#include "tests/game_decoration/DecorationFixture.h"

namespace vz::test {
namespace {

class PiecesTest : public DecorationFixture {
  protected:
    // A sticker placed and started (at its random spot); the tool bar shows it selected.
    GameObject* Sticker(int num = 2) { return Apply(Category("Stickers"), num); }
    glm::vec2 At(const GameObject* piece) const {
        return piece->rectTransform()->anchoredPosition();
    }
    glm::vec2 OnScreen(const GameObject* piece) const {
        return glm::vec2(world->camera().WorldToScreenPoint(piece->transform().position()));
    }
    bool ToolsShown() const { return Tools()->IsShown(); }
};

TEST_F(PiecesTest, PiecesStartAtIndependentRandomSpotsInsideTheirArea) {
    GameObject* a = Sticker(2);
    GameObject* b = Sticker(3);
    const auto* sub = a->GetComponent<DecorationSubItem>();
    for (const GameObject* piece : {a, b}) {
        const glm::vec2 p = At(piece);
        EXPECT_GE(p.x, sub->minPos.x);
        EXPECT_LE(p.x, sub->maxPos.x);
        EXPECT_GE(p.y, sub->minPos.y);
        EXPECT_LE(p.y, sub->maxPos.y);
    }
    EXPECT_NE(At(a), At(b));
    EXPECT_EQ(a->transform().parent(), &Candy());
    EXPECT_EQ(b->GetComponent<DecorationSubItem>()->panningTools.Get(), Tools());
}

TEST_F(PiecesTest, TheToolBarTurnsAndZoomsInFixedStepsWithinItsLimits) {
    GameObject* piece = Sticker();
    ASSERT_EQ(Tools()->selectedItem.Get(), &piece->transform());
    struct Case {
        void (PanningTools::*press)();
        int times;
        float lastChange;  // the x scale after the last press that changed it
        int changing;      // how many presses changed it
    };
    for (const Case& c : {Case{&PanningTools::ZoomInClicked, 6, 1.25f, 5},
                          Case{&PanningTools::ZoomOutClicked, 5, 0.8f, 4}}) {
        piece->transform().SetLocalScale({1, 1, 1});
        float before = 1;
        int changed = 0;
        for (int i = 0; i < c.times; ++i) {
            (Tools()->*c.press)();
            const glm::vec3 s = piece->transform().localScale();
            EXPECT_EQ(s.x, s.y) << "x and y move together";
            if (s.x != before) ++changed;
            before = s.x;
        }
        EXPECT_EQ(changed, c.changing);
        EXPECT_NEAR(before, c.lastChange, 1e-5);
    }
    piece->transform().SetLocalEulerAngles({0, 0, 0});
    for (int i = 0; i < 72; ++i) Tools()->RotateLeftClicked();
    EXPECT_NEAR(piece->transform().localEulerAngles().z, 360, 1e-3);
    Tools()->RotateRightClicked();
    EXPECT_NEAR(piece->transform().localEulerAngles().z, 355, 1e-3);
    Frame();
    EXPECT_GE(Count("Sounds/click"), 6 + 5 + 73);
    // Turned and zoomed, the piece still takes the finger.
    EXPECT_EQ(EventSystem::For(*world).HandlerAt(OnScreen(piece)), piece);
}

TEST_F(PiecesTest, DeleteTakesTheSelectedPieceAndALaterUndoChangesNothingMore) {
    GameObject* first = Sticker(2);
    const Ref<GameObject> second = Sticker(3);
    Tools()->DeleteClicked();
    Frame();
    EXPECT_FALSE(second.Get());
    EXPECT_FALSE(Tools()->selectedItem);
    EXPECT_FALSE(ToolsShown());
    // Nothing selected: the buttons click and change nothing.
    const glm::vec3 scale = first->transform().localScale();
    Tools()->ZoomInClicked();
    Tools()->RotateLeftClicked();
    EXPECT_EQ(first->transform().localScale(), scale);
    Apply(Category("Stickers"), 1);  // takes back the deleted one: nothing visible changes
    EXPECT_EQ(Pieces(), std::vector<std::string>{"2-Stickers"});
    Apply(Category("Stickers"), 1);
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(PiecesTest, ATapTogglesTheToolBarAndADragShowsItOnlyWhileTheFingerMoves) {
    GameObject* a = Sticker(2);
    GameObject* b = Sticker(3);
    a->rectTransform()->SetAnchoredPosition({-70, 0});  // apart, so each takes its own taps
    b->rectTransform()->SetAnchoredPosition({70, 60});
    ASSERT_TRUE(ToolsShown());
    Tools()->selectedItem = &a->transform();
    // A tap on b selects it and flips the bar; each tap after flips it again.
    for (const bool shown : {false, true, false}) {
        Press(OnScreen(b));
        Release(OnScreen(b));
        EXPECT_EQ(Tools()->selectedItem.Get(), &b->transform());
        EXPECT_EQ(ToolsShown(), shown);
    }
    // A drag of a: selected, the bar shows while it moves and goes at release.
    Tools()->Show(false);
    const glm::vec2 from = OnScreen(a), to = from + glm::vec2(40, 30);
    Drag(from, to, 8, false);
    EXPECT_EQ(Tools()->selectedItem.Get(), &a->transform());
    EXPECT_TRUE(ToolsShown());
    EXPECT_NEAR(glm::distance(OnScreen(a), to), 0, 0.5f) << "it keeps its offset to the finger";
    Release(to);
    EXPECT_FALSE(ToolsShown());
    EXPECT_FALSE(a->GetComponent<DecorationSubItem>()->didDrag());
    // A piece kept out of the tool bar hides it and leaves the selection.
    b->GetComponent<DecorationSubItem>()->allowToolsBar = false;
    Tools()->Show(true);
    Press(OnScreen(b));
    Release(OnScreen(b));
    EXPECT_FALSE(ToolsShown());
    EXPECT_EQ(Tools()->selectedItem.Get(), &a->transform());
}

TEST_F(PiecesTest, APieceLetGoOutOfReachComesBackWhereItCanBeTouched) {
    struct Case {
        const char* where;
        glm::vec2 to;  // canvas units
        bool moves;
    };
    for (const Case& c :
         {Case{"off the left edge", {-600, 100}, true}, Case{"off the top", {0, 700}, true},
          Case{"under the sub-item bar", {0, -470}, true},
          Case{"under the categories", {-300, 60}, true}, Case{"on the candy", {40, 200}, false}}) {
        SCOPED_TRACE(c.where);
        GameObject* piece = Sticker(4);
        Drag(OnScreen(piece), Screen(c.to), 10);
        const glm::vec2 at = OnScreen(piece);
        if (!c.moves) {
            EXPECT_NEAR(glm::distance(at, Screen(c.to)), 0, 0.5f);
            continue;
        }
        EXPECT_GT(glm::distance(at, Screen(c.to)), 1.0f);
        EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), piece) << "the finger finds it";
    }
}

// A piece placed near a side of a wide window is not left beyond the edge of the window made
// narrow (a tablet turned): it comes back where the finger can take it again.
TEST_F(PiecesTest, APieceNearASideComesBackWhenTheWindowNarrows) {
    world->camera().SetScreen({2560, 1080, 160});
    Frame();
    GameObject* piece = Sticker(4);
    GameObject* kept = Sticker(3);  // on the candy: stays where it is
    Drag(OnScreen(piece), Screen({-1000, 100}), 10);
    Drag(OnScreen(kept), Screen({40, 200}), 10);
    const glm::vec2 keptAt = At(kept);
    ASSERT_NEAR(glm::distance(OnScreen(piece), Screen({-1000, 100})), 0, 0.5f);
    world->camera().SetScreen({540, 960, 160});
    Frame();
    const glm::vec2 at = OnScreen(piece);
    EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << at.x << "," << at.y;
    EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), piece) << "the finger finds it";
    EXPECT_EQ(At(kept), keptAt);
}

TEST_F(PiecesTest, TheNextPressCarriesTheCandyWithItsPiecesIntoTheNextScene) {
    Apply(Category("Faces"), 3);
    Sticker(2);
    Apply(Category("Toppings"), 5);
    Tap("Next Button");
    GameObject* candy = Find("Final Cotton Candy");
    ASSERT_TRUE(candy);
    EXPECT_TRUE(candy->persistent());
    EXPECT_FALSE(candy->transform().parent());
    EXPECT_TRUE(
        Log::Contains("decoration: \"Final Cotton Candy\" (persistent) carries Stick, "
                      "Candy, Face, 2-Stickers, 5-Toppings"));
    Run(0.2);
    ASSERT_EQ(world->activeScene().name, "LoadingScene");
    candy = Find("Final Cotton Candy");
    ASSERT_TRUE(candy);
    for (const char* part : {"Stick", "Candy", "Face", "Bow", "2-Stickers", "5-Toppings"})
        EXPECT_TRUE(candy->transform().Find(part)) << part;
}

TEST_F(PiecesTest, ThePhotoLeavesTheBarsAndToolsOut) {
    Sticker(2);
    auto* shot = Get<ScreenShotScript>("Screenshot Panel");
    ASSERT_EQ(shot->hiddenInPicture.size(), 4u);
    std::vector<Ref<GameObject>> chrome = shot->hiddenInPicture;
    ASSERT_TRUE(chrome[2].Get()->activeSelf()) << "the tool bar shows the new sticker";
    chrome[3].Get()->SetActive(false);  // the hand is between blinks: it stays hidden after
    shot->ScreenshotButtonClicked();
    screen.ClearCalls();
    Frame();  // the frame that is read
    for (const auto& call : screen.calls()) {
        const std::string picture = screen.PictureOf(call.texture);
        EXPECT_EQ(picture.find("Categories"), std::string::npos) << picture;
        EXPECT_EQ(picture.find("Sub Item Bar"), std::string::npos) << picture;
        EXPECT_EQ(picture.find("Tools"), std::string::npos) << picture;
    }
    Frame();
    EXPECT_TRUE(chrome[0].Get()->activeSelf());
    EXPECT_TRUE(chrome[1].Get()->activeSelf());
    EXPECT_TRUE(chrome[2].Get()->activeSelf());
    EXPECT_FALSE(chrome[3].Get()->activeSelf());
}

}  // namespace
}  // namespace vz::test
