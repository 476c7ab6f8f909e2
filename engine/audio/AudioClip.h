// Audio clips: a sound file under content/, loaded by path as the resource kind "audio clip"
// ("Sounds/click" finds click.wav or click.ogg). Its length is read from the file's header, so
// loading needs no sound device; the server loads the sound when it is first played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioServer.h"

namespace vz {

class AudioClip {
  public:
    std::string path;   // the resource path ("Sounds/click"), as traces show it
    std::string file;   // the full file path
    float length = -1;  // seconds; < 0 when the header does not say

    // The server's clip for this file (loaded on first use); 0 when it cannot be loaded.
    ClipId Realise(AudioServer& server);

    // The length of a WAV (from its format and data chunks) or an Ogg Vorbis file (from its last
    // page's granule position); < 0 when it cannot be told.
    static float ReadLength(const std::string& file);

  private:
    ClipId id_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace vz
