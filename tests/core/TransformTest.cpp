// Re-parenting, sibling order, rect layout and camera conversions.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

// Builds small object trees and checks where things end up after re-parenting, reordering,
// anchoring and conversion between screen, world and canvas. The expected numbers are worked out
// by hand, and vectors are compared one component at a time within a tolerance, because rotations
// and inverted matrices are not exact in floating point. Each test gets a fresh World from the
// fixture, and later steps in a test often build on the placement left by earlier ones, so their
// order matters.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
  protected:
    QuietLog quiet;
    World world{FixtureOptions()};
    // The reference points into the created object, so it is good only while that object exists.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
};

TEST_F(TransformTest, ReparentKeepingWorldPlacementUnderRotatedScaledParent) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    Transform& child = Make("Child");
    child.SetLocalPosition({10, 4, 0});
    child.SetLocalEulerAngles({0, 0, 30});

    // Passing true keeps the world placement and works out new local values. The child lies (0, 4)
    // from the parent; undoing the 90 degree turn gives (4, 0), and halving for the scale gives
    // (2, 0).
    child.SetParent(&parent, true);
    ExpectNear(child.position(), {10, 4, 0});
    ExpectNear(child.localPosition(), {2, 0, 0});  // 4 up is 2 along the turned, doubled x axis
    // 30 - 90 is -60, which is reported as 300.
    EXPECT_NEAR(child.localEulerAngles().z, 300, 1e-3);
    EXPECT_NEAR(child.eulerAngles().z, 30, 1e-3);
    // Half size under a doubled parent, so the overall scale stays 1.
    ExpectNear(child.localScale(), {0.5f, 0.5f, 1});
    ExpectNear(child.lossyScale(), {1, 1, 1});

    // Leaving the parent must turn the local values back into world ones, or the child would jump
    // to (2, 0, 0).
    child.SetParent(nullptr, true);
    ExpectNear(child.position(), {10, 4, 0});
    EXPECT_NEAR(child.eulerAngles().z, 30, 1e-3);
}

TEST_F(TransformTest, ReparentWithoutKeepingWorldPlacementKeepsLocalValues) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    Transform& child = Make("Child");
    child.SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values, so the child moves in the world: (1, 0) turned by 90
    // degrees is (0, 1), and adding the parent's (10, 0) gives (10, 1).
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {1, 0, 0});
    ExpectNear(child.position(), {10, 1, 0});
    // Moving the parent moves the child (cached matrices follow).
    parent.SetLocalPosition({0, 0, 0});
    ExpectNear(child.position(), {0, 1, 0});
}

TEST_F(TransformTest, FlatDepthScaleStillMapsPointsIntoTheObject) {
    Transform& squashed = Make("Squashed");
    squashed.SetLocalPosition({5, 0, 0});
    // A depth scale of 0 leaves the matrix without an inverse, so a plain inversion would spoil x
    // and y as well.
    squashed.SetLocalScale({2, 0.5f, 0});
    // x is (7 - 5) / 2 = 1 and y is 1 / 0.5 = 2; the flattened depth reads 0.
    ExpectNear(squashed.InverseTransformPoint({7, 1, 0}), {1, 2, 0});
    Transform& child = Make("Child", &squashed);
    // Setting a world position goes through the inverse of the flat parent: local x becomes (9 -
    // 5) / 2 = 2 and local y 2 / 0.5 = 4.
    child.SetPosition({9, 2, 0});
    ExpectNear(child.position(), {9, 2, 0});
}

