// Drawing through the Device, checked on small frames read back from the renderer, on OpenGL
// and on SDL's software renderer alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/backend/Device.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

using test::Near;
using test::PixelAt;
using test::Quad;
using test::Rgb;
using test::Rgba;

// The side of the square output. The coordinates in the tests below are worked out for 64 and do
// not follow if it changes.
constexpr int kSize = 64;
// How far a colour may be off, since renderers round blending and filtering differently.
constexpr int kTolerance = 8;
// As a corner colour it leaves a texture's pixels as they are, because the two are multiplied.
const Rgba kWhite;

// Opens a fresh headless Device for each test, on the SDL renderer named by the test's parameter.
class DrawTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // SDL reads this variable when a renderer is made, so it is set only around Create. It is
        // unset before the ASSERT, which returns on failure and would otherwise leave the choice
        // to the tests that follow.
        setenv("SDL_RENDER_DRIVER", GetParam(), 1);
        std::string error;
        device = Device::Create({.width = kSize, .height = kSize, .headless = true}, &error);
        unsetenv("SDL_RENDER_DRIVER");
        ASSERT_TRUE(device) << error;
        // Another renderer may have been opened in place of the one asked for. Skipping keeps its
        // results from passing under the wrong name.
        if (device->RendererName() != GetParam()) {
            GTEST_SKIP() << GetParam() << " renderer not available here";
        }
    }

    // A texture of w x h pixels of one colour.
    TextureId Solid(int w, int h, Rgba c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        return device->CreateTexture(w, h, px.data());
    }

    // One quad as two triangles: four corners shared by six indices. Texture 0 draws in the corner
    // colours alone.
    void Draw(TextureId tex, const Quad& q) {
        device->DrawTriangles(tex, q.v, 4, Quad::kIndices, 6);
    }

    // Reads the frame back as three bytes a pixel. The tests call it before EndFrame, since SDL
    // does not promise what the back buffer holds once it is presented. The checks are EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    std::vector<uint8_t> Frame() {
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadPixelsRgb(rgb, w, h));
        EXPECT_EQ(w, kSize);
        EXPECT_EQ(h, kSize);
        return rgb;
    }

    std::unique_ptr<Device> device;
};

TEST_P(DrawTest, RotatedScaledHalfTransparentQuadLandsOnItsPixels) {
    // Left half red, right half blue, stretched from 4x4 to 40x16 and turned by 30 degrees.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (x < 2)
                px.insert(px.end(), {255, 0, 0, 255});
            else
                px.insert(px.end(), {0, 0, 255, 255});
        }
    TextureId tex = device->CreateTexture(4, 4, px.data());
    ASSERT_NE(tex, 0u);
    const float angle = std::numbers::pi_v<float> / 6;
    device->BeginFrame(Color::White());
    // Quad takes its centre and half its size, so 20 and 8 make 40x16. The alpha of 128 comes from
    // the corners; the texture itself is opaque.
    Draw(tex, Quad(32, 32, 20, 8, angle, {255, 255, 255, 128}));
    auto frame = Frame();

    // Takes a point in the quad's own axes, turns it by the same angle and moves it to the centre.
    // For example (16, 0) becomes (45.9, 40) and reads pixel (45, 40).
    auto at = [&](float lx, float ly) {
        float x = 32 + lx * std::cos(angle) - ly * std::sin(angle);
        float y = 32 + lx * std::sin(angle) + ly * std::cos(angle);
        return PixelAt(frame, kSize, static_cast<int>(x), static_cast<int>(y));
    };
    // Alpha 128 over white leaves 127/255 of the white: red stays 255, and green and blue become
    // 127.
    const Rgb halfRed{255, 127, 127}, halfBlue{127, 127, 255}, background{255, 255, 255};
    struct Probe {
        float lx, ly;
        Rgb expected;
    };
    // The colour probes stay at least 10 from the seam between red and blue, as a smoothing filter
    // mixes the two near it: each texel is 10 wide here. The background probes lie 13 across and
    // 25 along, past the half sizes of 8 and 20.
    const Probe probes[] = {
        {-10, 0, halfRed},   {-10, 4, halfRed},    {-10, -4, halfRed},  {-16, 0, halfRed},
        {10, 0, halfBlue},   {10, 4, halfBlue},    {10, -4, halfBlue},  {16, 0, halfBlue},
        {0, 13, background}, {0, -13, background}, {25, 0, background}, {-25, 0, background},
    };
    for (const Probe& p : probes) {
        Rgb got = at(p.lx, p.ly);
        EXPECT_TRUE(Near(got, p.expected, kTolerance))
            << "at local (" << p.lx << ", " << p.ly << ") got " << got.r << "," << got.g << ","
            << got.b;
    }
    // Unrotated, the corner of its bounding box would be covered; turned, it is not.
    EXPECT_TRUE(Near(PixelAt(frame, kSize, 12, 17), background, kTolerance));
}

