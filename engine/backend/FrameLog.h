// Presented frames written to a file, for the benchmarks that run the real game from outside:
// one line a frame, "<monotonic ns> <scene name>", set by the environment variable
// VZ_FRAME_LOG=FILE. Nothing is written when it is unset.
#pragma once

#include <cstdio>
#include <string>

namespace vz::backend {

class FrameLog {
  public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // After a frame was presented (and the driver has drawn it).
    void Presented(const std::string& scene);

  private:
    std::FILE* file_ = nullptr;
    bool flushed_ = false;
};

}  // namespace vz::backend
