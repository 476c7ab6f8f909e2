// Pictures, textures and materials by resource path, read without any renderer; a scene file
// setting UI fields; and screen captures shown as sprites.
#include <fstream>

#include "engine/core/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

// Each case goes through a real file, since ReadPictureSize takes a path; it needs neither a World
// nor a render server.
TEST(PictureSizeTest, SvgAttributesAndPngHeadersGiveTheNativeSize) {
    struct Case {
        const char* file;
        // A std::string because the PNG cases contain zero bytes, at which a plain C string would
        // end. Their lengths are given by hand: 16 bytes are the signature, the chunk length and
        // the IHDR tag, stopping just before the width; 24 bytes add width and height, each
        // 0x000186a0, which is 100000.
        std::string content;
        float width, height;  // 0: an error is expected
        // A part of the expected message, compared only when the width is 0.
        const char* error;
    };
    // Lengths come out at 96 pixels to the inch: 72pt is one inch, so 96, and 50.8mm is two, so
    // 192. A side left out follows the viewBox's shape: width 100 with a 64 x 32 box gives a
    // height of 100 * 32 / 64 = 50. Percentages give no size of their own, so the viewBox decides.
    // In prolog.svg the stroke-width of 3 must not be taken for the width.
    const Case cases[] = {
        {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"></svg>)",
         120, 80, ""},
        {"points.svg", R"(<svg width="72pt" height="36pt">)", 96, 48, ""},
        {"millimetres.svg", R"(<svg width="25.4mm" height="50.8mm">)", 96, 192, ""},
        {"viewbox.svg", R"(<svg viewBox="0 0 64 32">)", 64, 32, ""},
        {"one-side.svg", R"(<svg width="100" viewBox="0 0 64 32">)", 100, 50, ""},
        {"percent.svg", R"(<svg width="100%" height="100%" viewBox="0,0,30,20">)", 30, 20, ""},
        {"prolog.svg",
         "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg\n stroke-width='3' width='40' "
         "height='20'>",
         40, 20, ""},
        {"bare.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">)", 0, 0,
         "neither width and height nor a viewBox"},
        {"words.svg", "hello", 0, 0, "no <svg> tag"},
        {"short.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), 0, 0,
         "broken PNG header"},
        {"fake.png", "not a picture", 0, 0, "neither a PNG nor an SVG"},
        // What a picture is goes by what it holds, as the render server decodes it, not by its
        // name; and an <svg> tag the rasteriser would not find is none.
        {"drawn.png", R"(<svg width="40" height="20">)", 40, 20, ""},
        {"late.svg", "<!--" + std::string(5000, ' ') + R"(--><svg width="40" height="20">)", 0, 0,
         "no <svg> tag"},
        // Sizes no screen shows: refused before anything would be rasterised at them.
        {"huge.svg", R"(<svg width="1e39" height="1e39">)", 0, 0, "larger than 16384 px a side"},
        {"thin.svg", R"(<svg width="1" height="100000">)", 0, 0, "larger than 16384 px a side"},
        {"huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 24),
         0, 0, "larger than 16384 px a side"},
    };
    const auto dir = std::filesystem::temp_directory_path() / "vz-picture-sizes";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        // Binary mode keeps the line-end bytes of the PNG signature as written. The unnamed stream
        // closes at the end of the statement, so the file is complete before it is read below.
        std::ofstream(path, std::ios::binary) << c.content;
        float w = 0, h = 0;
        std::string error;
        const bool ok = Texture2D::ReadPictureSize(path, w, h, error);
        // EXPECT rather than ASSERT, so that one failing case neither skips the others nor leaves
        // the directory behind.
        EXPECT_EQ(ok, c.width > 0) << error;
        if (ok) {
            EXPECT_NEAR(w, c.width, 1e-3);
            EXPECT_NEAR(h, c.height, 1e-3);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The message has to name the file as well as the reason.
            EXPECT_NE(error.find(c.file), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(dir);
}

// Adds nothing to UiTest but a suite name for the tests below.
class ResourceTest : public UiTest {};

TEST_F(ResourceTest, PicturesTexturesAndMaterialsLoadByPath) {
    auto box = LoadSprite("GameImages/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec2(200, 100));
    EXPECT_EQ(box->path, "GameImages/Box");
    auto dot = LoadSprite("GameImages/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size, glm::vec2(6, 3));
    auto star = world->resources().Load<Texture2D>("GameImages/Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->width(), 64);
    EXPECT_TRUE(star->isPicture());

    auto sparkle = world->resources().Load<Material>("Materials/Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->mainTexture, star);  // one cached texture
    EXPECT_NEAR(sparkle->color.a, 0.8f, 1e-2);

    // A broken material still loads; what is wrong is logged with its file and place.
    auto broken = world->resources().Load<Material>("Materials/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->mainTexture, nullptr);
    // Both messages come from the one load above: a missing texture does not keep the unknown key
    // from being reported.
    EXPECT_TRUE(Log::Contains(
        "Materials/Broken.json: mainTexture: missing texture \"GameImages/Nowhere\""));
    EXPECT_TRUE(Log::Contains("Materials/Broken.json: shine: unknown key \"shine\""));
    EXPECT_EQ(LoadSprite("GameImages/Nope"), nullptr);
    EXPECT_TRUE(Log::Contains("missing sprite \"GameImages/Nope\""));
}

// Builds its own World over a temporary content directory, because the picture has to exist and
// still be unreadable.
TEST(BrokenPictureTest, APictureThatIsThereButUnreadableSaysWhyNotMissing) {
    QuietLog quiet;
    // The process id keeps two runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vz-broken-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "GameImages");
    std::ofstream(dir / "GameImages/Noise.png") << "not a picture";
    WorldOptions options;
    options.contentDir = dir.string();
    World world(options);
    // The result is null, just as for a missing sprite; only the log tells the two apart.
    EXPECT_EQ(world.resources().Load<Sprite>("GameImages/Noise"), nullptr);
    EXPECT_TRUE(Log::Contains("sprite \"GameImages/Noise\" cannot be read: "));
    EXPECT_TRUE(Log::Contains("Noise.png: neither a PNG nor an SVG picture"));
    EXPECT_FALSE(Log::Contains("missing sprite"));

    // A scene file's field says the same, in its file and place.
    nlohmann::json doc;
    std::string error;
    // The text is well-formed JSON, so parsing succeeds; the bad picture only comes out in
    // CheckDocument, which looks it up through the world's resources.
    ASSERT_TRUE(SceneFile::ParseText(
        R"({"objects": [{"name": "A", "rect": true, "components": [{"type": "Image", "sprite": "GameImages/Noise"}]}]})",
        "t.json", doc, error));
    const auto errors = SceneFile::CheckDocument(world, doc, "t.json");
    ASSERT_EQ(errors.size(), 1u);
    // The place reads from the outside in: file, object index and name, component index and type,
    // then field.
    EXPECT_NE(errors[0].find("t.json: objects[0] \"A\".components[0] (Image).sprite: sprite "
                             "\"GameImages/Noise\" cannot be read: "),
              std::string::npos)
        << errors[0];
    std::filesystem::remove_all(dir);
}

TEST_F(ResourceTest, SceneFilesSetUiFieldsAndBindButtons) {
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    // Looks for the file's name anywhere in the log, so a complaint about any field in it fails
    // here.
    EXPECT_FALSE(Log::Contains("Menu.json")) << "the scene loads without errors";
    GameObject* picture = world->Find("Picture");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->GetComponent<Image>();
    EXPECT_EQ(image->sprite->size, glm::vec2(200, 100));
    EXPECT_NEAR(image->alpha(), 0.5f, 1e-2);
    auto* text = world->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(text->bold);
    auto* play = world->Find("Play")->GetComponent<Button>();
    ASSERT_NE(play->pressedSprite, nullptr);
    play->Press();  // bound to the picture's SetNativeSize
    // The native size is that of the sprite the scene set, 200 x 100.
    EXPECT_EQ(picture->rectTransform()->size(), glm::vec2(200, 100));
    Frame();
    EXPECT_EQ(server.Quads().size(), 3u);
}

TEST_F(ResourceTest, AScreenCaptureIsATextureASpriteCanShow) {
    auto shot = Texture2D::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 768);
    EXPECT_EQ(shot->height(), 1024);
    EXPECT_EQ(shot->format(), PixelFormat::Rgb8);
    // Three bytes a pixel with no padding between rows: 768 * 1024 * 3 = 2359296.
    EXPECT_EQ(shot->pixels().size(), 768u * 1024u * 3u);
    auto sprite = Sprite::FromTexture(shot);
    EXPECT_EQ(sprite->size, glm::vec2(768, 1024));
    Image* image = AddImage("Snapshot", {0, 0}, {384, 512});
    image->sprite = sprite;
    RawImage* raw = Add("Raw", {0, 0}, {100, 100})->AddComponent<RawImage>();
    raw->texture = shot;
    // Drawn twice, so that a texture made anew each frame and kept would raise the live count
    // above one.
    Frame();
    Frame();
    const auto quads = server.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The two rects differ, 384 x 512 and 100 x 100, yet share a texture: captured pixels are not
    // made again for each drawn size, as pictures are rasterised for theirs.
    EXPECT_EQ(quads[0].texture, quads[1].texture);  // one server texture for both, made once
    EXPECT_EQ(server.texture(quads[0].texture)->kind, "pixels");
    EXPECT_EQ(server.LiveTextures(), 1);
    // The image, the raw image and the two local pointers all have to let go. No frame runs before
    // the count is checked, so the server texture must go with its last holder and not wait for
    // the next draw.
    image->sprite = nullptr;
    raw->texture = nullptr;
    sprite.reset();
    shot.reset();
    EXPECT_EQ(server.LiveTextures(), 0);
    // Without a renderer there is nothing to capture, and it says so.
    RenderServer::Install(nullptr);
    EXPECT_EQ(Texture2D::CaptureScreen(), nullptr);
    EXPECT_TRUE(Log::Contains("screen capture: nothing draws in this run"));
}

}  // namespace
}  // namespace vz::test
