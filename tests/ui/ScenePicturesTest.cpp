// The pictures a scene's file shows, read before the scene is entered: at the sizes they will
// be drawn, through placed templates and their overrides, hidden ones too, and a broken
// reference said without ending the look; and those its components say they will pick when
// they start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureForesight.h"
#include "engine/ui/ScenePictures.h"
#include "tests/support/RecordingRenderServer.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Shows `picture` in its image when it starts, and a child of its own at half the picture's
// size, as a component that picks from the player's choices does.
class PicksPicture : public Component, public ForeseesPictures {
    VZ_COMPONENT(PicksPicture)
  public:
    std::string picture;
    void Start() override {
        auto sprite = world().resources().Load<Sprite>(picture);
        if (auto* image = GetComponent<Image>()) image->sprite = sprite;
        if (!sprite) return;
        GameObject* child = world().CreateObject("Made", &transform(), true);
        child->rectTransform()->SetSizeDelta(sprite->size * 0.5f);
        child->AddComponent<Image>()->sprite = sprite;
    }
    void ForeseePictures(PictureForesight& foresight) const override {
        auto sprite = world().resources().Load<Sprite>(picture);
        if (const Image* image = GetComponent<Image>()) foresight.Add(sprite.get(), *image);
        if (sprite) foresight.Add(sprite.get(), transform(), sprite->size * 0.5f);
    }
};

VZ_REGISTER(PicksPicture, Component) {
    t.Field("picture", &PicksPicture::picture);
}

// A picture of the given own size.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"#ff0000\"/></svg>";
}

class ScenePicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Prefabs");
        fs::create_directories(dir / "GameImages");
        for (const char* name : {"Back", "Panel", "Choice", "Plain", "Wide"})
            Write("GameImages/" + std::string(name) + ".svg", Svg(200, 100));
        Write("Scenes/build.json",
              R"({"scenes": ["Menu", "Broken", {"name": "Menu Again", "file": "Menu"}, "Picks",
                  "Swaps"]})");
        Write("Prefabs/Shelf.json", R"({"object":
            {"name": "Shelf", "rect": true, "size": [300, 300], "children": [
              {"name": "Choice", "rect": true, "size": [100, 100],
               "components": [{"type": "Image", "sprite": "GameImages/Plain"}]}]}})");
        // Drawn at half size: the screen is 384 x 512 pixels for a 768 x 1024 canvas.
        Write("Scenes/Menu.json", R"({"objects": [
            {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
              {"name": "Back", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
               "components": [{"type": "Image", "sprite": "GameImages/Back"}]},
              {"name": "Dialog", "rect": true, "active": false, "size": [400, 200], "children": [
                {"name": "Panel", "rect": true, "size": [200, 120],
                 "components": [{"type": "Image", "sprite": "GameImages/Panel"}]},
                {"name": "Peek", "rect": true, "size": [100, 100],
                 "components": [{"type": "Image", "sprite": "GameImages/Back"}]}]},
              {"name": "Fitted", "rect": true, "size": [400, 400],
               "components": [{"type": "Image", "sprite": "GameImages/Wide", "preserveAspect": true}]},
              {"name": "Lost", "rect": true,
               "components": [{"type": "Image", "sprite": "GameImages/Nowhere"}]},
              {"template": "Prefabs/Shelf", "scale": [2, 2, 1], "overrides": [
                {"object": "Choice", "components": [{"type": "Image", "sprite": "GameImages/Choice"}]}]}
            ]}]})");
        // Pictures known only once components start: one kept to its shape in a square, one
        // picked while hidden, one missing.
        Write("Scenes/Picks.json", R"({"objects": [
            {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
              {"name": "Square", "rect": true, "size": [400, 400], "components": [
                {"type": "Image", "preserveAspect": true},
                {"type": "PicksPicture", "picture": "GameImages/Wide"}]},
              {"name": "Later", "rect": true, "active": false, "size": [100, 100], "scale": [2, 2, 1],
               "components": [{"type": "Image"}, {"type": "PicksPicture", "picture": "GameImages/Panel"}]},
              {"name": "Lost", "rect": true, "size": [100, 100], "components": [
                {"type": "Image"}, {"type": "PicksPicture", "picture": "GameImages/Gone"}]}
            ]}]})");
        // Images whose file's picture a component replaces as it starts: with one found, with
        // one missing, and with one whose file's picture another image shows too.
        Write("Scenes/Swaps.json", R"({"objects": [
            {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
              {"name": "Swapped", "rect": true, "size": [300, 300], "components": [
                {"type": "Image", "sprite": "GameImages/Choice"},
                {"type": "PicksPicture", "picture": "GameImages/Wide"}]},
              {"name": "Kept", "rect": true, "size": [100, 100], "components": [
                {"type": "Image", "sprite": "GameImages/Plain"},
                {"type": "PicksPicture", "picture": "GameImages/Gone"}]},
              {"name": "Shared", "rect": true, "size": [240, 240], "components": [
                {"type": "Image", "sprite": "GameImages/Back"},
                {"type": "PicksPicture", "picture": "GameImages/Panel"}]},
              {"name": "Beside", "rect": true, "size": [60, 60],
               "components": [{"type": "Image", "sprite": "GameImages/Back"}]}
            ]}]})");
        Write("Scenes/Broken.json", R"({"objects": [ {"name": )");
        RenderServer::Install(&server);
        WorldOptions options;
        options.contentDir = dir.string();
        world = std::make_unique<World>(options);
        world->camera().SetScreen({384, 512, 96});
    }
    void TearDown() override {
        world.reset();
        RenderServer::Install(nullptr);
        fs::remove_all(dir);
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    static const PictureRequest* Find(const std::vector<PictureRequest>& asked,
                                      const std::string& picture) {
        auto found = std::find_if(asked.begin(), asked.end(), [&](const PictureRequest& r) {
            return fs::path(r.file).stem() == picture;
        });
        return found == asked.end() ? nullptr : &*found;
    }
    // The size foreseen for a picture, or 0 x 0 when it is not among them.
    static std::pair<int, int> SizeOf(const std::vector<PictureRequest>& asked,
                                      const std::string& picture) {
        const PictureRequest* found = Find(asked, picture);
        return found ? std::pair{found->width, found->height} : std::pair{0, 0};
    }

    QuietLog quiet;
    fs::path dir = fs::temp_directory_path() / ("vz-scene-pictures-" + std::to_string(getpid()));
    RecordingRenderServer server{384, 512};
    std::unique_ptr<World> world;
};

