// JPEG encoding with TurboJPEG.
#include "engine/platform/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>

namespace vz {

bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error) {
    // Cleared before any check, so a failed call leaves out empty rather than holding an earlier
    // picture.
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
    // A null pointer with size 0 makes TurboJPEG allocate the output itself, hence the tjFree
    // below.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // Rows must be packed without padding: a 640-pixel row is exactly 1920 bytes.
    const bool ok = tjCompress2(handle, rgb, width, width * 3, height, TJPF_RGB, &jpeg, &size,
                                subsampling, quality, TJFLAG_FASTDCT) == 0;
    // The bytes and the error text are both copied before the buffer and handle are released.
    if (ok) {
        out.assign(jpeg, jpeg + size);
    } else if (error) {
        *error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

}  // namespace vz
