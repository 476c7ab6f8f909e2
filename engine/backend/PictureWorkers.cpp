// The worker pool: one queue under one mutex; decoding runs outside it.
#include "engine/backend/PictureWorkers.h"

#include <SDL.h>

#include <algorithm>

namespace vz::backend {
namespace {

// Moves the jobs for `file` out of `from` into `to`.
void MoveJobsFor(const std::string& file, std::deque<std::unique_ptr<PictureJob>>& from,
                 std::vector<std::unique_ptr<PictureJob>>& to) {
    for (auto it = from.begin(); it != from.end();) {
        if ((*it)->file == file) {
            to.push_back(std::move(*it));
            it = from.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

PictureWorkers::PictureWorkers(const RasterCache* disk, int threads, size_t waitingBytes)
    : disk_(disk), inFlight_(size_t(std::max(threads, 1))), waitingLimit_(waitingBytes) {
    // What the SVG reader and the PNG reader make, and what other pictures are converted to.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24})
        if (SDL_PixelFormat* held = SDL_AllocFormat(format)) formats_.push_back(held);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

PictureWorkers::~PictureWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (SDL_PixelFormat* format : formats_) SDL_FreeFormat(format);
}

void PictureWorkers::Work(PictureJob& job, const RasterCache* disk) {
    job.result =
        ImageLoader::DecodeFile(job.file, job.width, job.height, disk, &job.error, job.wanted);
    // Made only for the disk cache: the pixels are not waited for.
    if (job.wanted == ImageLoader::Wanted::OnDisk) job.result.image.reset();
}

size_t PictureWorkers::BytesOf(const PictureJob& job) {
    // Not decoded yet (or made for the disk only, whose pixels live while it runs): about the
    // size asked for.
    return size_t(std::max(job.width, 1)) * size_t(std::max(job.height, 1)) * 4;
}

bool PictureWorkers::MayStart(const PictureJob& job) const {
    if (running_.size() + finished_.size() >= inFlight_) return false;
    return (running_.empty() && finished_.empty()) || waitingBytes_ + BytesOf(job) <= waitingLimit_;
}

void PictureWorkers::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Finished pictures wait for the main thread, which uploads a few a frame: a worker
        // that ran ahead of it would only pile up decoded pixels, megabytes each.
        wake_.wait(lock,
                   [&] { return stopping_ || (!queued_.empty() && MayStart(*queued_.front())); });
        if (stopping_) return;
        std::unique_ptr<PictureJob> job = std::move(queued_.front());
        queued_.pop_front();
        running_.push_back(job.get());
        const size_t asked = BytesOf(*job);
        waitingBytes_ += asked;
        lock.unlock();
        Work(*job, disk_);
        lock.lock();
        std::erase(running_, job.get());
        job->waitingBytes = job->result.image ? job->result.image->rgba.size() : 0;
        waitingBytes_ = waitingBytes_ - asked + job->waitingBytes;
        finished_.push_back(std::move(job));
        finishedOne_.notify_all();
    }
}

void PictureWorkers::Submit(const std::string& file, int width, int height,
                            ImageLoader::Wanted wanted) {
    auto job = std::make_unique<PictureJob>();
    job->file = file;
    job->width = width;
    job->height = height;
    job->wanted = wanted;
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool PictureWorkers::Has(const std::string& file) const {
    std::lock_guard lock(mutex_);
    auto same = [&](const auto& job) { return job->file == file; };
    return std::any_of(queued_.begin(), queued_.end(), same) ||
           std::any_of(running_.begin(), running_.end(), same) ||
           std::any_of(finished_.begin(), finished_.end(), same);
}

bool PictureWorkers::Idle() const {
    std::lock_guard lock(mutex_);
    return queued_.empty() && running_.empty() && finished_.empty();
}

std::vector<std::unique_ptr<PictureJob>> PictureWorkers::Take(const std::string& file) {
    std::vector<std::unique_ptr<PictureJob>> taken, unstarted;
    {
        std::unique_lock lock(mutex_);
        MoveJobsFor(file, queued_, unstarted);
        finishedOne_.wait(lock, [&] {
            return std::none_of(running_.begin(), running_.end(),
                                [&](const PictureJob* job) { return job->file == file; });
        });
        MoveJobsFor(file, finished_, taken);
        for (const auto& job : taken) waitingBytes_ -= job->waitingBytes;
    }
    if (!taken.empty()) wake_.notify_all();
    // Waiting for a worker to reach these would only be slower than doing them here.
    for (auto& job : unstarted) {
        Work(*job, disk_);
        taken.push_back(std::move(job));
    }
    return taken;
}

std::vector<std::unique_ptr<PictureJob>> PictureWorkers::TakeFinished(size_t count) {
    std::vector<std::unique_ptr<PictureJob>> taken;
    {
        std::lock_guard lock(mutex_);
        while (!finished_.empty() && taken.size() < count) {
            waitingBytes_ -= finished_.front()->waitingBytes;
            taken.push_back(std::move(finished_.front()));
            finished_.pop_front();
        }
    }
    if (!taken.empty()) wake_.notify_all();
    return taken;
}

}  // namespace vz::backend