TEST_F(TransformTest, SiblingIndexRulesAndFinding) {
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& b = Make("B", &root);
    Transform& c = Make("C", &root);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // The order goes from A, B, C to C, A, B.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    a.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(root.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // A negative index is clamped to the front, turning C, B, A into B, C, A.
    b.SetSiblingIndex(-5);
    EXPECT_EQ(root.GetChild(0), &b);
    Make("Deep", &a);
    // The path goes down one level per slash, so a grandchild can be reached from the root.
    EXPECT_EQ(root.Find("A/Deep")->gameObject().name(), "Deep");
    EXPECT_EQ(root.Find("A/Nope"), nullptr);
    EXPECT_EQ(&a.root(), &root);
    // A parent cannot move under its own child.
    root.SetParent(&a);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(TransformTest, FindByNameSkipsInactiveObjectsAndFindsByTag) {
    GameObject* a = world.CreateObject("Same");
    a->SetActive(false);
    GameObject* parent = world.CreateObject("Off");
    GameObject* b = world.CreateObject("Same", &parent->transform());
    parent->SetActive(false);
    // One object is switched off itself and the other only through its parent; the search must
    // skip both.
    EXPECT_EQ(world.Find("Same"), nullptr);
    parent->SetActive(true);
    // The first object is still off, so the result has to be the second, whose own active flag was
    // never cleared.
    EXPECT_EQ(world.Find("Same"), b);
    b->SetTag("Music");
    EXPECT_EQ(GameObject::FindWithTag("Music"), b);
}

TEST_F(TransformTest, RectAnchorsFollowTheParentSize) {
    GameObject* panel = world.CreateObject("Panel", nullptr, true);
    panel->rectTransform()->SetSizeDelta({400, 200});
    GameObject* corner = world.CreateObject("Corner", &panel->transform(), true);
    RectTransform& r = *corner->rectTransform();
    r.SetAnchors({1, 1}, {1, 1});
    r.SetPivot({1, 1});
    r.SetSizeDelta({50, 20});
    r.SetAnchoredPosition({-10, -5});
    // The panel's upper right corner is at (200, 100) from its centre, and the offset (-10, -5)
    // gives (190, 95). With the pivot in the same corner, the object's own size of 50 by 20 plays
    // no part.
    ExpectNear(r.localPosition(), {190, 95, 0});
    panel->rectTransform()->SetSizeDelta({600, 200});  // the corner moves with the edge
    ExpectNear(r.localPosition(), {290, 95, 0});
    EXPECT_NEAR(r.anchoredPosition().x, -10, 1e-4);
    r.SetLocalPosition({0, 0, 0});
    // Setting the local position recalculates the anchored one: 0 minus the anchor at 600 / 2 =
    // 300.
    EXPECT_NEAR(r.anchoredPosition().x, -300, 1e-4);

    GameObject* fill = world.CreateObject("Fill", &panel->transform(), true);
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    fill->rectTransform()->SetSizeDelta({-20, -20});
    // With anchors on opposite corners, the size delta is added to the parent's size: 600 - 20 and
    // 200 - 20.
    EXPECT_EQ(fill->rectTransform()->size(), glm::vec2(580, 180));
}

TEST_F(TransformTest, CameraConversionsRoundTrip) {
    Camera& cam = world.camera();
    cam.SetScreen({1080, 1920, 400});
    cam.position = {0, 0, -10};
    EXPECT_FLOAT_EQ(cam.CanvasScale(), 1920.0f / 1024.0f);
    // The top of the screen is 5.12 world units up.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540, 1920, 100}).y, 5.12f, 1e-4);
    // The z of a screen point is its distance in front of the camera, so -10 + 100 = 90.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540, 1920, 100}).z, 90, 1e-4);
    const glm::vec3 w{1.5f, -2.0f, 0};
    const glm::vec3 s = cam.WorldToScreenPoint(w);
    // The point lies at z 0 and the camera at -10, so the way back needs a depth of 10.
    ExpectNear(cam.ScreenToWorldPoint({s.x, s.y, 10}), {1.5f, -2.0f, 0});
    // Canvas coordinates start at the middle of the screen: 1080 pixels are 576 canvas units wide,
    // so the right edge is at 288.
    EXPECT_NEAR(cam.ScreenToCanvas({1080, 960}).x, 1024.0f * 1080 / 1920 / 2, 1e-3);

    // A rect on a canvas scaled to world units (100 canvas units = 1 world unit).
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* button = world.CreateObject("Button", &canvas->transform(), true);
    button->rectTransform()->SetAnchoredPosition({100, 50});
    glm::vec2 local;
    const glm::vec3 centre = cam.WorldToScreenPoint(button->transform().position());
    // Stops the test on failure, since local has no meaningful value unless the conversion
    // succeeds.
    ASSERT_TRUE(
        cam.ScreenToRectLocal(*button->rectTransform(), {centre.x + 18.75f, centre.y}, local));
    EXPECT_NEAR(local.x, 10, 1e-2);  // 18.75 px at 1.875 px per canvas unit
    EXPECT_NEAR(local.y, 0, 1e-2);
}

}  // namespace
}  // namespace vz::test