// Triangles with the same texture may be sent together, but red drawn before and after blue must
// not be merged into one run.
TEST_P(DrawTest, DrawOrderDecidesOverlapAcrossTextureRuns) {
    TextureId red = Solid(2, 2, {255, 0, 0, 255});
    const Quad a(24, 24, 16, 16, 0, kWhite);            // textured red, 8..40
    const Quad b(40, 40, 16, 16, 0, {0, 0, 255, 255});  // untextured blue, 24..56
    const Quad c(48, 48, 12, 12, 0, kWhite);            // textured red again, 36..60
    const Rgb redPx{255, 0, 0}, bluePx{0, 0, 255};
    // Expected colours where the squares overlap: (30, 30) lies in a and b, (38, 38) in all three,
    // (16, 16) in a alone and (50, 28) in b alone.
    struct Case {
        const char* order;
        Rgb at30, at38, at16, at50x28;
    };
    // In "abc" the pixel at 38 is red only if c is drawn after b; joining c to a's run would leave
    // it blue. In "acb" b comes last and covers both overlaps.
    const Case cases[] = {
        {"abc", bluePx, redPx, redPx, bluePx},
        {"acb", bluePx, bluePx, redPx, bluePx},
        {"bac", redPx, redPx, redPx, bluePx},
    };
    for (const Case& k : cases) {
        device->BeginFrame(Color::White());
        for (const char* p = k.order; *p; ++p) {
            if (*p == 'a') Draw(red, a);
            if (*p == 'b') Draw(0, b);
            if (*p == 'c') Draw(red, c);
        }
        auto frame = Frame();
        device->EndFrame();
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 30, 30), k.at30, kTolerance)) << k.order;
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 38, 38), k.at38, kTolerance)) << k.order;
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 16, 16), k.at16, kTolerance)) << k.order;
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 50, 28), k.at50x28, kTolerance)) << k.order;
    }
}

// New pixels leave triangles queued before them as they were; an opaque texture (drawn
// without blending) made half transparent blends again within the same frame.
TEST_P(DrawTest, UpdatedTextureLeavesEarlierTrianglesAsTheyWere) {
    struct Case {
        Rgba replacement;
        Rgb expected;
    };
    // The second replacement is blue at alpha 128 over white, so red and green come out at 127.
    // Drawn without blending it would be plain blue.
    const Case cases[] = {{{0, 255, 0, 255}, {0, 255, 0}}, {{0, 0, 255, 128}, {127, 127, 255}}};
    for (const Case& k : cases) {
        TextureId tex = Solid(2, 2, {255, 0, 0, 255});
        device->BeginFrame(Color::White());
        Draw(tex, Quad(16, 32, 10, 10, 0, kWhite));
        std::vector<uint8_t> replacement;
        for (int i = 0; i < 4; ++i)
            replacement.insert(replacement.end(), {k.replacement.r, k.replacement.g,
                                                   k.replacement.b, k.replacement.a});
        // Both quads use the same texture id, so only this call parts them: what was queued with
        // the old red must be drawn before the pixels change.
        ASSERT_TRUE(device->UpdateTexture(tex, replacement.data()));
        Draw(tex, Quad(48, 32, 10, 10, 0, kWhite));
        auto frame = Frame();
        device->EndFrame();
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 16, 32), {255, 0, 0}, kTolerance));
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 48, 32), k.expected, kTolerance))
            << int(k.replacement.a);
        // New pixels keep the texture's size. Once destroyed, the id answers with a width of 0.
        EXPECT_EQ(device->TextureSize(tex).width, 2);
        device->DestroyTexture(tex);
        EXPECT_EQ(device->TextureSize(tex).width, 0);
    }
}

