// Pictures from files: SVG at a wanted size with its size attributes, PNG at its own size,
// the size-bucketed cache, and missing or broken files as errors.
#include <gtest/gtest.h>

#include "engine/backend/ImageLoader.h"
#include "engine/backend/Png.h"
#include "tests/backend/Support.h"

namespace vz::backend {
namespace {

// Writes small pictures to a scratch folder, asks an ImageLoader for them by path, and checks the
// sizes, pixels, identity and error text that come back. A helper samples pixels at fractions of
// the picture, so checks hold whatever exact size a raster was given. Returned images are compared
// as handles: equal means the very same cached object, not merely equal pixels. Most tests keep
// one loader throughout, because what an earlier request left in its cache is part of what they
// check.
std::array<int, 4> Rgba(const Image& image, float fx, float fy) {
    // fx and fy must be at least 0 and below 1; at 1.0 the index would fall one past the last
    // column or row.
    int x = static_cast<int>(fx * image.width), y = static_cast<int>(fy * image.height);
    // Rows are packed, four bytes a pixel with no padding; the cast makes the product size_t
    // rather than int.
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageLoaderTest, SvgIsRasterisedToCoverTheWantedSize) {
    test::ScratchDir dir;
    const std::string path = dir.File("picture.svg", test::kSvg);
    ImageLoader loader;
    std::string error;
    auto image = loader.LoadSized(path, 200, 60, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_GE(image->width, 200);
    EXPECT_LT(image->width, 240);
    // The picture is twice as wide as high; 2 px of slack lets the height round by one.
    EXPECT_NEAR(image->height * 2, image->width, 2);
    EXPECT_EQ(Rgba(*image, 0.25f, 0.5f), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Rgba(*image, 0.9f, 0.5f), (std::array<int, 4>{255, 0, 0, 255}));

    // A wanted height wider in aspect than the picture drives the width.
    auto tall = loader.LoadSized(path, 10, 150, &error);
    ASSERT_TRUE(tall) << error;
    // Width 10 alone would need only 5 rows, while 150 rows need some 300 columns, so the height
    // decides.
    EXPECT_GE(tall->height, 150);

    float w = 0, h = 0;
    ASSERT_TRUE(loader.NativeSize(path, w, h, &error)) << error;
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    auto native = loader.Load(path, &error);
    ASSERT_TRUE(native) << error;
    // The larger rasters made above must not answer a request for the native size.
    EXPECT_EQ(native->width, 100);
}

TEST(ImageLoaderTest, SlowlyScalingPictureReusesItsRaster) {
    test::ScratchDir dir;
    const std::string path = dir.File("picture.svg", test::kSvg);
    ImageLoader loader;
    // A height of 0 asks for nothing, so the width alone picks the bucket.
    auto first = loader.LoadSized(path, 200, 0, nullptr);
    ASSERT_TRUE(first);
    for (int width = 200; width <= first->width; ++width) {
        EXPECT_EQ(loader.LoadSized(path, width, 0, nullptr), first) << width;
    }
    // One pixel past the raster's width it would have to be stretched, so a new one is due.
    auto bigger = loader.LoadSized(path, first->width + 1, 0, nullptr);
    ASSERT_TRUE(bigger);
    EXPECT_GT(bigger->width, first->width);
    // Every bucket stays within a sixteenth (or 16 px) of what was asked: a background of 720
    // px is not rasterised 768 wide.
    for (int px : {1, 15, 17, 100, 129, 600, 720, 1000, 2047}) {
        // For 720 the bound is max(736, 766) = 766, which a bucket of 768 would miss; for 100 the
        // 16 px term wins, giving 116.
        int bucket = ImageLoader::BucketSize(px);
        EXPECT_GE(bucket, px);
        EXPECT_LE(bucket, std::max(px + 16, px + px / 16 + 1)) << px;
    }
    // At the cap the bucket is smaller than the request, so the lower bound checked in the loop no
    // longer applies.
    EXPECT_EQ(ImageLoader::BucketSize(100000), 4096);
}

TEST(ImageLoaderTest, CacheDropsLeastRecentlyUsedPicturesPastItsBound) {
    test::ScratchDir dir;
    // Three files with the same content: the cache must tell them apart by path, or loading c
    // would push nothing out.
    const std::string a = dir.File("a.svg", test::kSvg), b = dir.File("b.svg", test::kSvg),
                      c = dir.File("c.svg", test::kSvg);
    // One native raster takes 100 * 50 * 4 = 20000 bytes, so the bound is 40000 and a third raster
    // would make 60000.
    ImageLoader loader(size_t{100} * 50 * 4 * 2);  // room for two native rasters
    auto firstA = loader.Load(a, nullptr);
    auto firstB = loader.Load(b, nullptr);
    ASSERT_TRUE(firstA && firstB);
    EXPECT_EQ(loader.Load(a, nullptr), firstA);  // a is now the most recent
    loader.Load(c, nullptr);                     // so b goes
    EXPECT_EQ(loader.CachedBytes(), size_t{100} * 50 * 4 * 2);
    // a has to be asked for before b. The order of use is now a, c, so loading b first would push
    // a out and fail this check.
    EXPECT_EQ(loader.Load(a, nullptr), firstA);
    auto secondB = loader.Load(b, nullptr);
    EXPECT_NE(secondB, firstB);
    EXPECT_EQ(firstB->width, 100);  // what a caller holds outlives the cache
}

TEST(ImageLoaderTest, NativeSizeReadsSvgAttributes) {
    struct Case {
        const char* attributes;
        float width, height;
    };
    // An inch is 96 px and 72pt is an inch. A missing side follows the viewBox shape: 60 wide in
    // 120x60 gives 60 * 60 / 120 = 30. Percentages fall back to the viewBox, and stroke-width must
    // not be taken for width.
    const Case cases[] = {
        {R"(width="40" height="30")", 40, 30},
        {R"(width="40px" height="30px" viewBox="0 0 4 3")", 40, 30},
        {R"(width="1in" height="72pt")", 96, 96},
        {R"(viewBox="0 0 120 60")", 120, 60},
        {R"(width="60" viewBox="0,0,120,60")", 60, 30},
        {R"(width="100%" height="100%" viewBox="0 0 10 20")", 10, 20},
        {R"(stroke-width="5" viewBox="0 0 10 20")", 10, 20},
    };
    test::ScratchDir dir;
    for (const Case& k : cases) {
        std::string svg =
            std::string(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" )") +
            k.attributes + R"(><rect width="10" height="10"/></svg>)";
        // Every case rewrites the same s.svg, so a fresh loader ensures that nothing kept for that
        // path answers the next one.
        ImageLoader loader;
        float w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(loader.NativeSize(dir.File("s.svg", svg), w, h, &error))
            << k.attributes << error;
        EXPECT_FLOAT_EQ(w, k.width) << k.attributes;
        EXPECT_FLOAT_EQ(h, k.height) << k.attributes;
    }
}

TEST(ImageLoaderTest, PngLoadsAtItsOwnSize) {
    test::ScratchDir dir;
    const std::string path = dir.File("frame.png");
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) rgb.insert(rgb.end(), {uint8_t(x * 50), uint8_t(y * 100), 7});
    ASSERT_TRUE(WritePng(path, rgb.data(), 5, 3));
    ImageLoader loader;
    std::string error;
    auto image = loader.LoadSized(path, 500, 300, &error);
    ASSERT_TRUE(image) << error;
    // ASSERT, not EXPECT: the pixel lookup below relies on these dimensions.
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    // 0.8 * 5 = 4 and 0.7 * 3 = 2.1 pick pixel (4, 2), written as 4 * 50, 2 * 100, 7. The file has
    // no alpha, so it loads as opaque.
    EXPECT_EQ(Rgba(*image, 0.8f, 0.7f), (std::array<int, 4>{200, 200, 7, 255}));
    float w = 0, h = 0;
    EXPECT_TRUE(loader.NativeSize(path, w, h, &error));
    EXPECT_EQ(w, 5);
}

TEST(ImageLoaderTest, MissingOrBrokenFileIsAnErrorNamingIt) {
    test::ScratchDir dir;
    // The explicit length keeps the embedded zero bytes: 8 of signature, 4 of chunk length and 4
    // of chunk type, ending before any header data.
    const std::string pngHeaderOnly("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string paths[] = {
        dir.File("absent.png"),
        dir.File("noise.png", "this is not a picture at all"),
        dir.File("cut.png", pngHeaderOnly),
        dir.File("empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"),
    };
    ImageLoader loader;
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_FALSE(loader.LoadSized(path, 64, 64, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        float w = 0, h = 0;
        // Cleared so that the path found below comes from NativeSize and not from the LoadSized
        // failure.
        error.clear();
        EXPECT_FALSE(loader.NativeSize(path, w, h, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(ImageLoaderTest, HugeThinOrUndecodablePicturesAreCappedOrRefusedWithTheReason) {
    test::ScratchDir dir;
    auto svg = [](const char* size) {
        return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + size +
               R"(><rect width="1" height="1" fill="#ff0000"/></svg>)";
    };
    ImageLoader loader;
    std::string error;
    // A picture a pixel wide and ten thousand high: capped in both directions.
    const std::string thin = dir.File("thin.svg", svg(R"(width="1" height="10000")"));
    // 10000 is under the 16384 limit on a picture's side, so the file is accepted, but over the
    // 4096 raster cap. At 64 wide its shape would call for 640000 rows.
    for (int wanted : {0, 64, 4096}) {
        auto image = loader.LoadSized(thin, wanted, wanted, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_LE(image->width, 4096);
        EXPECT_LE(image->height, 4096);
    }

    std::vector<uint8_t> rgb(size_t{64} * 64 * 3, 90);
    const std::string whole = dir.File("whole.png");
    ASSERT_TRUE(WritePng(whole, rgb.data(), 64, 64));
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        std::string file;
        const char* error;
    };
    // 1e39 overflows a float and must still count as too large. In huge.png bytes 16 to 23, the
    // big-endian width and height, become 100000 each while the header's checksum stays as it was,
    // so the size has to be judged before that mismatch is reported. cut.png keeps its valid 64x64
    // header and fails only in the decoding.
    const Case cases[] = {
        {dir.File("huge.svg", svg(R"(width="1e39" height="1e39")")), "larger than 16384 px a side"},
        {dir.File("tall.svg", svg(R"(width="1" height="100000")")), "larger than 16384 px a side"},
        {dir.File("huge.png", bytes.substr(0, 16) + std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8) +
                                  bytes.substr(24)),
         "larger than 16384 px a side"},
        // The decoder's own reason follows its name.
        {dir.File("cut.png", bytes.substr(0, bytes.size() / 2)), "cannot decode image"},
        {dir.File("old.bmp", "BM" + std::string(60, '\0')), "neither a PNG nor an SVG"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(loader.LoadSized(c.file, 64, 64, &error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vz::backend
