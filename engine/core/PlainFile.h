// Opening the game's files so that nothing put in their place can stall or redirect it: a
// FIFO, a device or a folder where a file was expected is refused before a byte is read or
// written, and a write never goes through a symbolic link. Every file the game reads or writes
// by a path goes through here or through WriteFileAtomically (AtomicFile.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

enum class FileRead { Missing, Read, Unreadable };

// The whole of a regular file. Opened without blocking and checked before it is read; `why`
// says why it is Unreadable (the system's words, or "not a regular file"). A file longer than
// `limit` bytes is Unreadable too ("larger than N bytes"), so a huge file is not read whole
// into memory by a reader that wants a few kilobytes.
[[nodiscard]] FileRead ReadRegularFile(const std::string& path, std::string& text, std::string& why,
                                       size_t limit = size_t(-1));

// Whether `path` is a regular file (through symbolic links), asked before a reader that opens
// by name (a stream, a library) opens it; `why` says what it is instead, or the system's words.
[[nodiscard]] bool IsRegularFile(const std::string& path, std::string& why);

// A descriptor for reading a regular file (blocking reads, as any file's), or -1 with `why`.
[[nodiscard]] int OpenRegularFile(const std::string& path, std::string& why);

// A file written as it goes (the trace): created or emptied, but only when `path` is a
// regular file or nothing yet, never through a symbolic link. Every failed write is kept: a
// full disk is reported once, when the file is closed or asked, not lost.
class PlainFileWriter {
  public:
    PlainFileWriter() = default;
    ~PlainFileWriter() { (void)Close(); }
    PlainFileWriter(const PlainFileWriter&) = delete;
    PlainFileWriter& operator=(const PlainFileWriter&) = delete;

    [[nodiscard]] bool Open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    void Write(std::string_view bytes);
    // Flushes and closes; false when any write, or the open, failed (`error()` says why).
    [[nodiscard]] bool Close();
    // Empty while every write has gone through.
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace vz
