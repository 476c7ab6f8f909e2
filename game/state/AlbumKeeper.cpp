// The album keeper's thread: draw, encode, write, and tell the grown-up once when it cannot.
#include "game/state/AlbumKeeper.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Jpeg.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Toasts.h"

namespace vz {
namespace {
constexpr int kCardJpegQuality = 88;
// The card's paper, the warm white of the album's pages.
constexpr std::uint8_t kCardPaper[3] = {255, 248, 238};
}  // namespace

AlbumKeeper::AlbumKeeper() : AlbumKeeper(Album::ForGame()) {}

AlbumKeeper::AlbumKeeper(Album album) : album_(std::move(album)) {
    // Run uses the mutex, queue and flags at once, so the thread starts in the body, when the
    // members are ready; thread_ is also declared last.
    thread_ = std::thread([this] { Run(); });
}

AlbumKeeper::~AlbumKeeper() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that Run cannot miss it between testing its condition and going to
        // sleep. The join comes after the lock is released, since Run needs the mutex to finish.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

AlbumKeeper& AlbumKeeper::For(World& world) {
    return world.context().Get<AlbumKeeper>();
}

void AlbumKeeper::Keep(CardToKeep card) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(card));
    }
    wake_.notify_all();
}

void AlbumKeeper::Finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run takes a card out before drawing it, and busy_ covers that
    // time.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

size_t AlbumKeeper::kept() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

size_t AlbumKeeper::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

bool AlbumKeeper::Draw(const CardToKeep& card, std::vector<std::uint8_t>& jpeg,
                       std::string* error) {
    OffscreenCanvas canvas(Album::kCardWidth, Album::kCardHeight, kCardPaper[0], kCardPaper[1],
                           kCardPaper[2]);
    for (const CanvasLayer& layer : card.layers) {
        std::string why;
        if (!canvas.Draw(layer, &why)) Log::Warning("album: a piece of the card left out: " + why);
    }
    return EncodeJpeg(canvas.rgb().data(), canvas.width(), canvas.height(), kCardJpegQuality, jpeg,
                      error);
}

void AlbumKeeper::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // What was given is kept even when the run ends: the child made it.
        if (queue_.empty()) return;
        CardToKeep card = std::move(queue_.front());
        queue_.pop_front();
        // Set in the same hold of the lock as the pop, so Finish never sees an empty queue and an
        // idle thread while a card is in hand.
        busy_ = true;
        lock.unlock();
        std::vector<std::uint8_t> jpeg;
        std::string error;
        // Nothing is written when drawing fails, and error then holds the reason from whichever
        // step failed.
        const bool ok = Draw(card, jpeg, &error) && album_.Keep(card.card, jpeg, card.when, &error);
        if (ok) {
            Log::Info(Cat("album: kept a card (flavour ", card.card.flavorNum, ", stick ",
                          card.card.stickNum, ", shape ", card.card.shapeNum, ", ",
                          card.card.parts.size(), " parts)"));
        } else {
            // Called with the mutex released, because Failed locks it itself and a std::mutex
            // cannot be locked twice by one thread.
            Failed(error);
        }
        lock.lock();
        ++(ok ? kept_ : failed_);
        busy_ = false;
        idle_.notify_all();
    }
}

void AlbumKeeper::Failed(const std::string& why) {
    Log::Error("album: card not kept: " + why);
    bool tell = false;
    {
        std::lock_guard lock(mutex_);
        // exchange returns the old value: false the first time, so tell is true, and true from
        // then on.
        tell = !std::exchange(told_, true);
    }
    // Toasts belong to the frame; the game goes on as it was.
    if (tell)
        MainThread::Shared().Post(
            [] { Toasts::Current().ShowToast(kCannotKeepToast, Toasts::kLong); });
}

}  // namespace vz
