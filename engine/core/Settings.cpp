// Stored settings in a small JSON file, written atomically on every change.
#include "engine/core/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace vz {
namespace fs = std::filesystem;

Settings::Settings(const std::string& folder) {
    if (folder.empty()) return;
    file_ = (fs::path(folder) / "settings.json").string();
    Load();
}

std::string Settings::DefaultFolder(const std::string& app) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/" + app;
    return app + "-settings";
}

namespace {

enum class FileRead { Missing, Read, Unreadable };

// The whole of a regular file. Opened without blocking and checked before it is read, so a
// FIFO or a device in its place cannot stall the start.
FileRead ReadRegularFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        why = std::strerror(errno);
        return FileRead::Unreadable;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        why = "not a regular file";
    if (!why.empty()) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return why.empty() ? FileRead::Read : FileRead::Unreadable;
}

// A name beside `file` that holds nothing yet, so an older broken copy is never replaced.
std::string FreeAsideName(const std::string& file) {
    std::string aside = file + ".corrupt";
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = Cat(file, ".corrupt.", n);
    return aside;
}

// The stored value, when it is an integer an int holds.
std::optional<int> IntValue(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= std::uint64_t(std::numeric_limits<int>::max())) return int(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    return std::nullopt;
}

}  // namespace

void Settings::Load() {
    std::string text, why;
    const FileRead read = ReadRegularFile(file_, text, why);
    if (read == FileRead::Missing) return;
    if (read == FileRead::Unreadable) {
        // The player's values may still be in it: leave it alone, and do not write over it.
        saving_ = false;
        Log::Error(Cat("settings file ", file_, " cannot be read (", why,
                       "); using defaults, and changes are not saved this run"));
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Keep the broken file for whoever wants to look at it; start from the defaults.
        const std::string aside = FreeAsideName(file_);
        if (std::rename(file_.c_str(), aside.c_str()) != 0) {
            saving_ = false;
            Log::Error(Cat("settings file ", file_, " is corrupt and cannot be moved to ", aside,
                           " (", std::strerror(errno),
                           "); using defaults, and changes are not saved this run"));
            return;
        }
        Log::Error(
            Cat("settings file ", file_, " is corrupt; using defaults (kept as ", aside, ")"));
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (const std::optional<int> n = IntValue(value)) {
            values_[key] = *n;
        } else {
            Log::Warning(Cat("settings file ", file_, ": key \"", key, "\" is ",
                             value.is_number_integer() ? "out of range" : "not an integer",
                             "; ignored"));
        }
    }
}

bool Settings::IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void Settings::Save() const {
    if (file_.empty() || !saving_) return;
    std::error_code ec;
    const fs::path path(file_);
    fs::create_directories(path.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    std::string why;
    // The values stay in memory either way, and the next change tries again.
    unsaved_ = !WriteFileAtomically(file_, doc.dump(2) + "\n", why);
    if (unsaved_) Log::Error(Cat("settings could not be saved to ", file_, ": ", why));
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(std::string_view key, int value) {
    // The file and the trace are JSON, which holds only UTF-8 text: such a key could never be
    // saved, and would stop every other value from being saved with it.
    if (!IsUtf8(key)) {
        Log::Warning("setting not stored: its key is not UTF-8 text");
        return;
    }
    // Writing a value the file already holds would only cost a flush to disk, which on a slow
    // card delays the first frame (the splash stores one at every start).
    auto found = values_.find(key);
    const bool unchanged = found != values_.end() && found->second == value && !unsaved_;
    values_[std::string(key)] = value;
    Trace::Event("setting", {{"key", std::string(key)}, {"value", value}});
    if (!unchanged) Save();
}

bool Settings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void Settings::DeleteAll() {
    values_.clear();
    Save();
}

int Settings::Toggle(std::string_view key) {
    const int next = GetInt(key) == 0 ? 1 : 0;
    SetInt(key, next);
    return next;
}

}  // namespace vz