TEST_P(DrawTest, BadDrawsAreLoggedAndSkipped) {
    test::LogCatcher log;
    TextureId red = Solid(2, 2, {255, 0, 0, 255});
    device->BeginFrame(Color::White());
    const Quad q(32, 32, 30, 30, 0, kWhite);
    Draw(777, q);  // unknown texture
    // Indices 0 and 1 are good but 9 is past the four corners, and one bad index drops the whole
    // draw.
    const int badIndices[] = {0, 1, 9};
    device->DrawTriangles(red, q.v, 4, badIndices, 3);
    // A width of 0 gives the id 0, which means no texture.
    EXPECT_EQ(device->CreateTexture(0, 5, nullptr), 0u);
    auto frame = Frame();
    // No tolerance here: with every draw skipped, the pixel is the clear colour itself.
    EXPECT_TRUE(Near(PixelAt(frame, kSize, 32, 32), {255, 255, 255}, 0));
    EXPECT_TRUE(log.Has("unknown texture 777"));
    EXPECT_TRUE(log.Has("triangle index 9"));
}

// A frame whose first draw paints every pixel opaquely is not cleared first, and looks as if
// it had been; any other first draw is drawn over the clear colour.
TEST_P(DrawTest, TheClearIsLeftOutOnlyUnderAFullOpaqueFirstDraw) {
    const TextureId red = Solid(2, 2, {255, 0, 0, 255});
    const TextureId see = Solid(2, 2, {255, 0, 0, 128});
    // halfRed here is red at alpha 128 over the green clear colour, so the blend also shows that
    // the clear took place.
    const Rgb redPx{255, 0, 0}, bluePx{0, 0, 255}, clear{0, 255, 0}, halfRed{127, 127, 0};
    // The left half only: (40, 32) falls outside it and keeps the clear colour, while (1, 1) is
    // painted.
    const PixelRect left{0, 0, 32, 64};
    struct Case {
        const char* what;
        TextureId texture;
        Quad quad;
        const PixelRect* clip;
        int clears;
        Rgb middle, corner;  // at (40, 32) and at (1, 1)
    };
    // Turned by 45 degrees, a square of half side 40 has bounds that reach past the whole output,
    // yet its edge crosses the diagonal 40 from the centre. Pixel (1, 1) is about 44 away and
    // stays bare, so judging by the bounds alone would wrongly leave out the clear.
    const float turn = std::numbers::pi_v<float> / 4;
    const Case cases[] = {
        {"an opaque picture over all", red, Quad(32, 32, 32, 32, 0, kWhite), nullptr, 0, redPx,
         redPx},
        {"a plain colour over all, and past the edges", 0,
         Quad(32, 32, 40, 36, 0, {0, 0, 255, 255}), nullptr, 0, bluePx, bluePx},
        {"a picture seen through", see, Quad(32, 32, 32, 32, 0, kWhite), nullptr, 1, halfRed,
         halfRed},
        {"an opaque colour seen through", red, Quad(32, 32, 32, 32, 0, {255, 255, 255, 128}),
         nullptr, 1, halfRed, halfRed},
        {"half the output", red, Quad(48, 32, 16, 32, 0, kWhite), nullptr, 1, redPx, clear},
        {"a clipped draw", red, Quad(32, 32, 32, 32, 0, kWhite), &left, 1, clear, redPx},
        {"turned, its corners short of the output's", red, Quad(32, 32, 40, 40, turn, kWhite),
         nullptr, 1, redPx, clear},
    };
    for (const Case& k : cases) {
        // The frame before leaves other pixels behind, which a skipped clear must never show.
        device->BeginFrame(Color{1, 0, 1, 1});
        device->EndFrame();
        device->BeginFrame(Color{0, 1, 0, 1});
        // Set for each case, null included, so that the clip of one case does not carry over into
        // the next.
        device->SetClipRect(k.clip);
        Draw(k.texture, k.quad);
        auto frame = Frame();
        device->EndFrame();
        // Read after EndFrame, as the counts are those of the last finished frame.
        EXPECT_EQ(device->LastFrameCounts().clears, k.clears) << k.what;
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 40, 32), k.middle, kTolerance)) << k.what;
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 1, 1), k.corner, kTolerance)) << k.what;
    }
    // A frame that draws nothing is all clear colour.
    device->BeginFrame(Color{0, 1, 0, 1});
    // No draw comes to settle whether to clear, so the green must be there by the time the pixels
    // are read.
    auto frame = Frame();
    device->EndFrame();
    EXPECT_EQ(device->LastFrameCounts().clears, 1);
    EXPECT_TRUE(Near(PixelAt(frame, kSize, 40, 32), clear, kTolerance));
}

