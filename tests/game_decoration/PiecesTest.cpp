// Placed pieces and the tool bar in the decoration scene: the start spot, taps and drags on a
// piece, the tool bar's steps and limits, delete and undo together, a piece let go out of
// reach, beyond the edge of a window made narrow or grown past an edge by the tool bar, and the
// candy carried on at the next press, with the photo that leaves the bars out.
#include "engine/ui/EventSystem.h"
#include "game/components/DecorationSubItem.h"
#include "game/flow/DecorationScene.h"
#include "game/shell/ScreenShotScript.h"
#include "game/state/DecoratedCandy.h"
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
    struct Box {
        glm::vec2 lo, hi;
        bool Overlaps(const Box& o) const {
            return hi.x > o.lo.x && lo.x < o.hi.x && hi.y > o.lo.y && lo.y < o.hi.y;
        }
    };
    // A rect's box on the screen, as it lies.
    Box ScreenBox(const RectTransform& rect) const {
        const LocalRect r = rect.rect();
        Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec2 c :
             {r.min, r.max(), glm::vec2(r.min.x, r.max().y), glm::vec2(r.max().x, r.min.y)}) {
            const glm::vec2 p(world->camera().WorldToScreenPoint(rect.TransformPoint({c, 0})));
            box.lo = glm::min(box.lo, p);
            box.hi = glm::max(box.hi, p);
        }
        return box;
    }
    // Sticker thumbnails in the bar, from its start.
    void ShowStickers() {
        Category("Stickers")->ShowSubItems();
        Frame();
    }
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
    // Steps of a tenth, from 1 up to 1.6 and down to 0.6: a child sees each one.
    for (const Case& c : {Case{&PanningTools::ZoomInClicked, 8, 1.6f, 6},
                          Case{&PanningTools::ZoomOutClicked, 6, 0.6f, 4}}) {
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
    for (int i = 0; i < 24; ++i) Tools()->RotateLeftClicked();
    EXPECT_NEAR(piece->transform().localEulerAngles().z, 360, 1e-3);
    Tools()->RotateRightClicked();
    EXPECT_NEAR(piece->transform().localEulerAngles().z, 345, 1e-3);
    Frame();
    EXPECT_GE(Count("Sounds/click"), 8 + 6 + 25);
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
    const RectTransform* toolBar = Tools()->rectTransform();
    for (const Case& c :
         {Case{"off the left edge", {-600, 100}, true}, Case{"off the top", {0, 700}, true},
          Case{"half off the right edge", {270, 420}, true},
          Case{"under the sub-item bar", {0, -470}, true},
          Case{"under the categories", {-300, 60}, true},
          Case{"under the tool bar", {200, 100}, true},
          Case{"half under the tool bar", {110, -80}, true},
          Case{"on the candy", {40, 200}, false}}) {
        SCOPED_TRACE(c.where);
        GameObject* piece = Sticker(4);
        Drag(OnScreen(piece), Screen(c.to), 10);
        const glm::vec2 at = OnScreen(piece);
        if (!c.moves) {
            EXPECT_NEAR(glm::distance(at, Screen(c.to)), 0, 0.5f);
            continue;
        }
        EXPECT_GT(glm::distance(at, Screen(c.to)), 1.0f);
        // Whole on the window, clear of every bar, and the finger finds it.
        const Box box = ScreenBox(*piece->rectTransform());
        EXPECT_GE(box.lo.x, -0.5f);
        EXPECT_GE(box.lo.y, -0.5f);
        EXPECT_LE(box.hi.x, kWidth + 0.5f);
        EXPECT_LE(box.hi.y, kHeight + 0.5f);
        EXPECT_FALSE(box.Overlaps(ScreenBox(*toolBar)));
        for (const Ref<RectTransform>& bar : Tools()->keepClearOf)
            EXPECT_FALSE(box.Overlaps(ScreenBox(*bar.Get()))) << bar->gameObject().name();
        Tools()->Show(true);  // as the next tap on it shows the tool bar
        EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), piece) << "the finger finds it";
    }
}

