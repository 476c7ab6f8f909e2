// Helpers shared by the backend tests: a small picture, a scratch folder, quads, frame pixels, a
// log catcher and a device for tests that feed SDL's event queue.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Device.h"
#include "engine/backend/Types.h"
#include "engine/core/Log.h"

namespace vz::backend::test {

// 100 x 50: red, with a green disc in the left half.
inline const char* const kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect width="100" height="50" fill="#ff0000"/><circle cx="25" cy="25" r="20" fill="#00ff00"/>)"
    R"(</svg>)";

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("vz-backend-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& content = {}) const {
        std::string file = (path_ / name).string();
        if (!content.empty()) std::ofstream(file, std::ios::binary) << content;
        return file;
    }

  private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

// A small headless device whose queue is empty (what opening it queued is taken), for tests
// that push events onto SDL's own queue. Null, with the reason in `error`, when none opens.
inline std::unique_ptr<Device> EventDevice(std::string& error) {
    auto device = Device::Create({.width = 64, .height = 64, .headless = true}, &error);
    std::vector<InputEvent> queued;
    if (device) device->PollEvents(queued);
    return device;
}

// Reads the log lines written while it is alive.
class LogCatcher {
  public:
    LogCatcher() { vz::Log::ClearLines(); }
    bool Has(const std::string& part) const { return vz::Log::Contains(part); }
};

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A vertex colour, as the bytes a vertex holds.
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A rectangle of half size (hw, hh) turned by angle (radians, clockwise on screen) about
// (cx, cy), the full texture across it.
struct Quad {
    UiVertex v[4];
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};

    Quad(float cx, float cy, float hw, float hh, float angle, Rgba color) {
        const float c = std::cos(angle), s = std::sin(angle);
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            v[i].x = cx + corners[i][0] * c - corners[i][1] * s;
            v[i].y = cy + corners[i][0] * s + corners[i][1] * c;
            v[i].r = color.r, v[i].g = color.g, v[i].b = color.b, v[i].a = color.a;
            v[i].u = uv[i][0], v[i].v = uv[i][1];
        }
    }
};

}  // namespace vz::backend::test
