// JPEG encoding of a picture in memory (the saved screenshot), with TurboJPEG. Takes 24-bit
// RGB, rows top-down, as the frame read-back gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz {

// quality 1..100; at 90 and above colour is kept at full resolution (4:4:4).
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error);

}  // namespace vz
