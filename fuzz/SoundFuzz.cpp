// Sound decoding: any bytes, as a .wav or an .ogg, decode to a clip of bounded length or fail
// with a message naming the file; never a crash, a hang or gigabytes of samples.
#include "engine/audio/AudioClip.h"
#include "engine/backend/Mixer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    if (size == 0) return 0;
    // The first byte picks the kind, the rest is the file.
    const std::string file =
        fuzz::WriteScratch(data[0] & 1 ? "sound.ogg" : "sound.wav", data + 1, size - 1);
    static const auto mixer = backend::Mixer::CreateDetached();
    std::string error;
    const backend::ClipId clip = mixer->LoadClip(file, &error);
    if (clip) {
        VZ_FUZZ_CHECK(mixer->ClipSeconds(clip) >= 0 && mixer->ClipSeconds(clip) <= 600.5f);
        mixer->FreeClip(clip);
    } else {
        VZ_FUZZ_CHECK(error.find(file) != std::string::npos);
    }
    const float length = AudioClip::ReadLength(file);
    VZ_FUZZ_CHECK(length == -1 || length >= 0);
    return 0;
}
