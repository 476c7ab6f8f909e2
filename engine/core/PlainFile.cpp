// Files opened without blocking and checked before use, over POSIX calls.
#include "engine/core/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vz {
namespace {

// Opened with O_NONBLOCK so that a FIFO with no writer does not hold the open up; a FIFO is
// then refused by fstat before anything is read, and regular files ignore the flag.
int OpenChecked(const std::string& path, int flags, std::string& why, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        missing = errno == ENOENT;
        why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
        return -1;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool IsRegularFile(const std::string& path, std::string& why) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    return false;
}

int OpenRegularFile(const std::string& path, std::string& why) {
    bool missing = false;
    return OpenChecked(path, O_RDONLY, why, missing);
}

FileRead ReadRegularFile(const std::string& path, std::string& text, std::string& why,
                         size_t limit) {
    bool missing = false;
    const int fd = OpenChecked(path, O_RDONLY, why, missing);
    if (fd < 0) return missing ? FileRead::Missing : FileRead::Unreadable;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && size_t(info.st_size) <= limit) text.reserve(info.st_size);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        if (text.size() + size_t(n) > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            break;
        }
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return why.empty() ? FileRead::Read : FileRead::Unreadable;
}

bool PlainFileWriter::Open(const std::string& path) {
    (void)Close();
    error_.clear();
    // O_TRUNC empties only what the checks then accept: a device is checked before it would
    // be truncated by looking first, and a FIFO with no reader fails the open itself.
    struct stat there{};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        error_ = S_ISLNK(there.st_mode) ? "it is a symbolic link" : "not a regular file";
        return false;
    }
    bool missing = false;
    fd_ = OpenChecked(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, error_, missing);
    return fd_ >= 0;
}

void PlainFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty()) return;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "nothing written";
            return;
        }
        bytes.remove_prefix(size_t(n));
    }
}

bool PlainFileWriter::Close() {
    if (fd_ < 0) return error_.empty();
    if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
    fd_ = -1;
    return error_.empty();
}

}  // namespace vz