TEST_F(PiecesTest, AThumbnailPulledOutOfTheBarPlacesItsPieceWhereItIsLetGo) {
    ShowStickers();
    const glm::vec2 spot = Screen({60, 260});  // on the candy, beside its middle
    Drag(ScreenOf("3"), spot, 12);
    Run(0.5);
    ASSERT_EQ(Pieces(), std::vector<std::string>{"3-Stickers"});
    GameObject* piece = Find("3-Stickers");
    EXPECT_NEAR(glm::distance(OnScreen(piece), spot), 0, 0.5f) << "not at a random spot";
    EXPECT_EQ(Tools()->selectedItem.Get(), &piece->transform());
    EXPECT_TRUE(ToolsShown());
    EXPECT_EQ(Count("Sounds/sticker"), 1);
    // Let go out of reach, it comes back as a dragged piece does.
    Drag(ScreenOf("2"), Screen({200, 100}), 12);
    Frame();
    GameObject* second = Find("2-Stickers");
    ASSERT_TRUE(second);
    EXPECT_FALSE(
        ScreenBox(*second->rectTransform()).Overlaps(ScreenBox(*Tools()->rectTransform())));
    // A face pulled onto the candy is applied where it is let go; dropped back on the bar, not.
    Category("Faces")->ShowSubItems();
    Frame();
    Drag(ScreenOf("4"), ScreenOf("4") + glm::vec2(10, 30), 6);
    EXPECT_FALSE(Find("Face"));
    Drag(ScreenOf("4"), spot, 12);
    ASSERT_TRUE(Find("Face"));
    EXPECT_EQ(Picture("Face"), "GameImages/Decoration Scene/Faces/Images/4");
}

