// What the fuzz harnesses share: a quiet log that forgets its lines between inputs, the game's
// content folder (so templates and pictures resolve) and a world on it, and a scratch folder of
// one's own.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz::fuzz {

// Called at the start of every input: no echo, and no lines kept from the input before, so a
// long run neither floods the terminal nor grows.
inline void QuietLog() {
    static const bool once = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)once;
    Log::ClearLines();
}

inline std::string ContentDir() {
    return VZ_CONTENT_DIR;
}

// One world on the game's content for the whole run (made at the first input, never torn down:
// libFuzzer ends the process), which scene checks and builds are run against.
inline World& ContentWorld() {
    static World* world = [] {
        WorldOptions options;
        options.contentDir = ContentDir();
        return new World(options);
    }();
    return *world;
}

// A folder under the system's temporary folder for this process.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("vz-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string file = (Scratch() / name).string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}

// An invariant the harness checks: breaking it is a finding, reported like a crash.
#define VZ_FUZZ_CHECK(cond)                                                                    \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

}  // namespace vz::fuzz
