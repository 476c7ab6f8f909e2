// What the UI renderer draws: quad corners under rotation and scale, colour and alpha, order,
// filled and aspect-kept images, text, and pictures asked for at their on-screen size.
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

void ExpectAt(const UiVertex& v, glm::vec2 p, const char* what) {
    EXPECT_NEAR(v.x, p.x, 1e-3f) << what;
    EXPECT_NEAR(v.y, p.y, 1e-3f) << what;
}

class RenderTest : public UiTest {};

TEST_F(RenderTest, RotatedScaledHalfTransparentImageLandsOnItsCornersAtEveryOutputScale) {
    struct Case {
        int screenW, screenH, outputW, outputH;
        float pixelsPerUnit;
    };
    const Case cases[] = {
        {768, 1024, 768, 1024, 1},
        {384, 512, 384, 512, 0.5f},
        {768, 1024, 1536, 2048, 2},  // a high-DPI window: more output pixels than screen points
    };
    Image* image = AddImage("Box", {50, 100}, {100, 60});
    image->sprite = LoadSprite("GameImages/Box");
    image->SetColor({1, 0.5f, 0, 0.5f});
    image->transform().SetLocalEulerAngles({0, 0, 30});
    image->transform().SetLocalScale({2, -1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputW);
        world->camera().SetScreen({c.screenW, c.screenH, 160});
        server.SetOutputSize(c.outputW, c.outputH);
        Frame();
        const auto quads = server.Quads();
        ASSERT_EQ(quads.size(), 1u);
        // Local corners, scaled (2, -1), turned 30 degrees anticlockwise about the centre,
        // which sits 50 right of and 100 above the canvas centre; pixels run down from the top.
        const float k = c.pixelsPerUnit, cs = std::cos(glm::radians(30.0f)),
                    sn = std::sin(glm::radians(30.0f));
        const glm::vec2 local[4] = {{-50, -30}, {50, -30}, {50, 30}, {-50, 30}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 s(2 * local[i].x, -local[i].y);
            const glm::vec2 r(s.x * cs - s.y * sn, s.x * sn + s.y * cs);
            ExpectAt(quads[0].corners[i], {k * (384 + 50 + r.x), k * (512 - 100 - r.y)}, "corner");
        }
        const UiVertex& v = quads[0].corners[0];
        EXPECT_EQ(int(v.r), 255);
        EXPECT_EQ(int(v.g), 128);
        EXPECT_EQ(int(v.b), 0);
        EXPECT_EQ(int(v.a), 128);
        EXPECT_EQ(v.u, 0);
        EXPECT_EQ(v.v, 1);  // bottom left of the picture
        // The picture is asked for at the size it shows: 200 x 60 units on screen.
        const auto* texture = server.texture(quads[0].texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->source, image->sprite->file());
        EXPECT_EQ(texture->width, int(std::ceil(200 * k)));
        EXPECT_EQ(texture->height, int(std::ceil(60 * k)));
    }
}

TEST_F(RenderTest, HierarchyOrderDecidesDrawOrderAndGroupsFadeTheirBranch) {
    auto red = [](float r) { return Color{r, 1, 1, 1}; };
    Image* a = AddImage("A", {0, 0}, {300, 300});
    Image* b = AddImage("B", {0, 0}, {100, 100}, &a->gameObject());
    Image* c = AddImage("C", {50, 0}, {100, 100}, &a->gameObject());
    Image* d = AddImage("D", {0, 0}, {200, 200});
    a->SetColor(red(0.1f));
    b->SetColor(red(0.2f));
    c->SetColor(red(0.3f));
    d->SetColor(red(0.4f));
    // Names from the red channel; lower case when drawn at half alpha.
    auto drawn = [&] {
        Frame();
        std::string out;
        for (const auto& q : server.Quads()) {
            const char name = char('A' + q.corners[0].r * 10 / 255 - 1);
            out += q.corners[0].a == 255 ? name : char(name - 'A' + 'a');
        }
        return out;
    };
    EXPECT_EQ(drawn(), "ABCD");
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(drawn(), "ACBD");
    b->gameObject().SetActive(false);
    EXPECT_EQ(drawn(), "ACD");
    a->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_EQ(drawn(), "acD");
    // A canvas of a lower sorting order draws first, though it came later.
    GameObject* back = world->CreateObject("Back Canvas", nullptr, true);
    back->AddComponent<Canvas>()->sortingOrder = -1;
    AddImage("E", {0, 0}, {10, 10}, back)->SetColor(red(0.5f));
    EXPECT_EQ(drawn(), "EacD");
}

