// AudioClip: lengths from WAV and Ogg headers, and the resource loader.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace vz {
namespace {

// Each byte is widened to an unsigned 32-bit value before its shift, since a byte of 0x80 or more
// shifted by 24 would not fit a signed int. Least significant byte first: 44 AC 00 00 in hex gives
// 44100.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

enum class Kind { Unknown, Wav, Ogg };

// Goes by the leading bytes, not the extension. A file that cannot be opened or is too short reads
// too few bytes and ends as Unknown.
Kind Sniff(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    if (in.gcount() >= 12 && std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WAVE")
        return Kind::Wav;
    if (in.gcount() >= 4 && std::string(head, 4) == "OggS") return Kind::Ogg;
    return Kind::Unknown;
}

// Walks the chunks after the 12-byte RIFF header until the data chunk, whose stated size gives the
// length without reading any samples. The format chunk must come first. With 4-byte frames at
// 44100 Hz, 176400 data bytes make 1 second.
float WavLength(std::ifstream& in) {
    in.seekg(12);
    std::uint32_t rate = 0, blockAlign = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = Le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            rate = Le32(fmt + 4);
            blockAlign = Le16(fmt + 12);
            // Widened first: a chunk claiming 4 GB must not wrap round to a short skip.
            in.seekg(std::streamoff(size) - 16 + std::streamoff(size & 1), std::ios::cur);
        } else if (id == "data") {
            if (rate == 0 || blockAlign == 0) return -1;
            const std::uint32_t frames = size / blockAlign;  // whole frames only
            return float(double(frames) / rate);
        } else {
            // Chunks are padded to an even size, so an odd one is followed by a byte its size
            // leaves out.
            in.seekg(std::streamoff(size) + std::streamoff(size & 1), std::ios::cur);
        }
    }
    return -1;
}

float OggLength(std::ifstream& in) {
    // The sample rate is in the Vorbis identification header on the first page.
    std::vector<unsigned char> head(512);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const std::string text(head.begin(), head.end());
    const size_t at = text.find("\x01vorbis");
    // The rate follows the 7-byte marker, 4 version bytes and 1 channel byte, so it fills offsets
    // 12 to 15 from the marker.
    if (at == std::string::npos || at + 16 > head.size()) return -1;
    const std::uint32_t rate = Le32(&head[at + 12]);
    if (rate == 0) return -1;
    // The granule position of the last page is the number of samples.
    in.clear();
    // A file under 512 bytes ended the read above in a failed state, in which this seek would do
    // nothing.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is always shorter than 65536 bytes, so this tail is enough to hold the last
    // page's start.
    const std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    std::vector<unsigned char> tail(size_t(size - from));
    in.seekg(from);
    in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size()));
    if (tail.size() < 14) return -1;
    // Searches backwards, so the last page is met first. Starting 14 bytes from the end keeps the
    // granule's last byte, at i + 13, inside the buffer.
    for (size_t i = tail.size() - 14;; --i) {
        if (tail[i] == 'O' && tail[i + 1] == 'g' && tail[i + 2] == 'g' && tail[i + 3] == 'S') {
            const std::uint64_t granule =
                std::uint64_t(Le32(&tail[i + 6])) | (std::uint64_t(Le32(&tail[i + 10])) << 32);
            return float(double(granule) / rate);
        }
        // The index is unsigned: it has to stop here, before the decrement wraps it round.
        if (i == 0) break;
    }
    return -1;
}

// Initialising this constant registers the loader, before anything calls it by name. An unknown
// length of -1 does not fail a load; a missing or unrecognised file gives null, and only the
// latter sets the error.
const bool kRegistered = [] {
    Resources::RegisterLoader<AudioClip>(
        "audio clip", [](const ResourceRequest& request, std::string& error) {
            const std::string file = Resources::FindFile(request.base, {".wav", ".ogg"});
            if (file.empty()) return std::shared_ptr<AudioClip>();
            if (Sniff(file) == Kind::Unknown) {
                error = file + " is neither a WAV nor an Ogg sound";
                return std::shared_ptr<AudioClip>();
            }
            auto clip = std::make_shared<AudioClip>();
            clip->file = file;
            clip->path = request.path;
            clip->length = AudioClip::ReadLength(file);
            return clip;
        });
    return true;
}();

}  // namespace

float AudioClip::ReadLength(const std::string& file) {
    const Kind kind = Sniff(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    if (kind == Kind::Wav) return WavLength(in);
    if (kind == Kind::Ogg) return OggLength(in);
    return -1;
}

// The id is kept with the server generation it came from, so installing another server makes the
// next call load the file again.
ClipId AudioClip::Realise(AudioServer& server) {
    // Asked once per server: a file the server cannot load is not retried on every play.
    if (serial_ == AudioServer::Generation()) return id_;
    id_ = server.LoadClip(file);
    serial_ = AudioServer::Generation();
    return id_;
}

}  // namespace vz
