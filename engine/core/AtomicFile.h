// Writing a whole file atomically, for everything that must never be found half-written: the
// stored settings and, through Files::WriteAll, the game's own files.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// Writes `bytes` to a temporary file beside `path` (path + ".tmp"), flushes it to disk and
// renames it over `path`, so a reader, or the next start after a crash, sees the old content
// or the new, never a mixture. The folder must exist. On failure the old file is left as it
// was, the temporary file is removed, `why` says what failed (the system's own words) and
// false is returned. Nothing is logged: the caller knows what the file was for.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                                       std::string& why);

}  // namespace vz