TEST_F(RenderTest, FilledImagesShowTheirPartWithMatchingTextureCoordinates) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        glm::vec2 min, max;  // local units
        glm::vec4 uv;        // left, top, right, bottom
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {-50, -20}, {-25, 20}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {25, -20}, {50, 20}, {0.75f, 0, 1, 1}},
        {FillMethod::Vertical, 0, 0.5f, {-50, -20}, {50, 0}, {0, 0.5f, 1, 1}},
        {FillMethod::Vertical, 1, 0.5f, {-50, 0}, {50, 20}, {0, 0, 1, 0.5f}},
        {FillMethod::Horizontal, 0, 1.5f, {-50, -20}, {50, 20}, {0, 0, 1, 1}},
    };
    Image* bar = AddImage("Bar", {0, 0}, {100, 40});
    bar->sprite = LoadSprite("GameImages/Box");
    bar->type = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Frame();
        const auto quads = server.Quads();
        ASSERT_EQ(quads.size(), 1u);
        const UiVertex& bl = quads[0].corners[0];
        const UiVertex& tr = quads[0].corners[2];
        ExpectAt(bl, {384 + c.min.x, 512 - c.min.y}, "bottom left");
        ExpectAt(tr, {384 + c.max.x, 512 - c.max.y}, "top right");
        EXPECT_FLOAT_EQ(bl.u, c.uv.x);
        EXPECT_FLOAT_EQ(bl.v, c.uv.w);
        EXPECT_FLOAT_EQ(tr.u, c.uv.z);
        EXPECT_FLOAT_EQ(tr.v, c.uv.y);
        // The whole picture is rasterised, whatever part shows.
        EXPECT_EQ(server.texture(quads[0].texture)->width, 100);
    }
    bar->fillAmount = 0;
    Frame();
    EXPECT_TRUE(server.Quads().empty());
}

TEST_F(RenderTest, AspectKeptNativeSizeAndPlainRects) {
    Image* image = AddImage("Box", {0, 0}, {100, 100});
    image->sprite = LoadSprite("GameImages/Box");  // 200 x 100
    image->preserveAspect = true;
    Frame();
    auto quads = server.Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectAt(quads[0].corners[0], {334, 537}, "fitted bottom left");
    ExpectAt(quads[0].corners[2], {434, 487}, "fitted top right");
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), glm::vec2(200, 100));
    // Without a sprite an image is a plain rect in its colour.
    image->sprite = nullptr;
    Frame();
    quads = server.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, 0u);
    ExpectAt(quads[0].corners[0], {284, 562}, "plain bottom left");
}

TEST_F(RenderTest, TextRendersAtItsOnScreenSizeAlignsInItsRectAndIsRenderedAgainOnChange) {
    GameObject* label = Add("Label", {0, 0}, {300, 100});
    Text* text = label->AddComponent<Text>();
    text->text = "Hi\nthere";
    text->fontSize = 40;
    text->alignment = TextAnchor::UpperLeft;
    Frame();
    auto quads = server.Quads();
    ASSERT_EQ(quads.size(), 1u);
    const auto* t = server.texture(quads[0].texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "text");
    // Rendered at a pixel size rounded up a little, wrapped at the rect's width in those pixels.
    EXPECT_GE(t->fontPixelSize, 40);
    EXPECT_EQ(t->wrapWidth, std::lround(300 * t->fontPixelSize / 40));
    EXPECT_EQ(t->align, TextAlign::Left);
    // Two lines of 40 from the rect's top-left corner (-150, 50).
    ExpectAt(quads[0].corners[3], {234, 462}, "top left");
    ExpectAt(quads[0].corners[1], {534, 542}, "bottom right");

    // Twice as large on screen: rendered at about 80 px, drawn exactly 80 px a line.
    label->transform().SetLocalScale({2, 2, 1});
    text->alignment = TextAnchor::LowerRight;
    Frame();
    quads = server.Quads();
    ASSERT_EQ(quads.size(), 1u);
    t = server.texture(quads[0].texture);
    EXPECT_GE(t->fontPixelSize, 80);
    EXPECT_LT(t->fontPixelSize, 88);
    EXPECT_EQ(t->align, TextAlign::Right);
    EXPECT_NEAR(quads[0].corners[0].y - quads[0].corners[3].y, 160, 1e-3);
    ExpectAt(quads[0].corners[1], {384 + 300, 512 + 100}, "bottom right corner of the rect");
    // Only the texture in use is kept.
    EXPECT_EQ(server.LiveTextures(), 1);
    text->text.clear();
    Frame();
    EXPECT_TRUE(server.Quads().empty());
}

}  // namespace
}  // namespace vz::test
