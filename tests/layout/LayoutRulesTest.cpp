// The layout's measures at the window shapes the game meets: the canvas the camera fits, the
// backdrop's mirrored copies, the off-stage park, and the two per-element adapters to a
// screen's resolution and aspect, with the tablet check.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Stage.h"
#include "game/shell/DeviceCheck.h"
#include "game/shell/MultiRes.h"
#include "game/shell/MultiResolutionScript.h"
#include "tests/support/InView.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

class LayoutRulesTest : public ::testing::Test {
  protected:
    void SetScreen(int w, int h, float dpi = 160) {
        world->camera().SetScreen({w, h, dpi});
        canvas->GetComponent<Canvas>()->Fit();
    }
    GameObject* AddRect(const char* name, glm::vec2 at, glm::vec2 size,
                        GameObject* parent = nullptr) {
        GameObject* g = world->CreateObject(name, &(parent ? parent : canvas)->transform(), true);
        g->rectTransform()->SetAnchoredPosition(at);
        g->rectTransform()->SetSizeDelta(size);
        return g;
    }
    QuietLog quiet;
    std::unique_ptr<World> world = std::make_unique<World>(FixtureOptions());
    GameObject* canvas = [this] {
        GameObject* c = world->CreateObject("Canvas", nullptr, true);
        c->AddComponent<Canvas>();
        return c;
    }();
};

