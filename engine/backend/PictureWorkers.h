// Threads that decode and rasterise pictures ahead of their first draw, so the frame that
// shows a new scene only uploads what is ready instead of rasterising on the main thread.
// Jobs are taken back on the main thread: finished ones a few at a time, or one that a draw
// needs now (waited for when a worker has it, done at once when none has started it).
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/ImageLoader.h"

struct SDL_PixelFormat;

namespace vz::backend {

class RasterCache;

struct PictureJob {
    std::string file;
    int width = 0, height = 0;  // as a draw asked for it
    // OnDisk: only made sure of in the disk cache, nothing comes back.
    ImageLoader::Wanted wanted = ImageLoader::Wanted::PixelsOrStored;
    ImageLoader::DecodedPicture result;
    std::string error;
    size_t waitingBytes = 0;  // of pixels finished and not yet taken
};

class PictureWorkers {
  public:
    // Decoded pixels waiting for the main thread stay under waitingBytes (but for one picture,
    // however large): a full-window picture is megabytes.
    PictureWorkers(const RasterCache* disk, int threads, size_t waitingBytes = size_t{4} << 20);
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    // A raster already stored on disk comes back only named, to be read as it is uploaded.
    void Submit(const std::string& file, int width, int height,
                ImageLoader::Wanted wanted = ImageLoader::Wanted::PixelsOrStored);
    // Whether a job for the file is queued, running or finished and not yet taken.
    bool Has(const std::string& file) const;
    // Whether no job is queued, running or waiting to be taken.
    bool Idle() const;
    // The jobs for this file, finished (empty when none was submitted).
    std::vector<std::unique_ptr<PictureJob>> Take(const std::string& file);
    // Up to `count` finished jobs, oldest first.
    std::vector<std::unique_ptr<PictureJob>> TakeFinished(size_t count);

  private:
    void Run();
    bool MayStart(const PictureJob& job) const;
    static void Work(PictureJob& job, const RasterCache* disk);
    static size_t BytesOf(const PictureJob& job);

    const RasterCache* disk_;
    const size_t inFlight_;  // jobs running or finished and not yet taken, at most
    const size_t waitingLimit_;
    size_t waitingBytes_ = 0;  // of the jobs running (as asked) and finished (as decoded)
    mutable std::mutex mutex_;
    std::condition_variable wake_, finishedOne_;
    std::deque<std::unique_ptr<PictureJob>> queued_, finished_;
    std::vector<const PictureJob*> running_;
    bool stopping_ = false;
    // SDL shares one record per pixel format among all surfaces, made by the first thread to
    // ask for it, under a spin lock of its own. The formats decoding produces are asked for
    // here, before the workers start, so the workers only ever share records complete before
    // they began (the thread sanitizer, blind to SDL's lock, can see that too).
    std::vector<SDL_PixelFormat*> formats_;
    std::vector<std::thread> threads_;
};

}  // namespace vz::backend
