// Stored settings in a small JSON file, written atomically on every change.
#include "engine/core/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace vz {
namespace fs = std::filesystem;

Settings::Settings(std::string folder) {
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

void Settings::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        // Keep the broken file for whoever wants to look at it; start from the defaults.
        const std::string aside = file_ + ".corrupt";
        fs::rename(file_, aside, ec);
        Log::Error(
            Cat("settings file ", file_, " is unreadable; using defaults (kept as ", aside, ")"));
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer()) {
            values_[key] = value.get<int>();
        } else {
            Log::Warning(
                Cat("settings file ", file_, ": key \"", key, "\" is not an integer; ignored"));
        }
    }
}

void Settings::Save() const {
    if (file_.empty()) return;
    std::error_code ec;
    const fs::path path(file_);
    fs::create_directories(path.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";
    const std::string temp = file_ + ".tmp";
    // New file, flushed to disk, then renamed over the old one: a crash leaves one or the other.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            ok = n > 0;
            if (ok) done += size_t(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = std::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) Log::Error(Cat("settings could not be saved to ", file_));
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Trace::Event("setting", {{"key", std::string(key)}, {"value", value}});
    Save();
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
