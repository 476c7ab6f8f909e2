// Files and folders the game needs from the device: folder test and creation, whole-file read
// and atomic write, the game's data folder, the user's picture folder, and local date-time
// text for file names. Failures are logged with the path and the reason; nothing throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vz::Files {

bool IsDirectory(const std::string& path);
// Creates the folder and any missing parents. True when it exists afterwards.
bool CreateDirectories(const std::string& path);

// The whole file, or none (logged) when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadAll(const std::string& path);

// Writes the whole file atomically: a temporary file beside it, flushed, then renamed over
// the old one, so readers see the old content or the new, never a half-written file. The
// folder must exist. False (logged) on failure; the old file is then left as it was.
[[nodiscard]] bool WriteAll(const std::string& path, std::span<const std::uint8_t> bytes);
[[nodiscard]] bool WriteAll(const std::string& path, std::string_view text);

// The game's persistent data folder for the game named `app` (its folder name):
// $XDG_DATA_HOME (or ~/.local/share) + "/" + app, or the folder given to SetDataFolder.
std::string PersistentDataFolder(const std::string& app);
// Replaces the data folder for this run (--data-dir); empty restores it.
void SetDataFolder(std::string folder);

// The user's picture folder: XDG_PICTURES_DIR from user-dirs.dirs in $XDG_CONFIG_HOME (or
// ~/.config) when set there, else ~/Pictures (on a phone, the shared storage's root); or the
// folder given to SetPicturesFolder.
std::string PicturesFolder();
// Replaces the user's picture folder for this run (--pictures-dir); empty restores it.
void SetPicturesFolder(std::string folder);

// Formats a date and time with a pattern: MM month, dd day, yyyy year, HH hour (00-23),
// mm minute, ss second, each zero-padded; every other character is copied as it is.
// "MMddyyyyHHmmss" at 14:07:09 on 5 March 2024 gives "03052024140709".
std::string FormatDateTime(std::string_view pattern, const std::tm& when);
// The same for a moment in the local time zone (now when none is given).
std::string FormatLocalTime(std::string_view pattern, std::time_t when);
std::string FormatLocalTime(std::string_view pattern);

}  // namespace vz::Files
