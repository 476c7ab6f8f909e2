// The data folder every test program uses instead of the user's: a folder of its own under the
// system's temporary folder, set before the first test and removed after the last, so a test
// that plays a round (and keeps its candy in the album) leaves nothing in the user's folders.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vz::test {

inline std::string ScratchDataFolder() {
    return (std::filesystem::temp_directory_path() / ("vz-test-data-" + std::to_string(::getpid())))
        .string();
}

}  // namespace vz::test
