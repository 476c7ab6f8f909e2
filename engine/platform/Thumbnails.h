// Small pictures of JPEG files (the album's photos and cards), made on worker threads and kept in
// memory, so a grid of sixty opens without a frame decoding anything and opens again quickly.
// A picture's thumbnail is kept by its file, its size on disk and its time written: a file
// replaced under the same name is made again. Kept thumbnails are held as small JPEGs (about a
// tenth of their pixels), decoded again on a worker when asked for: a long run that sees
// hundreds of pictures holds a few MB, not tens. The frame takes finished ones a few at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vz {

struct Thumbnail {
    std::string file;
    int side = 0;  // as asked
    int width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> rgb;  // 24-bit, rows top-down; null: failed
    std::string error;                                     // why it failed
    bool fromMemory = false;                               // kept from an earlier asking
};

class Thumbnails {
  public:
    // The game's: its threads start on first use and live as long as the process.
    static Thumbnails& Shared();

    // `memoryBytes` bounds the thumbnails kept (as JPEG); the least recently asked go first.
    Thumbnails(int threads, size_t memoryBytes);
    ~Thumbnails();
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;

    // Asks for the file's picture scaled to about `side` px on its longer side (at least that,
    // by the decoder's own steps, never larger than the file). One kept from before is ready
    // at the next Take; `keep` false makes one that is not kept (a picture shown large).
    void Request(const std::string& file, int side, bool keep = true);
    // Up to `count` finished, in the order asked.
    std::vector<Thumbnail> Take(size_t count);
    // Drops every request not yet finished and every one finished but not taken (the album
    // closed); what is kept stays kept.
    void Forget();
    // Whether nothing is queued, being made or waiting to be taken.
    bool Idle() const;

    struct Counts {
        size_t made = 0, fromMemory = 0, failed = 0;
        size_t keptBytes = 0;  // of the kept thumbnails' JPEGs
    };
    Counts counts() const;

  private:
    struct Job {
        std::string file;
        int side = 0;
        bool keep = true;
        std::uint64_t generation = 0;
    };
    using Key = std::string;  // file, size, time written and side
    struct Kept {
        std::vector<std::uint8_t> jpeg;
        std::list<Key>::iterator use;
    };

    void Run();
    static Key KeyOf(const std::string& file, int side, bool& found);
    static Thumbnail Make(const std::string& file, int side);
    static Thumbnail FromKept(const std::string& file, int side,
                              const std::vector<std::uint8_t>& jpeg);
    void KeepLocked(const Key& key, std::vector<std::uint8_t> jpeg);
    // The kept thumbnail's JPEG, or false.
    bool LookUpLocked(const Key& key, std::vector<std::uint8_t>& jpeg);

    const size_t memoryLimit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queued_;
    std::deque<Thumbnail> finished_;
    size_t running_ = 0;
    std::uint64_t generation_ = 0;  // raised by Forget: what was asked before is not wanted
    std::map<Key, Kept> kept_;
    std::list<Key> uses_;  // most recent first
    Counts counts_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vz
