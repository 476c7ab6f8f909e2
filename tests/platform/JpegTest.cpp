// JPEG encoding survives a round trip through TurboJPEG's decoder; our decoding scales down for
// thumbnails and refuses what is not a whole JPEG.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "engine/platform/Jpeg.h"

namespace vz {
namespace {

// Encodes small computed pictures and checks the bytes with TurboJPEG's own decoder, so that a
// mistake shared by EncodeJpeg and DecodeJpeg cannot hide. The later tests use EncodeJpeg to make
// input for DecodeJpeg, first whole for the scaling steps, then cut or altered for the refusals.
// Failures must give a reason and leave the output empty.
TEST(JpegTest, EncodedFrameDecodesCloseToTheOriginal) {
    const int w = 64, h = 48;
    std::vector<uint8_t> rgb;
    // Red reaches 63 * 4 = 252 and green 47 * 5 = 235, so neither wraps around in a byte. Blue
    // jumps from 200 to 30 at column 32, which gives the encoder a hard edge as well as smooth
    // slopes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.insert(rgb.end(), {uint8_t(x * 4), uint8_t(y * 5), uint8_t(x < 32 ? 200 : 30)});
    for (int quality : {100, 75}) {
        std::vector<uint8_t> jpeg;
        std::string error;
        ASSERT_TRUE(EncodeJpeg(rgb.data(), w, h, quality, jpeg, &error)) << error;
        ASSERT_GT(jpeg.size(), 2u);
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
        // JPEG is lossy even at quality 100, so the limit is on the mean error per colour byte,
        // not on equality.
        EXPECT_LT(total / rgb.size(), quality == 100 ? 1.5 : 4.0) << quality;
    }
}

TEST(JpegTest, NothingToEncodeIsAnError) {
    // Filled beforehand, so that the last check shows a failed call emptying the output.
    std::vector<uint8_t> jpeg{1, 2, 3};
    std::string error;
    EXPECT_FALSE(EncodeJpeg(nullptr, 10, 10, 90, jpeg, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(jpeg.empty());
}

std::vector<uint8_t> Gradient(int w, int h) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(y), 128});
    return rgb;
}

TEST(JpegTest, DecodesWholeOrScaledToTheSideAsked) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(Gradient(200, 100).data(), 200, 100, 90, jpeg, nullptr));
    // A maxSide of 0 asks for full size. TurboJPEG scales in eighths and rounds up: for 60, two
    // eighths of 200 give only 50, so three are used, giving 75 by 38 (37.5 rounded up). For 10,
    // the smallest step of one eighth still gives 25 by 13.
    struct Case {
        int maxSide, width, height;
    };
    // The decoder's own steps: the smallest that keeps the side asked, never larger than the file.
    for (const Case c : {Case{0, 200, 100}, Case{100, 100, 50}, Case{60, 75, 38}, Case{25, 25, 13},
                         Case{10, 25, 13}, Case{500, 200, 100}}) {
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(jpeg, c.maxSide, rgb, w, h, &error)) << error;
        EXPECT_EQ(w, c.width) << c.maxSide;
        EXPECT_EQ(h, c.height) << c.maxSide;
        EXPECT_EQ(rgb.size(), size_t(w) * size_t(h) * 3);
    }
}

TEST(JpegTest, BadDataIsRefusedWithAReason) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(Gradient(64, 64).data(), 64, 64, 90, jpeg, nullptr));
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2));
    // A header claiming 30000 px wide: the frame's size sits after the SOF0 marker.
    std::vector<uint8_t> huge = jpeg;
    // After the two marker bytes come two of length, one of precision and two of height, so the
    // width is at i + 7 and i + 8, high byte first: 30000 is written as 0x75, 0x30.
    for (size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 7] = 30000 >> 8;
            huge[i + 8] = 30000 & 0xFF;
            break;
        }
    }
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"empty", {}},
             {"png", png},
             {"cut short", cut},
             {"huge", huge},
             {"header only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)}}) {
        // The outputs start with content, so the checks below show that a refusal clears them.
        std::vector<uint8_t> rgb{1};
        int w = 1, h = 1;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(bytes, 0, rgb, w, h, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(rgb.empty()) << name;
        EXPECT_EQ(w, 0) << name;
    }
}

}  // namespace
}  // namespace vz
