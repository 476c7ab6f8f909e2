// The child's album: a card kept for every decorated candy (a picture of it and what it
// carries) in the game's data folder, beside the photos the camera saves. Cards are written
// atomically and only the newest are kept; photos are the child's and go only when a grown-up
// deletes one. Reading skips whatever is damaged, cut short, huge or not ours, with one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "game/state/DecoratedCandy.h"

namespace vz {

// What a kept candy carries: the child's three choices and the pictures on it (face, bow,
// pieces), as the decoration scene records them for the run.
struct AlbumCard {
    int flavorNum = 0, stickNum = 0, shapeNum = 0;
    std::vector<CandyPart> parts;
};

struct AlbumEntry {
    enum class Kind { Card, Photo };
    Kind kind = Kind::Card;
    std::string picture;  // the JPEG shown
    std::string record;   // a card's description file; empty for photos
    std::time_t made = 0;
    AlbumCard card;  // cards only
};

class Album {
  public:
    // How many cards are kept; the oldest go as new ones come. A page keeps fewer, since its
    // storage quota holds everything the game stores.
#ifdef __EMSCRIPTEN__
    static constexpr size_t kMaxCards = 24;
#else
    static constexpr size_t kMaxCards = 60;
#endif
    // Pictures larger than this are no picture of ours.
    static constexpr std::uintmax_t kMaxPictureBytes = std::uintmax_t{24} << 20;
    static constexpr int kCardWidth = 360, kCardHeight = 480;

    Album(std::string cardFolder, std::string photoFolder, size_t maxCards = kMaxCards);
    // The game's album: cards in the data folder's "Album", photos where the camera saves them.
    static Album ForGame();
    static std::string PhotoFolder();

    // Every picture, newest first. Files that cannot be shown are left out, each told once a run.
    std::vector<AlbumEntry> List() const;
    // Keeps a card with its picture (JPEG bytes) made at `when`: the picture, then the record
    // that names it, each written whole or not at all; then the oldest cards beyond the bound
    // go. False, with *error, when the folder cannot be made or written: nothing is left half
    // written.
    [[nodiscard]] bool Keep(const AlbumCard& card, std::span<const std::uint8_t> jpeg,
                            std::time_t when, std::string* error) const;
    // Removes the picture (and a card's record). False, logged, when it cannot be removed.
    [[nodiscard]] bool Delete(const AlbumEntry& entry) const;

    // Tells that a file is left out of the album, once a run for each file.
    static void TellSkipped(const std::string& file, const std::string& why);

    const std::string& cardFolder() const { return cardFolder_; }
    const std::string& photoFolder() const { return photoFolder_; }

  private:
    void ListCards(std::vector<AlbumEntry>& out) const;
    void ListPhotos(std::vector<AlbumEntry>& out) const;
    void Trim() const;

    std::string cardFolder_, photoFolder_;
    size_t maxCards_;
};

}  // namespace vz
