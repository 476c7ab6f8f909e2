// Thumbnails: made on the workers, kept, made again for a replaced file, and a damaged file
// failing with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/Jpeg.h"
#include "engine/platform/Thumbnails.h"
#include "tests/platform/PlatformTestSupport.h"

namespace vz {
namespace {

// Writes real JPEG files of one even shade, asks Thumbnails for small versions and collects the
// results by polling, since they are made on other threads. The counts and the fromMemory flag
// tell a kept thumbnail from a newly made one. Results may arrive in any order, so the checks on a
// pair hold for either file.
void WriteJpeg(const std::string& file, int w, int h, uint8_t shade) {
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3, shade), jpeg;
    ASSERT_TRUE(EncodeJpeg(rgb.data(), w, h, 90, jpeg, nullptr));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
}

// Gives up after about 2000 * 5 ms, ten seconds, and may then return fewer than asked, so callers
// check the size before they index.
std::vector<Thumbnail> TakeAll(Thumbnails& thumbnails, size_t count) {
    std::vector<Thumbnail> out;
    for (int i = 0; i < 2000 && out.size() < count; ++i) {
        for (Thumbnail& t : thumbnails.Take(count)) out.push_back(std::move(t));
        if (out.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return out;
}

TEST(ThumbnailsTest, KeptForTheNextAskingUntilTheFileChanges) {
    const auto dir = test::FreshFolder("thumbs");
    const std::string a = (dir / "a.jpg").string(), b = (dir / "b.jpg").string();
    WriteJpeg(a, 800, 400, 200);
    WriteJpeg(b, 300, 600, 50);
    Thumbnails thumbnails(2, 1 << 20);

    thumbnails.Request(a, 200);
    thumbnails.Request(b, 200);
    auto first = TakeAll(thumbnails, 2);
    ASSERT_EQ(first.size(), 2u);
    for (const Thumbnail& t : first) {
        ASSERT_TRUE(t.rgb) << t.file << ": " << t.error;
        EXPECT_FALSE(t.fromMemory);
        // With the decoder's steps of an eighth, 800 by 400 would come out as 200 by 100, and 300
        // by 600 as 113 by 225, because two eighths of 600 is only 150.
        EXPECT_GE(std::max(t.width, t.height), 200);
        EXPECT_LT(std::max(t.width, t.height), 400) << "a thumbnail is not the whole picture";
    }
    EXPECT_EQ(thumbnails.counts().made, 2u);

    thumbnails.Request(a, 200);
    thumbnails.Request(b, 200);
    auto second = TakeAll(thumbnails, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].fromMemory && second[1].fromMemory);
    EXPECT_EQ(thumbnails.counts().made, 2u);
    EXPECT_EQ(thumbnails.counts().fromMemory, 2u);

    // The same name, a new picture: made anew, not the old one shown.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The pause before this leaves room for the new file to get a later modification time than the
    // old one.
    WriteJpeg(a, 400, 400, 10);
    thumbnails.Request(a, 200);
    auto third = TakeAll(thumbnails, 1);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_FALSE(third[0].fromMemory);
    // The old picture was twice as wide as high, so equal sides show that the new one was read.
    EXPECT_EQ(third[0].width, third[0].height);
}

TEST(ThumbnailsTest, DamagedOrMissingFilesFailAndForgetDropsWhatWasAsked) {
    const auto dir = test::FreshFolder("thumbs-bad");
    const std::string cut = (dir / "cut.jpg").string(), good = (dir / "good.jpg").string();
    WriteJpeg(good, 64, 64, 100);
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    Thumbnails thumbnails(1, 1 << 20);
    thumbnails.Request(cut, 32);
    thumbnails.Request((dir / "gone.jpg").string(), 32);
    auto failed = TakeAll(thumbnails, 2);
    ASSERT_EQ(failed.size(), 2u);
    // A failure is delivered through Take like any other result, with no pixels but with a reason.
    for (const Thumbnail& t : failed) {
        EXPECT_FALSE(t.rgb) << t.file;
        EXPECT_FALSE(t.error.empty()) << t.file;
    }
    EXPECT_EQ(thumbnails.counts().failed, 2u);

    // When Forget is called, some of these may be waiting, in progress or already done; none of
    // them may come out afterwards.
    for (int i = 0; i < 20; ++i) thumbnails.Request(good, 32);
    thumbnails.Forget();
    // Take is tried only once the workers are idle, since an empty answer before that could simply
    // mean that a picture was still being made.
    for (int i = 0; i < 2000 && !thumbnails.Idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(thumbnails.Idle());
    EXPECT_TRUE(thumbnails.Take(50).empty()) << "what was asked before Forget still came";
}

}  // namespace
}  // namespace vz
