// The game's scenes at five window shapes, from a tall phone held upright to a wide desktop
// window, drawn through the real device (offscreen): what waits to slide in is out of view and
// out of reach, the background reaches every edge of the window, every button is wholly in
// view, the settings button keeps its corner, the dim layers cover the whole window, and the
// privacy dialog's words fit inside its panel. Each frame checked is kept as
// layout-shots/SCENE_WxH.png under the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/Png.h"
#include "engine/ui/Button.h"
#include "tests/support/GameTest.h"
#include "tests/support/InView.h"
#include "tests/support/Offscreen.h"

namespace vz::test {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
// Small windows of each shape keep the run short; the layout depends on the shape alone.
constexpr Shape kShapes[] = {
    {"9:21", 360, 840}, {"9:16", 360, 640}, {"3:4", 480, 640},
    {"16:9", 640, 360}, {"21:9", 840, 360},
};
// Nothing the game draws is this colour: wherever it shows, the window is bare.
constexpr Color kBare{1, 0, 1, 1};

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

class WindowShapesTest : public GameTest {
  protected:
    void TearDown() override {
        GameTest::TearDown();
        RenderServer::Install(nullptr);
        server.reset();
        device.reset();
    }
    void Open(const Shape& shape, const char* scene) {
        world.reset();
        RenderServer::Install(nullptr);
        server.reset();
        device.reset();
        ASSERT_TRUE(OpenOffscreen(shape.w, shape.h, device, server));
        NewWorld();
        const auto size = device->OutputSize();
        world->camera().SetScreen({size.width, size.height, 160});
        ASSERT_TRUE(world->LoadScene(scene));
        Frame();
        this->scene = scene;
        this->shape = shape;
    }
    void RunUntil(double t) {
        while (world->time().unscaledTime < t - 1e-9) Frame();
    }
    // One frame drawn on the bare colour and read back; kept as a picture.
    void Draw() {
        device->BeginFrame(kBare);
        Frame();
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixelsRgb(pixels, w, h));
        device->EndFrame();
        server->EndOfFrame();
        ASSERT_EQ(w, shape.w);
        ASSERT_EQ(h, shape.h);
        std::string file = scene;
        std::erase(file, ' ');
        std::filesystem::create_directories("layout-shots");
        file = Cat("layout-shots/", file, "_", shape.w, "x", shape.h, ".png");
        EXPECT_TRUE(backend::WritePng(file, pixels.data(), w, h)) << file;
    }
    Rgb At(int x, int y) const {  // rows top-down
        const size_t i = (size_t(y) * size_t(shape.w) + size_t(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    PixelRect Drawn(const GameObject& g) const {
        return DrawnRect(*g.rectTransform(), world->camera());
    }
    void ExpectOutOfView(const char* name) {
        GameObject* g = Find(name);
        ASSERT_NE(g, nullptr) << name;
        // Off the window, no finger can reach it either.
        EXPECT_FALSE(Drawn(*g).InWindow(world->camera().screen())) << name << " is in view";
    }
    // Every edge of the window shows the scene, and the side edges are no flat bar of one colour
    // (unless the picture's own edges are plain: the splash's soft glow).
    void ExpectBackgroundToTheEdges(bool plainEdges = false) {
        auto bare = [](Rgb c) { return c.r > 240 && c.g < 16 && c.b > 240; };
        int bareCount = 0;
        for (int x = 0; x < shape.w; ++x) bareCount += bare(At(x, 0)) + bare(At(x, shape.h - 1));
        for (int y = 0; y < shape.h; ++y) bareCount += bare(At(0, y)) + bare(At(shape.w - 1, y));
        EXPECT_EQ(bareCount, 0) << "pixels of bare window at the edges";
        if (plainEdges) return;
        for (const int x : {0, shape.w - 1}) {
            std::set<Rgb> colours;
            for (int y = 0; y < shape.h; ++y) {
                const Rgb c = At(x, y);
                colours.insert({c.r / 32, c.g / 32, c.b / 32});
            }
            EXPECT_GE(colours.size(), 3u) << "a flat bar at x = " << x;
        }
    }
    void ExpectButtonsWhollyInView() {
        const Screen& s = world->camera().screen();
        world->ForEachObject([&](GameObject& g) {
            if (!g.GetComponent<Button>() || !g.rectTransform()) return;
            // In a scrolling list, only what its mask lets through shows.
            const PixelRect p = UnmaskedRect(*g.rectTransform(), world->camera());
            if (p.max.x <= p.min.x || p.max.y <= p.min.y) return;
            EXPECT_TRUE(p.min.x >= -1 && p.min.y >= -1 && p.max.x <= s.width + 1 &&
                        p.max.y <= s.height + 1)
                << "\"" << g.name() << "\" is cut off by the window's edge";
        });
    }
    void ExpectDimsCoverTheWindow() {
        const Screen& s = world->camera().screen();
        int dims = 0;
        world->ForEachObject(
            [&](GameObject& g) {
                if (g.name() != "Dim" || !g.rectTransform()) return;
                ++dims;
                const PixelRect p = Drawn(g);
                EXPECT_TRUE(p.min.x <= 0.5f && p.min.y <= 0.5f && p.max.x >= s.width - 0.5f &&
                            p.max.y >= s.height - 0.5f)
                    << "a dim layer under \"" << g.transform().parent()->gameObject().name()
                    << "\" leaves part of the window bare";
            },
            /*activeOnly=*/false);
        EXPECT_GT(dims, 0);
    }
    // Within a button's reach of the window's top left corner.
    void ExpectInTopLeftCorner(const char* name) {
        GameObject* g = Find(name);
        ASSERT_NE(g, nullptr) << name;
        const PixelRect p = Drawn(*g);
        const float reach = 40 * world->camera().CanvasScale();
        EXPECT_GE(p.min.x, 0);
        EXPECT_LE(p.min.x, reach) << name;
        EXPECT_LE(p.max.y, float(shape.h));
        EXPECT_GE(p.max.y, float(shape.h) - reach) << name;
    }

    std::unique_ptr<backend::Device> device;
    std::unique_ptr<backend::SdlRenderServer> server;
    std::vector<uint8_t> pixels;
    std::string scene;
    Shape shape{};
};

TEST_F(WindowShapesTest, TheMakingScene) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape, "Making Scene");
        RunUntil(0.3);
        ExpectOutOfView("Bowl");
        ExpectOutOfView("Candy Stick");
        RunUntil(3);  // the bowl is in; the stick waits for the machine
        ExpectOutOfView("Candy Stick");
        Draw();
        ExpectBackgroundToTheEdges();
        ExpectButtonsWhollyInView();
        ExpectDimsCoverTheWindow();
        ExpectInTopLeftCorner("Settings Button");
    }
}

