// Keeps cards in the album off the frame: the candy's picture is drawn off-screen, encoded and
// written on a thread of its own, so leaving the decoration scene costs its frame nothing.
// One keeper a run (the world's context), finishing what it was given before it goes. When the
// album cannot be written, play goes on and a grown-up is told once by a toast.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/OffscreenCanvas.h"
#include "game/state/Album.h"

namespace vz {

class World;

// A card to keep: what it carries and the pictures that show it, placed in the card's pixels
// (Album::kCardWidth x kCardHeight), back to front.
struct CardToKeep {
    AlbumCard card;
    std::vector<CanvasLayer> layers;
    std::time_t when = 0;
};

class AlbumKeeper {
  public:
    static constexpr const char* kCannotKeepToast = "The album cannot be saved on this device";

    AlbumKeeper();
    explicit AlbumKeeper(Album album);
    ~AlbumKeeper();
    AlbumKeeper(const AlbumKeeper&) = delete;
    AlbumKeeper& operator=(const AlbumKeeper&) = delete;

    // The keeper of the world's run, keeping to the game's album.
    static AlbumKeeper& For(World& world);

    void Keep(CardToKeep card);
    // Waits until every card given so far is kept or has failed (tests, the album's opening).
    void Finish();
    size_t kept() const;
    size_t failed() const;
    const Album& album() const { return album_; }

    // The card's picture: the layers drawn on the card's paper, as JPEG. A layer that cannot
    // be decoded is left out (logged); false only when nothing could be encoded.
    [[nodiscard]] static bool Draw(const CardToKeep& card, std::vector<std::uint8_t>& jpeg,
                                   std::string* error);

  private:
    void Run();
    void Failed(const std::string& why);

    Album album_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<CardToKeep> queue_;
    bool busy_ = false, stopping_ = false, told_ = false;
    size_t kept_ = 0, failed_ = 0;
    std::thread thread_;
};

}  // namespace vz
