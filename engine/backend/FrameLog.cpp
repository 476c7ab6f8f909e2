// The frame log: a line per presented frame on the system-wide monotonic clock, so a parent
// process can compare it with its own clock.
#include "engine/backend/FrameLog.h"

#include <cstdlib>
#include <ctime>

namespace vz::backend {

FrameLog::FrameLog() {
    if (const char* path = std::getenv("VZ_FRAME_LOG"); path && *path)
        file_ = std::fopen(path, "w");
}

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

void FrameLog::Presented(const std::string& scene) {
    if (!file_) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file_, "%lld %s\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, scene.c_str());
    // The first frame is what the start-up benchmark waits for; later lines may wait for exit.
    if (!flushed_) {
        std::fflush(file_);
        flushed_ = true;
    }
}

}  // namespace vz::backend
