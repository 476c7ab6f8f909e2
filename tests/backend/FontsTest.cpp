// Text pictures: glyphs land inside the laid-out box, wrapping and alignment place the lines,
// DejaVu fills in for glyphs Comic Neue lacks, text at ever new sizes keeps a few faces open,
// and missing fonts skip the text.
#include <gtest/gtest.h>

#include "engine/backend/Device.h"
#include "engine/backend/Fonts.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

// Renders short texts with Fonts and judges the pixels by ranges, so no stored reference picture
// is needed. InkOf reduces a picture to the bounds and number of its covered pixels, and the first
// test also draws the picture on a headless Device and reads the frame back. An Ink starts inside
// out, so the first covered pixel sets all four sides, while a picture without ink keeps right
// below left and a count of 0.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, count = 0;
};

// The box of pixels with more than half coverage.
Ink InkOf(const Image& image) {
    Ink ink;
    // Rows follow each other without padding, four bytes a pixel: in a picture 10 wide, the pixel
    // at x 3, y 2 starts at byte 92 and its alpha is byte 95.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 128) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

TEST(FontsTest, TextDrawsInsideItsBoxOnTheFrame) {
    std::string error;
    auto device = Device::Create({.width = 64, .height = 64, .headless = true}, &error);
    ASSERT_TRUE(device) << error;
    Fonts fonts;
    Image text;
    TextStyle style{
        .pixelSize = 20, .color = {20 / 255.0f, 40 / 255.0f, 200 / 255.0f, 1}, .bold = true};
    ASSERT_TRUE(fonts.Render("Hi!", style, text));
    EXPECT_EQ(fonts.Measure("Hi!", style).width, text.width);
    EXPECT_EQ(text.rgba[0], 20);  // colour everywhere, coverage in alpha
    // Drawn from x 8 in a frame 64 wide, a text under 50 ends before 58, which leaves columns on
    // the right where stray ink would show.
    ASSERT_LT(text.width, 50);
    TextureId tex = device->CreateTexture(text.width, text.height, text.rgba.data());

    // The quad is exactly as large as the picture and sits on whole pixels, so one texel lands on
    // one pixel.
    const float x0 = 8, y0 = 16, x1 = x0 + text.width, y1 = y0 + text.height;
    const UiVertex v[4] = {{x0, y0, 255, 255, 255, 255, 0, 0},
                           {x1, y0, 255, 255, 255, 255, 1, 0},
                           {x1, y1, 255, 255, 255, 255, 1, 1},
                           {x0, y1, 255, 255, 255, 255, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device->BeginFrame(Color::White());
    device->DrawTriangles(tex, v, 4, idx, 6);
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(device->ReadPixelsRgb(frame, w, h));
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto p = test::PixelAt(frame, w, x, y);
            // From white to the text colour red falls from 255 to 20 but blue only to 200. Red
            // under 128 therefore takes a bit more than half coverage, and the blue test rules out
            // black or grey.
            bool ink = p.r < 128 && p.b > 150;
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            (in ? inside : outside) += ink;
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST(FontsTest, WrappingBreaksLinesWithinTheWidth) {
    Fonts fonts;
    TextStyle one{.pixelSize = 16};
    TextStyle wrapped{.pixelSize = 16, .wrapWidth = 90};
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Image single, lines;
    ASSERT_TRUE(fonts.Render(text, one, single));
    ASSERT_TRUE(fonts.Render(text, wrapped, lines));
    EXPECT_GT(single.width, 200);
    // The picture takes the full wrap width, not the width of its longest line.
    EXPECT_EQ(lines.width, 90);
    EXPECT_GE(lines.height, 4 * single.height);
    // An unbreakable word is cut to fit, and '\n' always starts a line.
    Image cut, paragraphs;
    ASSERT_TRUE(fonts.Render("abcdefghijklmnopqrstuvwxyz", wrapped, cut));
    EXPECT_EQ(cut.width, 90);
    EXPECT_GT(cut.height, single.height);
    EXPECT_LE(InkOf(cut).right, 89);
    // Four lines, the third of them empty: a height above three single lines shows that the empty
    // one takes up room too.
    ASSERT_TRUE(fonts.Render("a\nb\n\nc", one, paragraphs));
    EXPECT_GT(paragraphs.height, 3 * single.height);
}

TEST(FontsTest, AlignmentPlacesLinesInTheBox) {
    Fonts fonts;
    struct Case {
        TextAlign align;
        int minLeft, maxLeft;  // where the ink starts, in a 200 px box
    };
    const Case cases[] = {
        {TextAlign::Left, 0, 10},
        {TextAlign::Center, 60, 90},
        {TextAlign::Right, 120, 170},
    };
    for (const Case& k : cases) {
        Image image;
        ASSERT_TRUE(
            fonts.Render("Yum", {.pixelSize = 24, .wrapWidth = 200, .align = k.align}, image));
        Ink ink = InkOf(image);
        EXPECT_GE(ink.left, k.minLeft) << static_cast<int>(k.align);
        EXPECT_LE(ink.left, k.maxLeft) << static_cast<int>(k.align);
        if (k.align == TextAlign::Right) EXPECT_GE(ink.right, 190);
        // Column 199 is the last, so both sides are margins: ink from 74 to 124 leaves 74 and 75.
        if (k.align == TextAlign::Center) EXPECT_NEAR(ink.left, 199 - ink.right, 6);
    }
}

TEST(FontsTest, FallbackFontDrawsGlyphsTheMainFaceLacks) {
    const std::string text = "\xE2\x86\x92\xE2\x99\xA5";  // an arrow and a heart
    Fonts withFallback;
    // The other paths keep their defaults, so the two Fonts differ in the fallback alone.
    Fonts without(FontFiles{.fallback = ""});
    Image a, b;
    ASSERT_TRUE(withFallback.Render(text, {.pixelSize = 32}, a));
    ASSERT_TRUE(without.Render(text, {.pixelSize = 32}, b));
    EXPECT_NE(a.rgba, b.rgba);
    // The difference alone does not tell which picture holds the glyphs, so the ink is counted as
    // well.
    EXPECT_GT(InkOf(a).count, 40);
}

TEST(FontsTest, TextAtEverNewSizesKeepsAFewFacesOpenAndDrawsTheSameAgain) {
    // A window reshaped again and again asks for text at ever new pixel sizes.
    const std::string text = "Play \xE2\x99\xA5";  // with a glyph from the fallback face
    Fonts fonts;
    Image first, again;
    ASSERT_TRUE(fonts.Render(text, {.pixelSize = 20}, first));
    for (int size = 21; size < 120; ++size) {
        Image image;
        ASSERT_TRUE(fonts.Render(text, {.pixelSize = float(size), .bold = size % 2 == 0}, image));
        EXPECT_GT(InkOf(image).count, size) << size;
    }
    EXPECT_LE(fonts.OpenFaces(), 20u);
    ASSERT_TRUE(fonts.Render(text, {.pixelSize = 20}, again));
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.rgba, first.rgba);
}

TEST(FontsTest, MissingFontsAreLoggedAndTextIsSkipped) {
    // Set up before the Fonts, to hear what they log from construction on.
    test::LogCatcher log;
    Fonts none(FontFiles{.regular = "/nowhere/Regular.otf",
                         .bold = "/nowhere/Bold.otf",
                         .fallback = "/nowhere/Fallback.ttf"});
    Image image;
    EXPECT_FALSE(none.Render("hello", {}, image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_TRUE(log.Has("/nowhere/Regular.otf"));
    EXPECT_TRUE(log.Has("/nowhere/Fallback.ttf"));
    // With the main face gone the fallback carries the text.
    Fonts fallbackOnly(FontFiles{.regular = "/nowhere/Regular.otf"});
    EXPECT_TRUE(fallbackOnly.Render("hello", {}, image));
    EXPECT_GT(InkOf(image).count, 20);
}

}  // namespace
}  // namespace vz::backend
