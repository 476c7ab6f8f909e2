// The album's files: cards and photos listed newest first, cards carrying what they were made
// with, the bound on cards, the table of files that are left out, and a folder that cannot be
// written.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"
#include "game/state/AlbumKeeper.h"
#include "tests/game_album/AlbumFixture.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

const AlbumCard kStrawberry{
    1,
    3,
    2,
    {{"Face", "GameImages/Decoration Scene/Faces/Images/2", {0, 0}, {200, 150}, 0, {1, 1}},
     {"4-Stickers",
      "GameImages/Decoration Scene/Stickers/Images/4",
      {12.5f, -40},
      {120, 120},
      -15,
      {1.2f, 1.2f}}}};
const AlbumCard kGrape{5, 1, 4, {}};

TEST(AlbumTest, CardsAndPhotosListNewestFirstAndCardsCarryWhatTheyWereMadeWith) {
    QuietLog quiet;
    AlbumFolders folders;
    folders.Card(kStrawberry, 30);
    const fs::path older = folders.Photo("01022027101010", 20);
    folders.Card(kGrape, 10);
    const fs::path newer = folders.Photo("01032027101010", 1);

    const std::vector<AlbumEntry> entries = Album::ForGame().List();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].picture, newer.string());
    EXPECT_EQ(entries[0].kind, AlbumEntry::Kind::Photo);
    EXPECT_EQ(entries[1].kind, AlbumEntry::Kind::Card);
    EXPECT_TRUE(SameCard(entries[1].card, kGrape));
    EXPECT_EQ(entries[2].picture, older.string());
    EXPECT_TRUE(SameCard(entries[3].card, kStrawberry));
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i - 1].made, entries[i].made);
    EXPECT_TRUE(fs::exists(entries[1].picture));
    EXPECT_TRUE(fs::exists(entries[1].record));
}

TEST(AlbumTest, OnlyTheNewestCardsAreKeptAndPhotosAreNeverRemovedByTheGame) {
    QuietLog quiet;
    AlbumFolders folders;
    for (int i = 0; i < 4; ++i) folders.Photo("0101202710101" + std::to_string(i), 100 + i);
    const Album album(Album::ForGame().cardFolder(), Album::PhotoFolder(), 3);
    // Two in the same second too: they are told apart, not written over each other.
    for (int hours : {9, 8, 7, 6, 6}) {
        AlbumCard card = kGrape;
        card.stickNum = hours;
        ASSERT_TRUE(album.Keep(card, SmallJpeg(8, 8, 1), AlbumFolders::HoursAgo(hours), nullptr));
    }
    std::vector<int> sticks;
    int photos = 0;
    for (const AlbumEntry& e : album.List()) {
        if (e.kind == AlbumEntry::Kind::Card) sticks.push_back(e.card.stickNum);
        photos += e.kind == AlbumEntry::Kind::Photo;
    }
    EXPECT_EQ(sticks, (std::vector<int>{6, 6, 7}));
    EXPECT_EQ(photos, 4);
    // Nothing of the cards that went is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(album.cardFolder()), fs::directory_iterator()),
              6);
}

TEST(AlbumTest, FilesThatCannotBeShownAreLeftOutWithOneLineEach) {
    QuietLog quiet;
    AlbumFolders folders;
    folders.Card(kGrape, 2);
    folders.Photo("01012027101010", 1);
    const fs::path cards = Album::ForGame().cardFolder(), photos = Album::PhotoFolder();
    const std::string jpeg = AsText(SmallJpeg(8, 8, 5));
    const std::string record = R"({"made": 5, "flavorNum": 1, "stickNum": 1, "shapeNum": 1,)";
    struct Bad {
        fs::path file;
        std::string bytes;
    };
    const std::vector<Bad> bad = {
        {cards / "card-1-000.json", "{\"made\": 1, \"flavorNum\": "},  // cut short
        {cards / "card-2-000.json", "[1, 2, 3]"},                      // not a card
        {cards / "card-3-000.json", record + R"( "picture": "card-gone.jpg"})"},
        {cards / "card-4-000.json", record + R"( "picture": "../../pictures/x.jpg"})"},
        {cards / "card-5-000.json", R"({"made": 5, "flavorNum": 70000, "stickNum": 1,
            "shapeNum": 1, "picture": "card-5-000.jpg"})"},
        {cards / "card-6-000.json",
         record + R"( "picture": "card-6-000.jpg", "parts": [{"x": 1}]})"},
        {cards / "card-7-000.json", record + R"( "picture": "card-7-000.jpg"})"},  // a PNG
        {cards / "card-8-000.json", std::string(size_t{300} * 1024, ' ')},         // huge
        {cards / "notes.txt", "not ours"},
        {photos / "VezeviZeror01012027111111.jpg", ""},  // empty
        {photos / "VezeviZeror01012027121212.jpg", "\x89PNG\r\n\x1a\n...."},
        {photos / "holiday.jpg", jpeg},  // not the game's
    };
    for (const Bad& b : bad) WriteBytes(b.file, b.bytes);
    WriteBytes(cards / "card-5-000.jpg", jpeg);
    WriteBytes(cards / "card-6-000.jpg", jpeg);
    WriteBytes(cards / "card-7-000.jpg", "\x89PNG\r\n\x1a\n....");
    // A photo larger than any of ours (a sparse file: nothing is written).
    const fs::path huge = photos / "VezeviZeror01012027131313.jpg";
    WriteBytes(huge, jpeg);
    fs::resize_file(huge, Album::kMaxPictureBytes + 1);

    Log::ClearLines();
    const std::vector<AlbumEntry> entries = Album::ForGame().List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, AlbumEntry::Kind::Photo);
    EXPECT_TRUE(SameCard(entries[1].card, kGrape));
    for (const Bad& b : bad) EXPECT_EQ(LinesNaming(b.file.string()), 1) << b.file;
    EXPECT_EQ(LinesNaming(huge.string()), 1);
    // Told once a run, not at every opening.
    Log::ClearLines();
    EXPECT_EQ(Album::ForGame().List().size(), 2u);
    EXPECT_EQ(LinesNaming("skipped"), 0);
}

TEST(AlbumTest, AFolderThatCannotBeWrittenKeepsNothingAndTellsTheGrownUpOnce) {
    QuietLog quiet;
    AlbumFolders folders;
    // A file where the folder should be: no folder can be made there, even for root.
    WriteBytes(folders.root / "blocked", "x");
    MainThread::Shared().Drain();
    Toasts::Current().Clear();
    {
        AlbumKeeper keeper(
            Album((folders.root / "blocked" / "Album").string(), Album::PhotoFolder()));
        for (int i = 0; i < 2; ++i) keeper.Keep({kGrape, {}, AlbumFolders::HoursAgo(1)});
        keeper.Finish();
        EXPECT_EQ(keeper.kept(), 0u);
        EXPECT_EQ(keeper.failed(), 2u);
    }
    EXPECT_EQ(LinesNaming("card not kept"), 2);
    // What else the main thread is handed (an earlier test's ad arriving late on a busy
    // machine) is no toast: one toast for the two failures, and nothing behind it.
    MainThread::Shared().Drain();
    ASSERT_TRUE(Toasts::Current().Showing());
    EXPECT_EQ(Toasts::Current().Showing()->text, AlbumKeeper::kCannotKeepToast);
    EXPECT_EQ(Toasts::Current().queued(), 0u);
    Toasts::Current().Clear();
}

}  // namespace
}  // namespace vz::test
