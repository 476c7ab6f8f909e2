// Saving the drawn frame as a PNG file (for --screenshot). Takes 24-bit RGB, rows top-down,
// as Device::ReadPixelsRgb gives. JPEG encoding is engine/platform/Jpeg.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::backend {

// Logs and returns false when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height);

}  // namespace vz::backend
