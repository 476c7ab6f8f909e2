// Saving the drawn frame: JPEG bytes in memory (for sharing a picture) and PNG files (for
// --screenshot). Both take 24-bit RGB, rows top-down, as Device::ReadPixelsRgb gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::backend {

// quality 1..100; at 90 and above colour is kept at full resolution (4:4:4).
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error);

// Logs and returns false when the file cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height);

}  // namespace vz::backend
