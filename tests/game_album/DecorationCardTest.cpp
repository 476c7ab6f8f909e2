// Leaving the decoration scene keeps the candy as a card: the child's choices, the pictures on it,
// and a picture of the candy alone drawn off-screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/SdlPicturePixels.h"
#include "engine/platform/Jpeg.h"
#include "game/flow/DecorationScene.h"
#include "game/state/AlbumKeeper.h"
#include "tests/game_album/AlbumFixture.h"
#include "tests/game_decoration/DecorationFixture.h"

namespace vz::test {
namespace {

class DecorationCardTest : public DecorationFixture {
  protected:
    AlbumFolders folders;
    backend::SdlPicturePixels pixels{""};
    PicturePixels::Scoped decoding{pixels};
};

TEST_F(DecorationCardTest, TheRoundIsKeptAsACardWithWhatItCarried) {
    // The choices the scene dressed the candy in are the card's.
    GameProps& props = GameProps::For(*world);
    props.flavorNum = 3;
    props.stickNum = 4;
    props.shapeNum = 1;
    LoadDecoration();
    Apply(Category("Stickers"), 2);
    Apply(Category("Faces"), 3);
    const std::string sticker = "GameImages/Decoration Scene/Stickers/Images/2";
    const std::string face = "GameImages/Decoration Scene/Faces/Images/3";

    Get<DecorationScene>("SceneManager")->OnNextClicked();
    AlbumKeeper::For(*world).Finish();

    const std::vector<AlbumEntry> entries = Album::ForGame().List();
    ASSERT_EQ(entries.size(), 1u);
    const AlbumCard& card = entries[0].card;
    EXPECT_EQ(card.flavorNum, 3);
    EXPECT_EQ(card.stickNum, 4);
    EXPECT_EQ(card.shapeNum, 1);
    // The run's record of the candy is what the card carries.
    EXPECT_TRUE(SameCard(card, {3, 4, 1, DecoratedCandy::For(*world).parts}));
    std::vector<std::string> pictures;
    for (const CandyPart& p : card.parts) pictures.push_back(p.picture);
    EXPECT_THAT(pictures, ::testing::UnorderedElementsAre(sticker, face));

    // The picture: the candy on the card's paper, whatever the window.
    const auto bytes = fs::file_size(entries[0].picture);
    std::vector<std::uint8_t> jpeg(bytes), rgb;
    std::ifstream(entries[0].picture, std::ios::binary)
        .read(reinterpret_cast<char*>(jpeg.data()), std::streamsize(bytes));
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(jpeg, 0, rgb, w, h, &error)) << error;
    EXPECT_EQ(w, Album::kCardWidth);
    EXPECT_EQ(h, Album::kCardHeight);
    const auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };
    const std::uint8_t* corner = at(4, 4);
    EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 235) << "the paper is drawn behind it";
    // Something other than paper across the upper middle, where the candy is.
    int drawn = 0;
    for (int y = h / 5; y < h / 2; y += 4) {
        const std::uint8_t* p = at(w / 2, y);
        drawn +=
            std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) >
            60;
    }
    EXPECT_GT(drawn, 10) << "no candy on the card";
}

}  // namespace
}  // namespace vz::test