// The middle 576 x 1024 units are always in view; beyond that the canvas is the window's shape.
TEST_F(LayoutRulesTest, TheCanvasKeepsTheSafeAreaInViewAtEveryShape) {
    struct Case {
        int w, h;
        glm::vec2 canvas;
    } cases[] = {
        {1080, 2520, {576, 1344}},  // 9:21: fitted to the width, taller
        {1080, 1920, {576, 1024}},  // 9:16: both fit
        {1536, 2048, {768, 1024}},  // 3:4 tablet
        {1920, 1080, {1820.44f, 1024}}, {2560, 1080, {2427.26f, 1024}},  // 21:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        const Camera& camera = world->camera();
        EXPECT_NEAR(camera.CanvasSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(camera.CanvasSize().y, c.canvas.y, 0.01f);
        // The canvas is drawn over exactly the window, and taps land where it is drawn.
        const PixelRect drawn = DrawnRect(*canvas->rectTransform(), camera);
        EXPECT_NEAR(drawn.min.x, 0, 0.5f);
        EXPECT_NEAR(drawn.min.y, 0, 0.5f);
        EXPECT_NEAR(drawn.max.x, c.w, 0.5f);
        EXPECT_NEAR(drawn.max.y, c.h, 0.5f);
        const glm::vec2 corner = camera.ScreenToCanvas({0, 0});
        EXPECT_NEAR(corner.x, -c.canvas.x / 2, 0.01f);
        EXPECT_NEAR(corner.y, -c.canvas.y / 2, 0.01f);
    }
}

// Mirrored copies fill whatever the picture does not reach, edge to edge, and follow the window
// as it changes shape.
TEST_F(LayoutRulesTest, TheBackdropFillsTheWindowWithMirroredCopies) {
    GameObject* back = AddRect("Background", {0, 0}, {768, 1024});
    back->AddComponent<Image>()->SetColor(Color{1, 0, 0, 0.5f});
    auto* backdrop = back->AddComponent<Backdrop>();
    struct Case {
        int w, h, copies;
    } cases[] = {
        {1536, 2048, 0}, {1080, 1920, 0}, {1080, 2520, 2}, {1920, 1080, 2}, {2560, 1080, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        world->Step(1 / 60.0f);
        world->Step(1 / 60.0f);  // the copies replaced are gone at the end of a frame
        ASSERT_EQ(backdrop->copyCount(), c.copies);
        PixelRect all = DrawnRect(*back->rectTransform(), world->camera());
        for (Transform* child : back->transform().children()) {
            const RectTransform& r = *child->AsRect();
            const PixelRect p = DrawnRect(r, world->camera());
            all.min = glm::min(all.min, p.min);
            all.max = glm::max(all.max, p.max);
            // Mirrored in the direction of its neighbour, and tinted as the picture is.
            const glm::vec2 at = r.anchoredPosition() / glm::vec2(768, 1024);
            const int step = int(std::lround(std::abs(at.x) + std::abs(at.y)));
            EXPECT_EQ(r.localScale().x * r.localScale().y, step % 2 ? -1.0f : 1.0f);
            EXPECT_EQ(child->gameObject().GetComponent<Image>()->color().a, 0.5f);
        }
        EXPECT_LE(all.min.x, 0.5f);
        EXPECT_LE(all.min.y, 0.5f);
        EXPECT_GE(all.max.x, c.w - 0.5f);
        EXPECT_GE(all.max.y, c.h - 0.5f);
    }
}

// Parked by the measure, an element is just out of view on its side at any width, through a
// scaled parent and with its own scale and pivot.
TEST_F(LayoutRulesTest, OffStageIsJustBeyondTheWindowsEdge) {
    GameObject* shelf = AddRect("Shelf", {40, 0}, {300, 100});
    shelf->transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* item = AddRect("Item", {-20, 0}, {200, 120}, shelf);
    item->transform().SetLocalScale({0.8f, 0.8f, 1});
    item->rectTransform()->SetPivot({0.2f, 0.7f});
    for (const int w : {540, 1536, 2560}) {
        SetScreen(w, 1080);
        for (const StageSide side : {StageSide::Left, StageSide::Right}) {
            SCOPED_TRACE(testing::Message() << w << " " << int(side));
            RectTransform& r = *item->rectTransform();
            const glm::vec2 home = r.anchoredPosition();
            r.SetAnchoredPosition(home + glm::vec2(OffStageShiftX(r, side), 0));
            const PixelRect p = DrawnRect(r, world->camera());
            EXPECT_FALSE(p.InWindow(world->camera().screen()));
            const float gap = side == StageSide::Right ? p.min.x - float(w) : -p.max.x;
            const float perUnit = world->camera().CanvasScale();
            EXPECT_GT(gap, 0);
            EXPECT_LT(gap, 40 * perUnit);  // just beyond, not far away
            r.SetAnchoredPosition(home);
        }
    }
}

// Screens of the design's own resolution or aspect change nothing; others grow by their ratio.
TEST_F(LayoutRulesTest, MultiResGrowsByTheScreensPixelsOverTheDesigns) {
    struct Case {
        int w, h;
        enum MultiRes::Type type;
        MultiRes::MultiResComponent what;
        glm::vec2 factor;
    } cases[] = {
        {640, 960, MultiRes::Type::Stretch, MultiRes::MultiResComponent::Scale, {1, 1}},
        {960, 1920, MultiRes::Type::Min, MultiRes::MultiResComponent::Scale, {1.5f, 1.5f}},
        {960, 1920, MultiRes::Type::Max, MultiRes::MultiResComponent::Scale, {2, 2}},
        {960, 1920, MultiRes::Type::Average, MultiRes::MultiResComponent::Rect, {1.75f, 1.75f}},
        {960, 1920, MultiRes::Type::Stretch, MultiRes::MultiResComponent::Rect, {1.5f, 2}},
        {1080, 1920, MultiRes::Type::Min, MultiRes::MultiResComponent::Rect, {1.6875f, 1.6875f}},
        {1536, 2048, MultiRes::Type::Stretch, MultiRes::MultiResComponent::Scale, {2.4f, 2.1333f}},
        {1920, 1080, MultiRes::Type::Min, MultiRes::MultiResComponent::Scale, {1.125f, 1.125f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << int(c.type));
        SetScreen(c.w, c.h);
        GameObject* g = AddRect("Element", {0, 0}, {100, 50});
        g->SetActive(false);
        g->transform().SetLocalScale({2, 2, 1});
        auto* multi = g->AddComponent<MultiRes>();
        multi->type = c.type;
        multi->mrComponent = c.what;
        g->SetActive(true);
        const glm::vec3 scale = g->transform().localScale();
        const glm::vec2 size = g->rectTransform()->sizeDelta();
        if (c.what == MultiRes::MultiResComponent::Scale) {
            EXPECT_NEAR(scale.x, 2 * c.factor.x, 1e-4f);
            EXPECT_NEAR(scale.y, 2 * c.factor.y, 1e-4f);
            EXPECT_EQ(scale.z, 0);
            EXPECT_EQ(size, glm::vec2(100, 50));
        } else {
            // The factors come from the scale, which stays.
            EXPECT_NEAR(size.x, 100 * 2 * c.factor.x, 1e-3f);
            EXPECT_NEAR(size.y, 50 * 2 * c.factor.y, 1e-3f);
            EXPECT_EQ(scale, glm::vec3(2, 2, 1));
        }
        Object::Destroy(g);
        world->Step(1 / 60.0f);
    }
}

// The aspect ratio r is the screen's over 768 : 1024. Scale x grows by r and y by 1 / r, and
// the place spreads from the HUD camera by the same; a 3:4 screen changes nothing.
TEST_F(LayoutRulesTest, MultiResolutionScriptFollowsTheScreensAspect) {
    struct Case {
        int w, h;
        bool stretch, max, min, avg;
        glm::vec2 scale;  // of (1, 2), as it ends
    } cases[] = {
        {768, 1024, true, false, false, false, {1, 2}},
        {1536, 2048, false, false, true, false, {1, 1}},
        {1080, 1920, true, true, false, false, {0.75f, 2.6667f}},  // stretch wins over max
        {1080, 1920, false, true, true, false, {2.6667f, 2.6667f}},
        {1080, 1920, false, false, true, false, {0.75f, 0.75f}},
        {2560, 1080, false, false, false, true, {(3.1605f + 0.6328f) / 2, (3.1605f + 0.6328f) / 2}},
        {2560, 1080, false, false, false, false, {1, 2}},  // no mode: the scale stays
    };
    GameObject* hud = AddRect("HUD Camera", {100, -50}, {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        GameObject* g = AddRect("Element", {0, 0}, {10, 10});
        g->SetActive(false);
        g->transform().SetLocalScale({1, 2, 1});
        g->transform().SetLocalPosition({300, 250, 7});
        auto* script = g->AddComponent<MultiResolutionScript>();
        script->multiResScale = script->multiResPosition = true;
        script->multiResStretch = c.stretch;
        script->multiResMaxRatio = c.max;
        script->multiResMinRatio = c.min;
        script->multiResAvgRatio = c.avg;
        script->HUDCamera = &hud->transform();
        g->SetActive(true);
        world->Step(1 / 60.0f);  // Start
        const float r = float(c.w) * 1024 / (float(c.h) * 768);
        EXPECT_FLOAT_EQ(script->designAspectX, float(c.w) * 1024);
        EXPECT_FLOAT_EQ(script->designAspectY, float(c.h) * 768);
        const glm::vec3 scale = g->transform().localScale();
        EXPECT_NEAR(scale.x, c.scale.x, 1e-3f);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-3f);
        const glm::vec3 centre = hud->transform().position();
        const glm::vec3 p = g->transform().localPosition();
        EXPECT_NEAR(p.x, 300 + (300 - centre.x) * (r - 1), 1e-2f);
        EXPECT_NEAR(p.y, 250 + (250 - centre.y) * (1 / r - 1), 1e-2f);
        EXPECT_EQ(p.z, 7);
        Object::Destroy(g);
        world->Step(1 / 60.0f);
    }
}

// Without the scale step, the place uses the aspect terms the scene gave, whatever the screen.
TEST_F(LayoutRulesTest, MultiResolutionScriptPositionAloneUsesTheScenesTerms) {
    SetScreen(2560, 1080);
    GameObject* g = AddRect("Element", {0, 0}, {10, 10});
    g->SetActive(false);
    g->transform().SetLocalPosition({200, 100, 0});
    g->transform().SetLocalScale({1, 1, 1});
    auto* script = g->AddComponent<MultiResolutionScript>();
    script->multiResPosition = true;
    script->designAspectX = 2;
    script->designAspectY = 1;
    g->SetActive(true);
    world->Step(1 / 60.0f);
    const glm::vec3 camera = world->camera().position;  // no HUD camera: the main one
    EXPECT_FLOAT_EQ(script->designAspectX, 2);
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, 200 + (200 - camera.x) * 1);
    EXPECT_FLOAT_EQ(g->transform().localPosition().y, 100 + (100 - camera.y) * -0.5f);
    EXPECT_EQ(g->transform().localScale(), glm::vec3(1, 1, 1));
}

TEST(DeviceCheckTest, ATabletIsLessElongatedThanTwoToOneAndOverSixAndAHalfInches) {
    const float eightInches = std::sqrt(1600.0f * 1600 + 2560.0f * 2560) / 8;
    const float sixInches = std::sqrt(1600.0f * 1600 + 2560.0f * 2560) / 6;
    struct Case {
        Screen screen;
        bool tablet;
    } cases[] = {
        {{1080, 2160, 100}, false},         // 2:1 exactly is a phone, however large
        {{1600, 2560, eightInches}, true},  //
        {{2560, 1600, eightInches}, true},  // either way round
        {{1600, 2560, sixInches}, false},   //
        {{1536, 2048, 0}, true},            // no density: the shape alone decides
        {{1080, 2400, 0}, false},           //
        {{0, 0, 160}, false},               // no screen at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.width << "x" << c.screen.height << " at " << c.screen.dpi);
        EXPECT_EQ(DeviceCheck::isTablet(c.screen), c.tablet);
    }
}

}  // namespace
}  // namespace vz::test
