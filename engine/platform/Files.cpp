// Files and folders over POSIX calls and std::filesystem, with error codes rather than throws.
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace vz::Files {
namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back empty, so callers have one case to test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Without HOME, paths built on this are relative to the working directory.
std::string Home() {
    std::string home = Env("HOME");
    return home.empty() ? std::string(".") : home;
}

// XDG_PICTURES_DIR="$HOME/Pictures" or ="/absolute/path"; anything else is not ours to guess.
std::string PicturesFromUserDirs(const std::string& file, const std::string& home) {
    // If the file cannot be opened, getline fails at once and the empty result sends
    // PicturesFolder to its default. No error is logged, as the file is optional.
    std::ifstream in(file);
    std::string line;
    // A line that is not usable is skipped rather than ending the search, so the first usable
    // entry wins.
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // With home "/home/u", the value "$HOME/Shots/" becomes "/home/u/Shots/" here and loses
        // its last slash below.
        if (value.rfind("$HOME", 0) == 0) {
            value.replace(0, 5, home);
        } else if (value.empty() || value.front() != '/') {
            continue;
        }
        // A folder set to the home folder itself means the user switched it off.
        if (fs::path(value).lexically_normal() == fs::path(home + "/").lexically_normal()) continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return {};
}

// The width is a minimum: 7 at width 2 gives "07", while a longer value is written whole.
void AppendPadded(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

}  // namespace

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder test decides, not the error code, so a folder that already existed counts as
    // success. IsDirectory has its own error code, which leaves `ec` intact for the message.
    if (IsDirectory(path)) return true;
    Log::Error(Cat("files: cannot create folder ", path, ": ",
                   ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
}

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Cat("files: cannot read ", path, ": ", std::strerror(errno)));
        return std::nullopt;
    }
    std::ostringstream text;
    // Copying an empty file sets the fail bit on `text`, not on `in`, so an empty file gives an
    // empty string rather than none.
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error(Cat("files: reading ", path, " failed"));
        return std::nullopt;
    }
    return std::move(text).str();
}

bool WriteAll(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The string_view argument selects the overload below, which keeps the writing and the logging
    // in one place.
    return WriteAll(path,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteAll(const std::string& path, std::string_view text) {
    std::string why;
    if (WriteFileAtomically(path, text, why)) return true;
    Log::Error(Cat("files: cannot write ", path, ": ", why));
    return false;
}

namespace {
// A function-local static is built at the first call, so it is ready even for a caller that runs
// during static initialisation.
std::string& DataOverride() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetDataFolder(std::string folder) {
    DataOverride() = std::move(folder);
}

// A folder set by SetDataFolder is returned as given, without `app` appended. The path is only
// worked out here; creating the folder is left to the caller.
std::string PersistentDataFolder(const std::string& app) {
    if (!DataOverride().empty()) return DataOverride();
    const std::string xdg = Env("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + app;
    return Home() + "/.local/share/" + app;
}

namespace {
std::string& PicturesOverride() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetPicturesFolder(std::string folder) {
    PicturesOverride() = std::move(folder);
}

std::string PicturesFolder() {
    if (!PicturesOverride().empty()) return PicturesOverride();
#ifdef __ANDROID__
    // The shared storage's root, where a phone's gallery finds what a game saves.
    return "/mnt/sdcard";
#else
    const std::string home = Home();
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative value is ignored, as for the data folder.
    if (config.empty() || config.front() != '/') config = home + "/.config";
    std::string fromUserDirs = PicturesFromUserDirs(config + "/user-dirs.dirs", home);
    return fromUserDirs.empty() ? home + "/Pictures" : fromUserDirs;
#endif
}

std::string FormatDateTime(std::string_view pattern, const std::tm& when) {
    struct Field {
        std::string_view letters;
        int value;
    };
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    // Letter case matters: "MM" is the month and "mm" the minute.
    const Field fields[] = {
        {"yyyy", when.tm_year + 1900}, {"MM", when.tm_mon + 1}, {"dd", when.tm_mday},
        {"HH", when.tm_hour},          {"mm", when.tm_min},     {"ss", when.tm_sec},
    };
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        for (const Field& f : fields) {
            // Near the end of the pattern substr returns fewer characters, which cannot equal the
            // letters, so a lone "d" is copied as text. Fields are matched anywhere, even inside a
            // word: the "mm" in "summer" would become the minute.
            if (pattern.substr(i, f.letters.size()) == f.letters) {
                AppendPadded(out, f.value, int(f.letters.size()));
                i += f.letters.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

std::string FormatLocalTime(std::string_view pattern, std::time_t when) {
    // localtime_r writes to this local struct, where localtime would share one static result
    // between threads.
    std::tm local{};
    localtime_r(&when, &local);
    return FormatDateTime(pattern, local);
}

// The clock is read in whole seconds, so two calls within one second give the same text; a file
// name built from it alone can repeat.
std::string FormatLocalTime(std::string_view pattern) {
    return FormatLocalTime(pattern, std::time(nullptr));
}

}  // namespace vz::Files