// The driver's warm-up draws between frames, and the clear that makes it let go of destroyed
// textures, never show: the next frame paints over them, cleared or covered.
TEST_P(DrawTest, WarmUpSpecksNeverShow) {
    const TextureId red = Solid(2, 2, {255, 0, 0, 255});
    int steps = 0;
    // The covered pass matters most: a full opaque first draw leaves out the clear, so the picture
    // alone must hide what was drawn between the frames.
    for (bool covered : {false, true}) {
        ASSERT_TRUE(device->WarmUpStep());
        ++steps;
        // Made and destroyed at once, so the next call has a texture to let go of.
        device->DestroyTexture(Solid(2, 2, {0, 0, 255, 255}));
        device->LetGoOfDestroyedTextures();
        device->BeginFrame(Color{0, 1, 0, 1});
        if (covered) Draw(red, Quad(32, 32, 32, 32, 0, kWhite));
        auto frame = Frame();
        device->EndFrame();
        EXPECT_TRUE(Near(PixelAt(frame, kSize, 0, 0), covered ? Rgb{255, 0, 0} : Rgb{0, 255, 0},
                         kTolerance))
            << (covered ? "covered" : "cleared");
    }
    while (device->WarmUpStep()) ASSERT_LT(++steps, 100);
    // Once the steps have run out, a further call must go on returning false.
    EXPECT_FALSE(device->WarmUpStep()) << "done for good";
}

// The first frame is drawn with one kind of draw, after the warm-up met it before any frame:
// what it shows is what any later frame drawing the same shows, pixel for pixel, and the speck
// is painted over.
TEST_P(DrawTest, TheFirstFrameShowsWhatLaterFramesShow) {
    device->WarmUpNow();
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i)
        px.insert(px.end(), {uint8_t(40 + i * 10), uint8_t(200 - i * 7), uint8_t(i * 13), 255});
    const TextureId opaque = device->CreateTexture(4, 4, px.data());
    const TextureId see = Solid(2, 2, {0, 0, 255, 100});
    std::vector<std::vector<uint8_t>> frames;
    for (int frame = 0; frame < 2; ++frame) {
        device->BeginFrame(Color{0, 1, 0, 1});
        Draw(opaque, Quad(32, 32, 32, 32, 0, kWhite));
        Draw(see, Quad(20, 40, 10, 10, 0, kWhite));
        frames.push_back(Frame());
        device->EndFrame();
        EXPECT_EQ(device->LastFrameCounts().clears, 0) << "frame " << frame;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
}

// Runs every DrawTest once for each name.
INSTANTIATE_TEST_SUITE_P(Renderers, DrawTest, testing::Values("opengl", "software"));

TEST(DeviceTest, HeadlessRunsOnOpenGlAndLogsWhichOne) {
    test::LogCatcher log;
    std::string error;
    auto device = Device::Create({.width = 48, .height = 80, .headless = true}, &error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->OutputSize().width, 48);
    EXPECT_EQ(device->OutputSize().height, 80);
    EXPECT_GT(device->Dpi(), 0);
    EXPECT_TRUE(log.Has("renderer " + device->RendererName()));
    // This machine's Mesa gives GL to the offscreen driver; elsewhere the software renderer
    // takes over and says so.
    if (device->RendererName() == "software") EXPECT_TRUE(log.Has("40 times slower"));
    // The first Device is still open in this scope, and only one may be at a time: the second
    // Create gives null and says why.
    std::string error2;
    EXPECT_FALSE(Device::Create({.headless = true}, &error2));
    EXPECT_EQ(error2, "a Device is already open");
}

TEST(DeviceTest, NoDisplayIsOneLineError) {
    // Keeps the variables' values, as the environment is shared by all tests in the process. An
    // empty entry means there is nothing to put back.
    std::string saved[3];
    const char* names[3] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    std::string error;
    auto device = Device::Create({}, &error);
    // Put back before the skip below, which returns from the test.
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
    // SDL may still find a display with the variables gone; there is then no error to check.
    if (device) GTEST_SKIP() << "this machine has a display (" << device->RendererName() << ")";
    EXPECT_EQ(error, "no display found; run headless with --headless");
}

TEST(DeviceTest, ClipboardRoundTrips) {
    std::string error;
    auto device = Device::Create({.width = 16, .height = 16, .headless = true}, &error);
    ASSERT_TRUE(device) << error;
    ASSERT_TRUE(device->SetClipboardText("pasta \xC3\xA9"));
    // The last two bytes are one accented letter in UTF-8, so text beyond ASCII must come back
    // byte for byte.
    EXPECT_EQ(device->GetClipboardText(), "pasta \xC3\xA9");
}

}  // namespace
}  // namespace vz::backend
