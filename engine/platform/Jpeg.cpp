// JPEG encoding and decoding with TurboJPEG.
#include "engine/platform/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>

namespace vz {

bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error) {
    // Cleared before the checks, so a failure leaves no bytes from an earlier picture.
    out.clear();
    if (!rgb || width <= 0 || height <= 0) {
        if (error) *error = "no picture to encode as JPEG";
        return false;
    }
    tjhandle handle = tjInitCompress();
    if (!handle) {
        if (error) *error = std::string("cannot start TurboJPEG: ") + tjGetErrorStr();
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    // Starting from null makes TurboJPEG allocate the buffer itself, so it must go back through
    // tjFree. The bytes are copied to `out` before that, and the error text is read before the
    // handle is destroyed.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    const bool ok = tjCompress2(handle, rgb, width, width * 3, height, TJPF_RGB, &jpeg, &size,
                                subsampling, quality, TJFLAG_FASTDCT) == 0;
    if (ok) {
        out.assign(jpeg, jpeg + size);
    } else if (error) {
        *error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

bool DecodeJpeg(std::span<const uint8_t> jpeg, int maxSide, std::vector<uint8_t>& rgb, int& width,
                int& height, std::string* error) {
    rgb.clear();
    width = height = 0;
    // Resets every output, because `rgb` may already have been sized when the decoding fails.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        rgb.clear();
        width = height = 0;
        return false;
    };
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return fail("not a JPEG");
    tjhandle handle = tjInitDecompress();
    if (!handle) return fail(std::string("cannot start TurboJPEG: ") + tjGetErrorStr());
    // Destroys the handle on each return below. The messages that read the handle's error are
    // built before this runs.
    struct Closer {
        tjhandle h;
        ~Closer() { tjDestroy(h); }
    } closer{handle};
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h,
                            &subsampling, &colorspace) != 0)
        return fail(std::string("broken JPEG header: ") + tjGetErrorStr2(handle));
    // Checked before the buffer is sized, since the header alone decides how much is allocated:
    // 16384 x 16384 px already takes 805,306,368 bytes.
    if (w <= 0 || h <= 0 || w > kMaxJpegSide || h > kMaxJpegSide)
        return fail("a JPEG of " + std::to_string(w) + " x " + std::to_string(h) +
                    " px is larger than " + std::to_string(kMaxJpegSide) + " px a side");
    // The smallest of the decoder's own scales that keeps maxSide on the longer side.
    int outW = w, outH = h;
    if (maxSide > 0) {
        int count = 0;
        const tjscalingfactor* factors = tjGetScalingFactors(&count);
        const int longer = std::max(w, h);
        int best = longer;
        for (int i = 0; i < count; ++i) {
            // Factors above 1 would enlarge the picture.
            if (factors[i].num > factors[i].denom) continue;
            const int side = TJSCALED(longer, factors[i]);
            // For 4000 x 3000 and maxSide 600, 1/8 gives 500, which is too short, so 1/4 wins with
            // 1000 x 750. When maxSide exceeds the longer side, the min() lets only full size
            // qualify and the picture keeps its own size.
            if (side >= std::min(maxSide, longer) && side < best) {
                best = side;
                outW = TJSCALED(w, factors[i]);
                outH = TJSCALED(h, factors[i]);
            }
        }
    }
    // The product is taken in size_t, and rows are packed with no padding, matching the pitch of
    // outW * 3 passed below.
    rgb.resize(size_t(outW) * size_t(outH) * 3);
    if (tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), rgb.data(),
                      outW, outW * 3, outH, TJPF_RGB, TJFLAG_FASTDCT) != 0)
        return fail(std::string("damaged JPEG: ") + tjGetErrorStr2(handle));
    width = outW;
    height = outH;
    return true;
}

}  // namespace vz
