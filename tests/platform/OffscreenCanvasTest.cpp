// The off-screen canvas places a picture by its corners (so turned and flipped pieces come out
// as shown) and blends it over what is there.
#include <gtest/gtest.h>

#include <array>

#include "engine/platform/OffscreenCanvas.h"

namespace vz {
namespace {

// A 2 x 2 picture: red, green on top; blue, transparent below.
RgbaPixels Quad() {
    return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}};
}

std::array<int, 3> At(const OffscreenCanvas& c, int x, int y) {
    const uint8_t* p = &c.rgb()[(size_t(y) * size_t(c.width()) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

TEST(OffscreenCanvasTest, PicturesGoWhereTheirCornersSay) {
    using C = std::array<int, 3>;
    const C red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, paper{10, 20, 30};
    struct Case {
        const char* name;
        CanvasLayer layer;
        C topLeft, topRight, bottomLeft, bottomRight;  // the canvas's quarters
    };
    const Case cases[] = {
        {"upright", {"", {0, 0}, {40, 0}, {0, 40}}, red, green, blue, paper},
        {"mirrored", {"", {40, 0}, {0, 0}, {40, 40}}, green, red, paper, blue},
        // a quarter turn clockwise: the picture's top runs down the right side
        {"turned", {"", {40, 0}, {40, 40}, {0, 0}}, blue, red, paper, green},
    };
    for (const Case& c : cases) {
        OffscreenCanvas canvas(40, 40, 10, 20, 30);
        canvas.DrawPixels(Quad(), c.layer);
        EXPECT_EQ(At(canvas, 5, 5), c.topLeft) << c.name;
        EXPECT_EQ(At(canvas, 34, 5), c.topRight) << c.name;
        EXPECT_EQ(At(canvas, 5, 34), c.bottomLeft) << c.name;
        EXPECT_EQ(At(canvas, 34, 34), c.bottomRight) << c.name;
    }
}

TEST(OffscreenCanvasTest, AlphaBlendsAndWhatLiesOutsideIsLeftAlone) {
    OffscreenCanvas canvas(20, 10, 0, 0, 0);
    const RgbaPixels white{1, 1, {255, 255, 255, 255}};
    CanvasLayer half{"", {0, 0}, {10, 0}, {0, 10}, 0.5f};
    canvas.DrawPixels(white, half);
    EXPECT_EQ(At(canvas, 5, 5), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(At(canvas, 15, 5), (std::array<int, 3>{0, 0, 0}));
    // Partly off the canvas, and a picture of no area: no harm.
    canvas.DrawPixels(white, {"", {15, -5}, {40, -5}, {15, 20}});
    canvas.DrawPixels(white, {"", {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(At(canvas, 17, 9), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(At(canvas, 5, 5), (std::array<int, 3>{128, 128, 128}));
}

}  // namespace
}  // namespace vz