TEST_F(ScenePicturesTest, EachPictureComesAtTheSizeItWillBeDrawn) {
    const size_t objectsBefore = world->objectCount();
    const auto asked = ScenePictures(*world, "Menu");
    const std::pair<int, int> none{0, 0};
    EXPECT_EQ(SizeOf(asked, "Back"), std::pair(384, 512)) << "stretched over the whole canvas";
    EXPECT_EQ(SizeOf(asked, "Panel"), std::pair(100, 60)) << "hidden until later, still foreseen";
    EXPECT_EQ(SizeOf(asked, "Wide"), std::pair(200, 100)) << "kept to its aspect inside the rect";
    EXPECT_EQ(SizeOf(asked, "Choice"), std::pair(100, 100)) << "the override, at the copy's scale";
    EXPECT_EQ(SizeOf(asked, "Plain"), none) << "the template's own picture, replaced";
    EXPECT_EQ(asked.size(), 4u);
    // What waits for a tap is told from what shows from the start; a picture shown by one
    // graphic and hidden in another shows.
    for (auto [picture, shown] : {std::pair{"Panel", false}, {"Back", true}, {"Choice", true}}) {
        ASSERT_TRUE(Find(asked, picture)) << picture;
        EXPECT_EQ(Find(asked, picture)->shown, shown) << picture;
    }
    // The missing picture is said, naming the scene and where, and nothing stays behind.
    EXPECT_TRUE(Log::Contains("preparing \"Menu\""));
    EXPECT_TRUE(Log::Contains("GameImages/Nowhere"));
    EXPECT_EQ(world->objectCount(), objectsBefore);
    EXPECT_EQ(world->Find("Back"), nullptr);
    // A scene played from another's file shows that file's pictures.
    EXPECT_EQ(ScenePictures(*world, "Menu Again").size(), asked.size());
}

TEST_F(ScenePicturesTest, ComponentsSayWhatTheyWillShowOnceTheyStart) {
    const auto asked = ScenePictures(*world, "Picks");
    // Half-size screen. Wide (200 x 100) fills the square's width, and its half-size child.
    EXPECT_EQ(SizeOf(asked, "Wide"), std::pair(200, 100)) << "the larger of the two";
    EXPECT_EQ(SizeOf(asked, "Panel"), std::pair(100, 100)) << "hidden, at its object's scale";
    EXPECT_EQ(asked.size(), 2u);
    auto errors = [] {
        return std::count_if(Log::Lines().begin(), Log::Lines().end(), [](const LogLine& l) {
            return l.level == LogLevel::Error &&
                   l.text.find("GameImages/Gone") != std::string::npos;
        });
    };
    EXPECT_EQ(errors(), 1) << "the missing picture, named";
    // The scene opens all the same, and its start does not say it again.
    ASSERT_TRUE(world->LoadSceneNow("Picks"));
    world->Step(1.0f / 60.0f);
    EXPECT_NE(world->Find("Lost"), nullptr);
    EXPECT_EQ(errors(), 1);
    // What was foreseen is the largest the first frame asks for.
    std::pair<int, int> drawn{0, 0};
    for (const auto& quad : server.Quads()) {
        if (fs::path(server.PictureOf(quad.texture)).stem() != "Wide") continue;
        const auto* t = server.texture(quad.texture);
        drawn = std::max(drawn, std::pair(t->width, t->height));
    }
    EXPECT_EQ(drawn, SizeOf(asked, "Wide"));
}

TEST_F(ScenePicturesTest, APictureAComponentReplacesAtStartIsNotAskedForByItsImage) {
    const auto asked = ScenePictures(*world, "Swaps");
    // Half-size screen: each image's rect in pixels is half its size in canvas units.
    const std::pair<int, int> none{0, 0};
    const struct {
        const char* picture;
        std::pair<int, int> size;
        const char* why;
    } cases[] = {
        {"Wide", {150, 150}, "the picture replacing the file's, over the image's rect"},
        {"Choice", none, "the file's picture, which the image never draws"},
        {"Plain", {50, 50}, "the replacing picture is missing: the file's stays"},
        {"Panel", {120, 120}, "replacing in the shared image"},
        {"Back", {30, 30}, "asked for by the other image only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeOf(asked, c.picture), c.size) << c.picture << ": " << c.why;
    ASSERT_TRUE(Find(asked, "Back"));
    EXPECT_TRUE(Find(asked, "Back")->shown);
}

TEST_F(ScenePicturesTest, AnUnreadableOrUnknownSceneForeseesNothing) {
    EXPECT_TRUE(ScenePictures(*world, "Broken").empty());
    EXPECT_TRUE(Log::Contains("preparing \"Broken\": Scenes/Broken.json: line"));
    EXPECT_TRUE(ScenePictures(*world, "Nowhere").empty());
}

}  // namespace
}  // namespace vz::test
