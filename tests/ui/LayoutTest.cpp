// Layout groups: where children of different sizes land for each direction, spacing, padding
// and alignment; inactive children take no room.
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

// Checks where layout groups put their children by comparing local positions with centres worked
// out by hand. The table test keeps one group and one set of children; each row adds a layout
// component, sets its fields, runs a frame so that the children are placed, compares, and destroys
// the component again. The other test adds a child once the first layout is done and expects the
// next frame to place it.
class LayoutTest : public UiTest {};

TEST_F(LayoutTest, ChildrenLandInARowOrAColumnAsSpacingPaddingAndAlignmentSay) {
    struct Case {
        const char* name;
        bool horizontal;
        float spacing;
        glm::vec4 padding;  // left, right, top, bottom
        TextAnchor alignment;
        // In the centred row, padding leaves x from -180 to 200, with its middle at 10. The
        // children are 250 wide together, so they start at -115 and their centres are -65, 10 and
        // 85. The top padding of 10 moves the middle line down to y -5.
        std::vector<glm::vec2> expected;  // the children's centres (pivots), local to the group
    };
    // The group is 400 x 200 around its centre; children are 100 x 40, 50 x 60 (inactive
    // 80 x 80 between them) and 100 x 20.
    const Case cases[] = {
        {"row from the upper left",
         true,
         10,
         {0, 0, 0, 0},
         TextAnchor::UpperLeft,
         {{-150, 80}, {-65, 70}, {20, 90}}},
        {"row centred, padded",
         true,
         0,
         {20, 0, 10, 0},
         TextAnchor::MiddleCenter,
         {{-65, -5}, {10, -5}, {85, -5}}},
        {"row to the lower right",
         true,
         5,
         {0, 10, 0, 10},
         TextAnchor::LowerRight,
         {{-20, -70}, {60, -60}, {140, -80}}},
        {"column from the top",
         false,
         10,
         {0, 0, 0, 0},
         TextAnchor::UpperCenter,
         {{0, 80}, {0, 20}, {0, -30}}},
        {"column at the bottom left, padded",
         false,
         0,
         {5, 0, 0, 8},
         TextAnchor::LowerLeft,
         {{-145, 8}, {-170, -42}, {-145, -82}}},
    };
    GameObject* group = Add("Group", {0, 0}, {400, 200});
    const glm::vec2 sizes[] = {{100, 40}, {50, 60}, {80, 80}, {100, 20}};
    std::vector<RectTransform*> children;
    for (glm::vec2 s : sizes) children.push_back(Add("Child", {0, 0}, s, group)->rectTransform());
    // An inactive child must cost neither its size nor a gap. If it did, the last child of the
    // first row would land at x 110 instead of 20.
    children[2]->gameObject().SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two branches have different pointer types, so one is cast to the base to give the
        // conditional a common type.
        LayoutGroup* layout =
            c.horizontal ? static_cast<LayoutGroup*>(group->AddComponent<HorizontalLayoutGroup>())
                         : group->AddComponent<VerticalLayoutGroup>();
        layout->spacing = c.spacing;
        layout->padding = c.padding;
        layout->childAlignment = c.alignment;
        Frame();
        const RectTransform* active[] = {children[0], children[1], children[3]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(glm::vec2(active[i]->localPosition()), c.expected[i]) << "child " << i;
        }
        // The next row adds its own layout to the same group, so this one must be gone first, or
        // two would place the same children. The frame lets the destruction take effect.
        Object::Destroy(layout);
        Frame();
    }
}

TEST_F(LayoutTest, AChildAddedAtRunTimeIsPlacedByTheNextFrame) {
    GameObject* group = Add("Grid", {0, 0}, {300, 100});
    auto* layout = group->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 9;
    Add("1", {0, 0}, {100, 100}, group);
    Frame();
    GameObject* second = Add("2", {500, 500}, {100, 100}, group);
    Frame();
    // From the left edge at -150 come the first child's 100 and the spacing of 9, then half the
    // child's own width, which makes x 9.
    EXPECT_EQ(glm::vec2(second->transform().localPosition()), glm::vec2(-150 + 109 + 50, 0));
}

}  // namespace
}  // namespace vz::test
