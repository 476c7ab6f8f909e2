// What the player sees: UI drawn through the real SDL device (offscreen, on llvmpipe), read
// back and compared with the expected pixels under a tolerance; and the game binary's
// --screenshot of a known scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/Device.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/support/Offscreen.h"
#include "tests/support/Spawn.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

constexpr int kSize = 256;  // output pixels; the canvas is 1024 units high, so 4 units a pixel

struct Rgb {
    int r, g, b;
};

class PixelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOffscreen(kSize, kSize, device, server));
        world = std::make_unique<World>(FixtureOptions());
        const auto size = device->OutputSize();
        world->camera().SetScreen({size.width, size.height, 96});
        canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        world.reset();
        RenderServer::Install(nullptr);
        server.reset();
        device.reset();
    }
    Image* AddImage(const char* name, glm::vec2 at, glm::vec2 size, Color color) {
        GameObject* g = world->CreateObject(name, &canvas->transform(), true);
        g->rectTransform()->SetSizeDelta(size);
        g->rectTransform()->SetAnchoredPosition(at);
        auto* image = g->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // Draws one frame on white and reads it back.
    void Draw() {
        device->BeginFrame({255, 255, 255, 255});
        world->Step(1 / 60.f);
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixelsRgb(pixels, w, h));
        ASSERT_EQ(w, kSize);
        device->EndFrame();
        server->EndOfFrame();
    }
    // The pixel at canvas units from the centre, y up.
    Rgb At(float x, float y) const {
        const int half = kSize / 2;
        const int px = int(half + x / 4), py = int(half - y / 4);
        const size_t i = (size_t(py) * kSize + px) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static void ExpectNear(Rgb got, Rgb want, int tolerance = 6) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    QuietLog quiet;
    std::unique_ptr<backend::Device> device;
    std::unique_ptr<backend::SdlRenderServer> server;
    std::unique_ptr<World> world;
    GameObject* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(PixelTest, RotatedScaledHalfTransparentImageLandsOnTheExpectedPixels) {
    // 400 x 200 units, turned a quarter, flipped by a negative scale and stretched: it stands
    // 200 wide and 600 high on screen.
    Image* image = AddImage("Bar", {0, 0}, {400, 200}, {1, 0, 0, 0.5f});
    image->transform().SetLocalEulerAngles({0, 0, 90});
    image->transform().SetLocalScale({1.5f, -1, 1});
    Draw();
    const Rgb half{255, 128, 128};  // half red over white
    ExpectNear(At(0, 0), half);
    ExpectNear(At(0, 280), half);
    ExpectNear(At(80, -280), half);
    ExpectNear(At(0, 320), {255, 255, 255});  // beyond the long side
    ExpectNear(At(120, 0), {255, 255, 255});  // beyond the short side
}

TEST_F(PixelTest, HierarchyOrderDecidesOverlap) {
    Image* blue = AddImage("Blue", {-50, 0}, {300, 300}, {0, 0, 1, 1});
    AddImage("Green", {50, 0}, {300, 300}, {0, 1, 0, 1});
    Draw();
    ExpectNear(At(0, 0), {0, 255, 0});
    ExpectNear(At(-160, 0), {0, 0, 255});
    blue->transform().SetAsLastSibling();
    Draw();
    ExpectNear(At(0, 0), {0, 0, 255});
    ExpectNear(At(160, 0), {0, 255, 0});
}

TEST_F(PixelTest, AMaskClipsWhatLiesUnderItToItsRect) {
    // A window 400 wide on a green bar 800 wide under it; a blue square beside the window
    // stays whole.
    Image* window = AddImage("Window", {0, 0}, {400, 200}, {1, 1, 1, 0});
    window->gameObject().AddComponent<RectMask>();
    GameObject* bar = world->CreateObject("Bar", &window->transform(), true);
    bar->rectTransform()->SetSizeDelta({800, 100});
    bar->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    AddImage("Beside", {0, 300}, {600, 100}, {0, 0, 1, 1});
    Draw();
    ExpectNear(At(0, 0), {0, 255, 0});
    ExpectNear(At(180, 0), {0, 255, 0});
    ExpectNear(At(240, 0), {255, 255, 255});  // clipped
    ExpectNear(At(-300, 0), {255, 255, 255});
    ExpectNear(At(280, 300), {0, 0, 255});  // drawn after the window: not clipped
}

TEST_F(PixelTest, TextDraws) {
    GameObject* g = world->CreateObject("Label", &canvas->transform(), true);
    g->rectTransform()->SetSizeDelta({800, 300});
    auto* text = g->AddComponent<Text>();
    text->text = "Hooray";
    text->fontSize = 160;
    text->SetColor({0, 0, 0, 1});
    Draw();
    int dark = 0, outside = 0;
    for (float x = -400; x < 400; x += 4) {
        for (float y = -150; y < 150; y += 4) dark += At(x, y).r < 100;
    }
    for (float x = -500; x < 500; x += 8) outside += At(x, 400).r < 200;
    EXPECT_GT(dark, 200);
    EXPECT_EQ(outside, 0);
}

TEST(ScreenshotTest, TheBinarySavesTheDrawnFrameOfAKnownScene) {
    GameRun run("shot");
    run.Output("/dev/null");
    const std::string shot = run.File("frame.png");
    const std::string content =
        (std::filesystem::path(__FILE__).parent_path() / "content").string();
    ASSERT_EQ(run.Play({"--window", "270x480", "--quit-after", "0.3", "--content-dir", content,
                        "--screenshot", "0.2=" + shot}),
              0);
    backend::ImageLoader loader;
    std::string error;
    auto image = loader.Load(shot, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 270);
    EXPECT_EQ(image->height, 480);
    auto px = [&](int x, int y) {
        const uint8_t* p = &image->rgba[(size_t(y) * image->width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // 480 px for 1024 units: the squares' centres sit 94 px left and right of the middle.
    EXPECT_EQ(px(135 - 94, 240).r, 255);
    EXPECT_EQ(px(135 - 94, 240).b, 0);
    EXPECT_EQ(px(135 + 94, 240).b, 255);
    EXPECT_EQ(px(135 + 94, 240).r, 0);
    EXPECT_GT(px(135, 240).g, 200);  // the background between them
}

}  // namespace
}  // namespace vz::test
