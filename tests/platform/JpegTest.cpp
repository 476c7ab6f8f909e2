// JPEG encoding survives a round trip through TurboJPEG's decoder.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "engine/platform/Jpeg.h"

namespace vz {
namespace {

// Encodes a small made-up picture, decodes it again and compares the average difference per byte,
// since lossy coding rules out an exact match. The error case checks that a failed call leaves a
// message and no output.
TEST(JpegTest, EncodedFrameDecodesCloseToTheOriginal) {
    const int w = 64, h = 48;
    std::vector<uint8_t> rgb;
    // Three bytes a pixel without row padding, 64 * 48 * 3 = 9216 in all. The largest values are
    // 63 * 4 = 252 and 47 * 5 = 235, so nothing wraps, and blue jumps from 200 to 30 halfway
    // across.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.insert(rgb.end(), {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x < 32 ? 200 : 30)});
    for (int quality : {100, 75}) {
        std::vector<uint8_t> jpeg;
        std::string error;
        ASSERT_TRUE(EncodeJpeg(rgb.data(), w, h, quality, jpeg, &error)) << error;
        ASSERT_GT(jpeg.size(), 2u);
        // FF D8 is the marker that starts a JPEG stream.
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);

        tjhandle decoder = tjInitDecompress();
        int dw = 0, dh = 0, subsampling = 0, colorspace = 0;
        ASSERT_EQ(tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &dw, &dh, &subsampling,
                                      &colorspace),
                  0);
        ASSERT_EQ(dw, w);
        ASSERT_EQ(dh, h);
        std::vector<uint8_t> back(rgb.size());
        ASSERT_EQ(
            tjDecompress2(decoder, jpeg.data(), jpeg.size(), back.data(), w, w * 3, h, TJPF_RGB, 0),
            0);
        tjDestroy(decoder);
        double total = 0;
        // Both bytes are promoted to int before the subtraction, so a negative difference reaches
        // abs intact.
        for (size_t i = 0; i < rgb.size(); ++i) total += std::abs(rgb[i] - back[i]);
        EXPECT_LT(total / rgb.size(), quality == 100 ? 1.5 : 4.0) << quality;
    }
}

TEST(JpegTest, NothingToEncodeIsAnError) {
    // Filled beforehand to show that a failure empties the output.
    std::vector<uint8_t> jpeg{1, 2, 3};
    std::string error;
    EXPECT_FALSE(EncodeJpeg(nullptr, 10, 10, 90, jpeg, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(jpeg.empty());
}

}  // namespace
}  // namespace vz
