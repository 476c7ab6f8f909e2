// The album scene: the grid newest first, thumbnails from the workers and kept for the next
// opening, the large view and its swipes, play again with a card's choices, delete behind the
// parental gate, and the empty album.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Thumbnails.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/AlbumScene.h"
#include "tests/game_album/AlbumFixture.h"
#include "tests/game_flow/FlowTest.h"
#include "tests/support/InView.h"

namespace vz::test {
namespace {

class AlbumSceneTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        folders.Card({1, 2, 3, {}}, 40);
        folders.Photo("01012027101010", 30);
        folders.Card({4, 5, 2, {}}, 20);
        newestPhoto = folders.Photo("01022027101010", 10);
    }
    AlbumScene* Open() {
        Load("Album Scene");
        return Get<AlbumScene>("SceneManager");
    }
    // Frames until every thumbnail is on show; the workers are real threads, at a low priority,
    // so a busy machine may take seconds.
    void WaitForThumbnails(AlbumScene& album) {
        for (int i = 0; i < 2000 && album.thumbnailsShown() < int(album.entries().size()); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A quick stroke across the named object, as a finger makes it.
    void Swipe(const char* objectName, float dx) {
        EventSystem& events = EventSystem::For(*world);
        glm::vec2 at{0};
        ASSERT_TRUE(events.Resolve({{}, objectName}, at)) << objectName;
        const float pixels = dx * world->camera().CanvasScale();
        events.Push({PointerInput::Kind::Down, at});
        Frame();
        for (int i = 1; i <= 6; ++i) {
            events.Push({PointerInput::Kind::Move, at + glm::vec2(pixels * float(i) / 6, 0)});
            Frame();
        }
        events.Push({PointerInput::Kind::Up, at + glm::vec2(pixels, 0)});
        Frame();
    }

    AlbumFolders folders;
    fs::path newestPhoto;
};

TEST_F(AlbumSceneTest, ListsNewestFirstAndTheSecondOpeningFindsItsThumbnailsKept) {
    AlbumScene* album = Open();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->entries().size(), 4u);
    EXPECT_EQ(album->entries()[0].picture, newestPhoto.string());
    EXPECT_EQ(album->entries()[1].card.flavorNum, 4);
    EXPECT_EQ(album->entries()[3].card.flavorNum, 1);
    EXPECT_FALSE(Find("Empty Album"));
    EXPECT_EQ(Count("Sounds/albumopen"), 1);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Find("Picture " + std::to_string(i))) << i;

    const Thumbnails::Counts before = Thumbnails::Shared().counts();
    WaitForThumbnails(*album);
    EXPECT_EQ(album->thumbnailsShown(), 4);

    Load("MainMenuScene");
    Tap("Album Button");
    Frame();
    album = Get<AlbumScene>("SceneManager");
    ASSERT_NE(album, nullptr) << "the picture book does not open the album";
    WaitForThumbnails(*album);
    EXPECT_EQ(album->thumbnailsShown(), 4);
    const Thumbnails::Counts after = Thumbnails::Shared().counts();
    EXPECT_EQ(after.fromMemory - before.fromMemory, 4u) << "made again instead of kept";
}

TEST_F(AlbumSceneTest, ATapShowsOneLargeASwipeTurnsAndPlayAgainStartsTheCardsRound) {
    AlbumScene* album = Open();
    WaitForThumbnails(*album);
    Tap("Picture 1");
    ASSERT_TRUE(Find("Large View"));
    EXPECT_EQ(album->shownLarge(), 0);
    EXPECT_FALSE(Find("Play Again")) << "a photo has no round to play again";

    Swipe("Photo", -200);
    EXPECT_EQ(album->shownLarge(), 1);
    EXPECT_EQ(Count("Sounds/pageturn"), 1);
    Swipe("Photo", 200);
    EXPECT_EQ(album->shownLarge(), 0);
    Swipe("Photo", -30);  // too short to be a swipe
    EXPECT_EQ(album->shownLarge(), 0);
    Tap("Next");
    ASSERT_EQ(album->shownLarge(), 1);

    Tap("Play Again");
    const GameProps& props = GameProps::For(*world);
    EXPECT_EQ(props.flavorNum, 4);
    EXPECT_EQ(props.stickNum, 5);
    EXPECT_EQ(props.shapeNum, 2);
    Run(4.3);
    EXPECT_EQ(world->activeScene().name, "Making Scene");
}

