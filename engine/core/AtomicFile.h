// Writing a whole file atomically, for everything that must never be found half-written: the
// stored settings and, through Files::WriteAll, the game's own files.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// Writes `bytes` to a temporary file of a name of its own beside `path`, flushes it to disk and
// renames it over `path`, so a reader, or the next start after a crash, sees the old content
// or the new, never a mixture. The temporary file is created exclusively and never through a
// symbolic link (a name planted beside the file, or another process saving the same file at
// the same moment, cannot be written through or over), and `path` must not be something other
// than a regular file (a folder, a FIFO, a symbolic link, which the rename would replace or
// write through). The folder must exist. On failure the old file is left as it was, the
// temporary file is removed, `why` says what failed (the system's own words) and false is
// returned. Nothing is logged: the caller knows what the file was for.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                                       std::string& why);

// The name of a temporary file beside `path` that nothing else in this or another process
// uses (path + ".<pid>.<serial>.<random>.tmp"); open it with O_CREAT | O_EXCL | O_NOFOLLOW and
// take another name if it exists.
std::string UniqueTemporaryName(const std::string& path);

}  // namespace vz
