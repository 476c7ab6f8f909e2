// JPEG encoding and decoding of pictures in memory (the saved screenshot, the album's pictures),
// with TurboJPEG. 24-bit RGB, rows top-down, as the frame read-back gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vz {

// quality 1..100; at 90 and above colour is kept at full resolution (4:4:4).
[[nodiscard]] bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality,
                              std::vector<uint8_t>& out, std::string* error);

// Decodes a whole JPEG. With maxSide > 0 it comes scaled down by the decoder's own steps (down to
// an eighth) to the smallest that still has maxSide px on its longer side, which costs a
// fraction of a full decode: the album's thumbnails. False, with *error saying why, for data
// that is not a JPEG, is cut short or damaged (the decoder's warnings count), or claims more
// than kMaxJpegSide px a side.
[[nodiscard]] bool DecodeJpeg(std::span<const uint8_t> jpeg, int maxSide, std::vector<uint8_t>& rgb,
                              int& width, int& height, std::string* error);
constexpr int kMaxJpegSide = 16384;

}  // namespace vz