TEST_F(PiecesTest, APressOnAGlidingBarStopsItAndAppliesNothing) {
    ShowStickers();
    const glm::vec2 from = ScreenOf("4");
    Drag(from, from + glm::vec2(-240, 0), 4);  // a fling
    RectTransform* grid = Find("Grid")->rectTransform();
    Frame();
    const float gliding = grid->anchoredPosition().x;
    Frame();
    ASSERT_LT(grid->anchoredPosition().x, gliding - 1) << "the bar glides";
    const glm::vec2 under = Screen({0, -430});  // whatever thumbnail is under the finger
    Press(under);
    Release(under);
    const float stopped = grid->anchoredPosition().x;
    Run(0.3);
    EXPECT_NEAR(grid->anchoredPosition().x, stopped, 0.5f);
    EXPECT_TRUE(Pieces().empty());
    // At rest, a tap applies.
    Press(under);
    Release(under);
    EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(PiecesTest, UndoOfTheSelectedPieceTakesTheToolBarAway) {
    GameObject* first = Sticker(2);
    Sticker(3);
    ASSERT_TRUE(ToolsShown());
    Apply(Category("Stickers"), 1);
    EXPECT_FALSE(ToolsShown());
    EXPECT_FALSE(Tools()->selectedItem);
    // Undo of a piece that is not the selected one leaves the bar as it is.
    Tools()->selectedItem = &first->transform();
    Tools()->Show(true);
    Sticker(5);
    Tools()->selectedItem = &first->transform();
    Apply(Category("Stickers"), 1);
    EXPECT_TRUE(ToolsShown());
    EXPECT_EQ(Tools()->selectedItem.Get(), &first->transform());
}

TEST_F(PiecesTest, AHeldToolRepeatsAtASteadyPaceAndATapIsOneStep) {
    struct Case {
        float hold;  // seconds
        int steps;
    };
    // The first repeat at 0.4 s, then every 0.12 s; the release adds none.
    for (const Case c : {Case{0.1f, 1}, Case{0.45f, 1}, Case{1.05f, 6}, Case{2.0f, 14}}) {
        SCOPED_TRACE(c.hold);
        GameObject* piece = Sticker(2);
        piece->transform().SetLocalEulerAngles({0, 0, 0});
        const glm::vec2 button = ScreenOf("Rotate Left");
        Press(button);
        Run(c.hold - 1.0f / 60);
        Release(button);
        Run(0.5);
        EXPECT_NEAR(piece->transform().localEulerAngles().z, 15.0f * float(c.steps), 1e-3);
    }
}

// A piece placed near a side of a wide window is not left beyond the edge of the window made
// narrow (a tablet turned): it comes back where the finger can take it again.
TEST_F(PiecesTest, APieceNearASideComesBackWhenTheWindowNarrows) {
    world->camera().SetScreen({2560, 1080, 160});
    Frame();
    GameObject* piece = Sticker(4);
    GameObject* kept = Sticker(3);                   // on the candy: stays where it is
    Drag(OnScreen(piece), Screen({-980, 100}), 10);  // just clear of the categories
    Drag(OnScreen(kept), Screen({40, 200}), 10);
    const glm::vec2 keptAt = At(kept);
    ASSERT_NEAR(glm::distance(OnScreen(piece), Screen({-980, 100})), 0, 0.5f);
    world->camera().SetScreen({540, 960, 160});
    Frame();
    const glm::vec2 at = OnScreen(piece);
    EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << at.x << "," << at.y;
    EXPECT_EQ(EventSystem::For(*world).HandlerAt(at), piece) << "the finger finds it";
    EXPECT_EQ(At(kept), keptAt);
}

// A piece against an edge of the window grows beyond it when zoomed or turned at the tool bar:
// each step brings it back wholly into view, as a release does. The categories keep pieces off
// the left side, except while the settings menu has sent them away.
TEST_F(PiecesTest, APieceZoomedOrTurnedAgainstAnEdgeStaysWhollyInView) {
    struct Case {
        const char* what;
        glm::vec2 to;  // canvas units: half off an edge, so it comes back against it
        void (PanningTools::*step)();
        int steps;
        bool categoriesAway = false;
    };
    for (const Case& c :
         {Case{"zoomed at the top", {0, 560}, &PanningTools::ZoomInClicked, 6},
          Case{"turned at the top", {0, 560}, &PanningTools::RotateLeftClicked, 3},
          Case{"zoomed at the left", {-300, 320}, &PanningTools::ZoomInClicked, 6, true}}) {
        SCOPED_TRACE(c.what);
        GameObject* piece = Sticker(4);
        PanningTools* tools = Tools();
        GameObject* categories = Find("Categories");
        categories->SetActive(!c.categoriesAway);
        Drag(OnScreen(piece), Screen(c.to), 10);
        tools->selectedItem = &piece->transform();
        for (int i = 0; i < c.steps; ++i) {
            (tools->*c.step)();
            Frame();
            const Box box = ScreenBox(*piece->rectTransform());
            EXPECT_TRUE(box.lo.x >= -0.5f && box.lo.y >= -0.5f && box.hi.x <= kWidth + 0.5f &&
                        box.hi.y <= kHeight + 0.5f)
                << "step " << i + 1 << ": (" << box.lo.x << "," << box.lo.y << ")-(" << box.hi.x
                << "," << box.hi.y << ")";
        }
        EXPECT_GT(piece->transform().localScale().x + piece->transform().localEulerAngles().z, 1.1f)
            << "the steps were taken";
        categories->SetActive(true);
    }
}

TEST_F(PiecesTest, TheNextPressCarriesTheCandyWithItsPiecesIntoTheNextScene) {
    Apply(Category("Faces"), 3);
    Sticker(2);
    Apply(Category("Toppings"), 5);
    // Left beside the candy, or on its bow below it: one stays behind, one goes on.
    Apply(Category("Bows"), 2);
    Sticker(6)->rectTransform()->SetAnchoredPosition({235, 40});
    Sticker(7)->rectTransform()->SetAnchoredPosition({0, -190});
    Tap("Next Button");
    GameObject* candy = Find("Final Cotton Candy");
    ASSERT_TRUE(candy);
    EXPECT_TRUE(candy->persistent());
    EXPECT_FALSE(candy->transform().parent());
    EXPECT_TRUE(
        Log::Contains("decoration: \"Final Cotton Candy\" (persistent) carries Stick, "
                      "Candy, Face, Bow, 2-Stickers, 5-Toppings, 7-Stickers"));
    EXPECT_TRUE(Log::Contains("decoration: \"6-Stickers\" lies off the candy and stays behind"));
    Run(0.2);
    ASSERT_EQ(world->activeScene().name, "LoadingScene");
    candy = Find("Final Cotton Candy");
    ASSERT_TRUE(candy);
    for (const char* part :
         {"Stick", "Candy", "Face", "Bow", "2-Stickers", "5-Toppings", "7-Stickers"})
        EXPECT_TRUE(candy->transform().Find(part)) << part;
    EXPECT_FALSE(candy->transform().Find("6-Stickers"));
    EXPECT_FALSE(DecoratedCandy::For(*world).Find("6-Stickers"));
    EXPECT_TRUE(DecoratedCandy::For(*world).Find("7-Stickers"));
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
