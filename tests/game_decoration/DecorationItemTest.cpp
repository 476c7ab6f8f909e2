// The decoration categories in the decoration scene: the bar they fill, pieces placed and
// taken back, the replaceable pictures and their sounds, the grid's width and the bar's toggle.
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/components/Help.h"
#include "game/shell/SettingsButton.h"
#include "tests/game_decoration/DecorationFixture.h"

namespace vz::test {
namespace {

// Exercises the decoration scene: its opening state, pieces put on and taken off the candy,
// pictures swapped in place, and the bar of thumbnails that offers them. Choosing a sub-item goes
// through its category, which either adds a child to the candy or changes a fixed picture. Number
// 1 is an undo for the stickers and toppings but an ordinary picture for the faces and bows. Most
// cases apply sub-items directly, while the last test goes through real taps and drags. A case
// that wants a fresh candy makes a new world and loads the scene again.
class DecorationItemTest : public DecorationFixture {};

TEST_F(DecorationItemTest, TheSceneOpensWithTheCandyOfTheChoicesAndTheFirstCategoryShown) {
    struct Case {
        int flavor, stick, shape;
        const char *stickPicture, *candyPicture;
    };
    for (const Case& c : {Case{2, 2, 2, "GameImages/Decoration Scene/Sticks/Images/2",
                               "GameImages/Making Scene/Cotton Candies/2/2"},
                          Case{3, 5, 4, "GameImages/Decoration Scene/Sticks/Images/5",
                               "GameImages/Making Scene/Cotton Candies/4/3"}}) {
        SCOPED_TRACE(c.stickPicture);
        NewWorld();
        GameProps& props = GameProps::For(*world);
        props.flavorNum = c.flavor;
        props.stickNum = c.stick;
        props.shapeNum = c.shape;
        LoadDecoration();
        EXPECT_EQ(Picture("Stick"), c.stickPicture);
        EXPECT_EQ(Picture("Candy"), c.candyPicture);
        auto* settings = Get<SettingsButton>("Settings Button");
        EXPECT_EQ(settings->nextScene, "Eating Scene");
        EXPECT_TRUE(settings->nextButton->activeInHierarchy());
        // The faces fill the bar: "none" and eight faces, 120 wide, 9 apart.
        const Transform* grid = Category("Faces")->subItemsGrid.Get();
        ASSERT_EQ(grid->childCount(), 9);
        EXPECT_EQ(grid->GetChild(0)->gameObject().name(), "1");
        EXPECT_EQ(Picture("9"), "GameImages/Decoration Scene/Faces/Thumbs/9");
        EXPECT_FLOAT_EQ(grid->gameObject().rectTransform()->size().x, 9 * 129.0f);
    }
}

// Taps run in order on a fresh candy. For 2, 3, 4, 5, 1, 1, 1 four stickers go on and three undos
// take off 5, 4 and 3, leaving 2. For toppings 3, 3, 1 the second 3 has replaced the first, so a
// single undo empties the candy; with stickers the same taps leave one.
TEST_F(DecorationItemTest, PiecesArePlacedReplacedAndTakenBack) {
    struct Case {
        const char* category;
        std::vector<int> taps;
        std::vector<std::string> left;  // the candy's pieces after the taps
    };
    const std::vector<Case> cases = {
        {"Stickers", {1}, {}},                                // undo with nothing placed
        {"Stickers", {2, 3, 4, 5, 1, 1, 1}, {"2-Stickers"}},  // three undos after four pieces
        {"Toppings", {3, 3}, {"3-Toppings"}},                 // the newer replaces the older
        {"Toppings", {3, 3, 1}, {}},
        {"Toppings", {3, 4}, {"3-Toppings", "4-Toppings"}},
        {"Stickers", {3, 3}, {"3-Stickers", "3-Stickers"}},  // several of one allowed
        {"Stickers", {3, 3, 1}, {"3-Stickers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps) + " on " + c.category);
        NewWorld();
        LoadDecoration();
        DecorationItem* category = Category(c.category);
        int events = 0;
        // Counts every tap, the undo that finds nothing to remove included.
        category->additionalEvent.AddListener([&events] { ++events; });
        // Held through Ref because pieces are destroyed by undo and replacement; a Ref can be
        // asked later whether its piece still exists, which a plain pointer can't.
        std::vector<Ref<GameObject>> placed;
        for (int num : c.taps) {
            GameObject* piece = Apply(category, num);
            // An undo places nothing, so its result is not recorded.
            if (num != 1) placed.emplace_back(piece);
        }
        EXPECT_EQ(Pieces(), c.left);
        EXPECT_EQ(events, int(c.taps.size()));
        // What is left is the oldest of what was placed, or the newer of a replaced pair.
        if (c.left.size() == 1 && c.taps.back() == 1) {
            // Undo takes the newest first, so the one piece left after it must be the first
            // placed.
            EXPECT_TRUE(placed.front().Get());
        }
        // True of toppings and stickers alike: one category drops the older piece and the other
        // keeps both, but the newer survives in each.
        if (c.taps == std::vector<int>{3, 3}) {
            EXPECT_TRUE(placed.back().Get()) << "the newer stays";
        }
        const int undos = int(std::count(c.taps.begin(), c.taps.end(), 1));
        // The sound comes with every undo, even on a bare candy: the single tap of the first case
        // still counts one.
        EXPECT_EQ(Count("Sounds/undo"), undos);
    }
}

TEST_F(DecorationItemTest, SubItemOneOfAReplaceableCategoryTakesItsPictureOff) {
    for (const auto& [category, picture] : {std::pair{"Faces", "Face"}, std::pair{"Bows", "Bow"}}) {
        SCOPED_TRACE(category);
        NewWorld();
        LoadDecoration();
        ASSERT_FALSE(Find(picture));  // hidden until chosen
        Apply(Category(category), 4);
        ASSERT_TRUE(Find(picture));
        EXPECT_EQ(Picture(picture),
                  std::string("GameImages/Decoration Scene/") + category + "/Images/4");
        EXPECT_EQ(Count("Sounds/sticker"), 1);
        EXPECT_TRUE(Pieces().empty()) << "a replaceable category places no piece";
        // Its first thumbnail is "none": the picture comes off, with the sound of an undo.
        Apply(Category(category), 1);
        EXPECT_FALSE(Find(picture));
        EXPECT_EQ(Count("Sounds/undo"), 1);
        Apply(Category(category), 2);
        EXPECT_TRUE(Find(picture));
    }
}

// Only a positive spacing widens the grid: 13 x 120 = 1560 for 0 and for -4, and 13 x 129 = 1677
// for 9. The layout group still receives the negative value as it is.
TEST_F(DecorationItemTest, TheGridIsAsWideAsItsThumbnailsAndTheirSpacing) {
    // Thirteen stickers' thumbnails, 120 wide each.
    for (const auto& [space, width] :
         {std::pair{0.0f, 1560.0f}, std::pair{-4.0f, 1560.0f}, std::pair{9.0f, 1677.0f}}) {
        SCOPED_TRACE(space);
        DecorationItem* stickers = Category("Stickers");
        stickers->thumbnailsSpace = space;
        // Rebuilds the bar from the category's current settings, so the spacing has to be set
        // first.
        stickers->ShowSubItems();
        Frame();
        const Transform* grid = stickers->subItemsGrid.Get();
        EXPECT_EQ(grid->childCount(), 13) << "the faces' thumbnails are gone";
        EXPECT_FLOAT_EQ(grid->gameObject().rectTransform()->size().x, width);
        EXPECT_FLOAT_EQ(grid->gameObject().GetComponent<HorizontalLayoutGroup>()->spacing, space);
    }
}

TEST_F(DecorationItemTest, ItemClickedDoesNothingWhileTheBarIsHiding) {
    DecorationItem* bows = Category("Bows");
    RectTransform* bar = bows->subItemsBar->rectTransform();
    bar->SetAnchoredPosition({-1, bar->anchoredPosition().y});  // not at rest: hide, then show
    // Taken before the click so that only sounds made by this toggle are counted.
    const int clicksBefore = Count("Sounds/click");
    bows->ItemClicked();
    EXPECT_TRUE(bows->isSideBarMoving());
    Run(0.2);
    bows->ItemClicked();  // ignored: no second show is scheduled
    // Now at 0.45 s: the hide has ended but the show, due at 0.5 s, has not begun, so the bar can
    // be caught at its hidden height.
    Run(0.25);
    EXPECT_FALSE(bows->isSideBarMoving()) << "the hide has completed";
    EXPECT_NEAR(bar->localPosition().y, DecorationItem::kHiddenBarY, 1e-3);
    // At 0.65 s the show has come and filled the grid with the nine bows.
    Run(0.2);
    EXPECT_EQ(Count("Sounds/click") - clicksBefore, 1) << "one show, after 0.5 s";
    EXPECT_EQ(bows->subItemsGrid->childCount(), 9);
}

TEST_F(DecorationItemTest, ATapOnAThumbnailAppliesItAndADragAlongTheBarScrollsInstead) {
    Help* help = Get<Help>("Help");
    bool pointed = false;
    // Waits at most 90 frames, about 1.5 s, for the hand to appear and goes on as soon as it does.
    for (int i = 0; i < 90 && !pointed; ++i) {
        Frame();
        pointed = help->helpHand()->activeSelf();
    }
    EXPECT_TRUE(pointed) << "the hand shows the categories";
    EXPECT_LT(glm::distance(glm::vec2(help->transform().position()),
                            glm::vec2(Find("Faces")->transform().position())),
              1.0f);
    Tap("Stickers");
    Tap("Stickers");  // a second tap rebuilds the same thumbnails
    ASSERT_EQ(Category("Stickers")->subItemsGrid->childCount(), 13);
    const float gridX = Find("Grid")->rectTransform()->anchoredPosition().x;
    // Starts on a thumbnail and moves 200 to the left, so the same touch could be read as a click
    // or as a scroll.
    Drag(ScreenOf("3"), ScreenOf("3") + glm::vec2(-200, 0));
    EXPECT_TRUE(Pieces().empty()) << "a drag never clicks";
    EXPECT_LT(Find("Grid")->rectTransform()->anchoredPosition().x, gridX - 100);
    // The thumbnails must be at rest before their places are read, or the tap below would miss.
    Run(2);  // glides to a stop
    // A thumbnail that has scrolled into the middle of the bar.
    std::string shown;
    for (int i = 1; i <= 13 && shown.empty(); ++i) {
        const std::string name = std::to_string(i);
        const float x = ScreenOf(name.c_str()).x;
        // Only a thumbnail between 30% and 70% of the screen's width is taken, well clear of the
        // bar's ends.
        if (x > 0.3f * kWidth && x < 0.7f * kWidth) shown = name;
    }
    // An empty name would mean that no thumbnail is in reach, and the tap would have no target.
    ASSERT_FALSE(shown.empty());
    Tap(shown.c_str());
    // Exactly one piece, so the drag has not placed one late either.
    EXPECT_EQ(Pieces(), std::vector<std::string>{shown + "-Stickers"});
    // The hand went with the first tap on a category.
    EXPECT_FALSE(help->isShowingHelp);
    // Long enough for the hand to have come back if the first tap had only hidden it for a while.
    Run(4);
    EXPECT_FALSE(help->helpHand()->activeSelf());
}

TEST_F(DecorationItemTest, TheOpenSettingsMenuLeavesNoCategoryUnderIt) {
    auto* settings = Get<SettingsButton>("Settings Button");
    const glm::vec2 faces = ScreenOf("Faces");
    const glm::vec2 categoriesAt = Find("Categories")->rectTransform()->anchoredPosition();
    Tap("Settings Button");
    Run(0.6);
    ASSERT_TRUE(settings->isMenuOpen);
    // Every menu button takes its own taps; the categories are off the stage meanwhile.
    const EventSystem& events = EventSystem::For(*world);
    for (const char* button : {"Home", "Restart", "Camera", "Rate", "Like"}) {
        GameObject* b = Find(button);
        ASSERT_TRUE(b) << button;
        const glm::vec2 at(world->camera().WorldToScreenPoint(b->transform().position()));
        EXPECT_EQ(events.HandlerAt(at), b) << button;
    }
    // Parked beyond the left edge, they are hidden until the menu closes.
    for (const char* category : {"Faces", "Bows", "Stickers", "Toppings"})
        EXPECT_EQ(Find(category), nullptr) << category;
    Tap("Settings Button");
    Run(0.6);
    EXPECT_FALSE(settings->isMenuOpen);
    EXPECT_EQ(Find("Categories")->rectTransform()->anchoredPosition(), categoriesAt);
    EXPECT_EQ(events.HandlerAt(faces), Find("Faces"));
}

}  // namespace
}  // namespace vz::test