TEST_F(WindowShapesTest, ASelectionScene) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape, "Flavor Selection Scene");
        RunUntil(0.3);
        for (int i = 1; i <= 6; ++i) {
            const std::string name = Cat("Flavor ", i);
            if (Find(name)) ExpectOutOfView(name.c_str());
        }
        RunUntil(3);  // all have arrived
        Draw();
        ExpectBackgroundToTheEdges();
        ExpectButtonsWhollyInView();
        ExpectDimsCoverTheWindow();
    }
}

TEST_F(WindowShapesTest, TheMainMenu) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape, "MainMenuScene");
        RunUntil(1.5);
        Draw();
        ExpectBackgroundToTheEdges();
        ExpectButtonsWhollyInView();
        ExpectDimsCoverTheWindow();
    }
}

// The privacy dialog a new player meets holds words for the grown-up who sets the game up: its
// title and words lie wholly inside the panel, no line spills out of its rect, and at a small
// phone's size and up the words are at a size a grown-up reads without effort.
TEST_F(WindowShapesTest, ThePrivacyDialogsWords) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Open(shape, "MainMenuScene");
        world->settings().SetInt(StoredKey::kPrivacyAccepted, 0);  // a new player
        ASSERT_TRUE(world->LoadScene("MainMenuScene"));
        Frame();
        scene = "Privacy Dialog";
        Draw();
        GameObject* dialog = Find("Privacy Dialog");
        ASSERT_NE(dialog, nullptr);
        Transform* panel = dialog->transform().Find("Panel");
        ASSERT_NE(panel, nullptr);
        const PixelRect panelRect = Drawn(panel->gameObject());
        for (const char* name : {"Title", "Words"}) {
            SCOPED_TRACE(name);
            Transform* part = panel->Find(name);
            ASSERT_NE(part, nullptr);
            auto* text = part->gameObject().GetComponent<Text>();
            ASSERT_TRUE(text && !text->text.empty());
            const PixelRect p = Drawn(part->gameObject());
            EXPECT_TRUE(p.min.x >= panelRect.min.x && p.min.y >= panelRect.min.y &&
                        p.max.x <= panelRect.max.x && p.max.y <= panelRect.max.y)
                << "outside the panel";
            const glm::vec2 rect = part->gameObject().rectTransform()->rect().size;
            const glm::vec2 drawn = text->drawnSize();
            EXPECT_GT(drawn.y, 0);
            EXPECT_LE(drawn.x, rect.x + 0.5f);
            EXPECT_LE(drawn.y, rect.y + 0.5f) << "its lines spill out of its rect";
            // Pixels to the em: 16 is about the least a grown-up reads without effort.
            if (shape.w >= 360 && shape.h >= 640)
                EXPECT_GE(text->fontSize * world->camera().CanvasScale(), 16);
        }
    }
}

// The other scenes, drawn once settled: their backgrounds too reach every edge of the window
// without a flat bar, and their buttons are wholly in view.
TEST_F(WindowShapesTest, TheOtherScenes) {
    for (const char* scene :
         {"Splash Scene", "LoadingScene", "Stick Selection Scene", "Shape Selection Scene",
          "Decoration Scene", "Eating Scene", "Dressing Scene"}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(testing::Message() << scene << " at " << shape.name);
            Open(shape, scene);
            RunUntil(2);
            Draw();
            ExpectBackgroundToTheEdges(scene == std::string("Splash Scene"));
            ExpectButtonsWhollyInView();
        }
    }
}

}  // namespace
}  // namespace vz::test
