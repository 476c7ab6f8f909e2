// The thumbnail workers: read the file, decode it scaled down by the JPEG decoder (an eighth of
// a full decode's work for a photo), and keep it.
#include "engine/platform/Thumbnails.h"

#include <sys/stat.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Jpeg.h"

namespace vz {
namespace {
// Larger files are no picture of ours; reading one whole would cost more than its showing.
constexpr std::uintmax_t kMaxThumbnailSourceBytes = std::uintmax_t{24} << 20;
// A thumbnail kept is seen small, so a JPEG this good looks as it did: about 10 KB for 200 px.
constexpr int kKeptThumbnailQuality = 88;
}  // namespace

Thumbnails& Thumbnails::Shared() {
    // Two threads: enough for sixty thumbnails in well under a second, while the driver keeps
    // the rest of the machine. 2 MB keeps some two hundred thumbnails.
    static Thumbnails shared(2, size_t{2} << 20);
    return shared;
}

Thumbnails::Thumbnails(int threads, size_t memoryBytes) : memoryLimit_(memoryBytes) {
    for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Run(); });
}

Thumbnails::~Thumbnails() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

Thumbnails::Key Thumbnails::KeyOf(const std::string& file, int side, bool& found) {
    struct stat info{};
    found = ::stat(file.c_str(), &info) == 0;
    return Cat(file, '\n', info.st_size, '\n', info.st_mtim.tv_sec, '.', info.st_mtim.tv_nsec, '\n',
               side);
}

void Thumbnails::Request(const std::string& file, int side, bool keep) {
    std::lock_guard lock(mutex_);
    queued_.push_back({file, side, keep, generation_});
    wake_.notify_one();
}

std::vector<Thumbnail> Thumbnails::Take(size_t count) {
    std::lock_guard lock(mutex_);
    std::vector<Thumbnail> out;
    while (!finished_.empty() && out.size() < count) {
        out.push_back(std::move(finished_.front()));
        finished_.pop_front();
    }
    return out;
}

void Thumbnails::Forget() {
    std::lock_guard lock(mutex_);
    ++generation_;
    queued_.clear();
    finished_.clear();
}

bool Thumbnails::Idle() const {
    std::lock_guard lock(mutex_);
    return queued_.empty() && running_ == 0 && finished_.empty();
}

Thumbnails::Counts Thumbnails::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

bool Thumbnails::LookUpLocked(const Key& key, std::vector<std::uint8_t>& jpeg) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return false;
    uses_.splice(uses_.begin(), uses_, it->second.use);
    jpeg = it->second.jpeg;
    return true;
}

void Thumbnails::KeepLocked(const Key& key, std::vector<std::uint8_t> jpeg) {
    if (jpeg.empty() || kept_.count(key)) return;
    const size_t bytes = jpeg.size();
    if (bytes > memoryLimit_) return;
    while (counts_.keptBytes + bytes > memoryLimit_ && !uses_.empty()) {
        const auto oldest = kept_.find(uses_.back());
        counts_.keptBytes -= oldest->second.jpeg.size();
        kept_.erase(oldest);
        uses_.pop_back();
    }
    uses_.push_front(key);
    kept_.emplace(key, Kept{std::move(jpeg), uses_.begin()});
    counts_.keptBytes += bytes;
}

Thumbnail Thumbnails::FromKept(const std::string& file, int side,
                               const std::vector<std::uint8_t>& jpeg) {
    Thumbnail out;
    out.file = file;
    out.side = side;
    auto rgb = std::make_shared<std::vector<std::uint8_t>>();
    if (!DecodeJpeg(jpeg, 0, *rgb, out.width, out.height, &out.error)) return out;
    out.rgb = std::move(rgb);
    out.fromMemory = true;
    return out;
}

Thumbnail Thumbnails::Make(const std::string& file, int side) {
    Thumbnail out;
    out.file = file;
    out.side = side;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        out.error = "cannot be opened";
        return out;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || std::uintmax_t(size) > kMaxThumbnailSourceBytes) {
        out.error = Cat("too large (", size, " bytes)");
        return out;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        out.error = "cannot be read";
        return out;
    }
    auto rgb = std::make_shared<std::vector<std::uint8_t>>();
    if (!DecodeJpeg(bytes, side, *rgb, out.width, out.height, &out.error)) return out;
    out.rgb = std::move(rgb);
    return out;
}

void Thumbnails::Run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Below the frame: on a busy machine the album fills a little later rather than the main
    // thread losing its core to a decoder.
    (void)setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        Job job = std::move(queued_.front());
        queued_.pop_front();
        bool exists = false;
        const Key key = KeyOf(job.file, job.side, exists);
        std::vector<std::uint8_t> kept;
        const bool found = LookUpLocked(key, kept);
        ++running_;
        lock.unlock();
        Thumbnail thumbnail;
        std::vector<std::uint8_t> keep;
        if (found) {
            thumbnail = FromKept(job.file, job.side, kept);
        } else if (exists) {
            thumbnail = Make(job.file, job.side);
            if (thumbnail.rgb && job.keep &&
                !EncodeJpeg(thumbnail.rgb->data(), thumbnail.width, thumbnail.height,
                            kKeptThumbnailQuality, keep, nullptr))
                keep.clear();
        } else {
            thumbnail.file = job.file;
            thumbnail.side = job.side;
            thumbnail.error = "is gone";
        }
        lock.lock();
        --running_;
        if (thumbnail.fromMemory) {
            ++counts_.fromMemory;
        } else {
            ++(thumbnail.rgb ? counts_.made : counts_.failed);
            KeepLocked(key, std::move(keep));
        }
        if (job.generation == generation_) finished_.push_back(std::move(thumbnail));
    }
}

}  // namespace vz