TEST_F(AlbumSceneTest, DeletingTakesAPassedGate) {
    AlbumScene* album = Open();
    WaitForThumbnails(*album);
    Tap("Picture 1");
    Tap("Delete");
    ASSERT_TRUE(ParentalGate::Asking(*world));
    ParentalGate::For(*world)->CancelClicked();
    Frame();
    EXPECT_TRUE(fs::exists(newestPhoto));
    EXPECT_EQ(album->entries().size(), 4u);

    Tap("Delete");
    AnswerGate(/*right=*/true);
    Frame();
    EXPECT_FALSE(fs::exists(newestPhoto));
    ASSERT_EQ(album->entries().size(), 3u);
    EXPECT_EQ(album->shownLarge(), 0) << "the next picture takes the deleted one's place";
    EXPECT_EQ(album->entries()[0].card.flavorNum, 4);
    EXPECT_FALSE(Find("Picture 4")) << "its cell stays";
    EXPECT_EQ(Album::ForGame().List().size(), 3u);

    // A wrong answer (last: it may shut the gates for a while) deletes nothing either.
    const std::string card = album->entries()[0].picture;
    Tap("Delete");
    AnswerGate(/*right=*/false);
    Frame();
    EXPECT_TRUE(fs::exists(card));
    EXPECT_EQ(album->entries().size(), 3u);
}

TEST_F(AlbumSceneTest, AnEmptyAlbumShowsItsPicture) {
    fs::remove_all(folders.root);
    AlbumScene* album = Open();
    EXPECT_TRUE(album->entries().empty());
    EXPECT_TRUE(Find("Empty Album"));
    BackKey();
    EXPECT_EQ(world->activeScene().name, "MainMenuScene");
}

// A window narrowed while a wide photo is shown large: its frame is fitted again, so that it and
// its close button stay inside the window.
TEST_F(AlbumSceneTest, AWindowChangedUnderTheLargeViewKeepsItsCloseButtonInView) {
    world->camera().SetScreen({1600, 900, 160});
    AlbumScene* album = Open();
    WaitForThumbnails(*album);
    Tap("Picture 1");  // the newest photo, wider than tall
    for (int i = 0; i < 400 && !Thumbnails::Shared().Idle(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    world->camera().SetScreen({236, 550, 160});
    Frame();
    const Screen& s = world->camera().screen();
    Transform* photo = Find("Large View")->transform().Find("Photo");
    ASSERT_NE(photo, nullptr);
    for (Transform* t : {photo, photo->Find("Close")}) {
        ASSERT_NE(t, nullptr);
        const PixelRect r = DrawnRect(*t->AsRect(), world->camera());
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= float(s.width) &&
                    r.max.y <= float(s.height))
            << t->gameObject().name() << " at (" << r.min.x << "," << r.min.y << ")-(" << r.max.x
            << "," << r.max.y << ")";
    }
}

// A scene file that lost its grid: the pictures are listed and thumbnails come for them (asked
// by an opening before), with nowhere to show them; the album says so and plays on.
TEST_F(AlbumSceneTest, AnAlbumWithoutItsGridSaysSoAndPlaysOn) {
    auto* album = world->CreateObject("SceneManager")->AddComponent<AlbumScene>();
    Frame();
    for (const AlbumEntry& entry : album->entries())
        Thumbnails::Shared().Request(entry.picture, 96);
    for (int i = 0; i < 400 && !Thumbnails::Shared().Idle(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Frame();
    EXPECT_EQ(album->entries().size(), 4u);
    EXPECT_EQ(album->thumbnailsShown(), 0);
    EXPECT_TRUE(Log::Contains("has no grid; its 4 pictures cannot be shown"));
}

}  // namespace
}  // namespace vz::test
