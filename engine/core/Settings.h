// Stored settings: a persistent key to integer store, read with a default of 0. Every write
// is saved at once and atomically (new file, flush, rename), so a setting is never lost; a
// failed save is logged with its reason, the values stay in memory and the next write tries
// again. A file that does not parse is kept aside (settings.json.corrupt, then .corrupt.2...)
// and gives the defaults; one that cannot be read (permissions, not a regular file) gives the
// defaults too but is left alone and never written over in that run. A value that is not an
// integer an int holds is ignored with a warning naming its key; the others are kept.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vz {

class Settings {
  public:
    // An empty folder keeps the settings in memory only (tests, --no-settings).
    explicit Settings(const std::string& folder = {});

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The toggle every switch uses: 1 when the stored value is 0 (or missing), 0 otherwise.
    // Returns the new value.
    int Toggle(std::string_view key);

    const std::string& file() const { return file_; }
    // The user's config folder for the game named `app` ($XDG_CONFIG_HOME or ~/.config, + /app).
    static std::string DefaultFolder(const std::string& app);

  private:
    static bool IsUtf8(std::string_view text);
    void Load();
    void Save() const;

    std::string file_;
    bool saving_ = true;            // false once the file on disk must not be written over
    mutable bool unsaved_ = false;  // the last save failed: the next write is owed
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace vz
