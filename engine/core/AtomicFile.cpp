// The atomic whole-file write over POSIX calls.
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vz {

std::string UniqueTemporaryName(const std::string& path) {
    static std::atomic<unsigned> serial{0};
    // The random part keeps two processes whose ids were reused (containers, a restart) apart.
    thread_local std::minstd_rand random{std::random_device{}()};
    return path + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + "." +
           std::to_string(random() % 1000000) + ".tmp";
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& why) {
    struct stat there{};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        why = S_ISLNK(there.st_mode) ? "it is a symbolic link" : "it is not a regular file";
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = UniqueTemporaryName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    int err = 0;
    while (!err && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += size_t(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (!err) return true;
    // A full disk must not leave an empty or partial temporary file behind.
    ::unlink(temp.c_str());
    why = std::strerror(err);
    return false;
}

}  // namespace vz
