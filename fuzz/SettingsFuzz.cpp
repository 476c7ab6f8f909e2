// Stored settings: any bytes as the settings file load without a crash, and every integer
// written then survives a reload, whatever the file held before.
#include <cstring>
#include <vector>

#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    const std::filesystem::path folder = fuzz::Scratch() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    // The first bytes choose the integers to write; all of the input is the file found.
    std::vector<int> values;
    for (size_t at = 0; at + 4 <= std::min<size_t>(size, 16); at += 4) {
        int v;
        std::memcpy(&v, data + at, 4);
        values.push_back(v);
    }
    fuzz::WriteScratch("settings/settings.json", data, size);

    static const char* const kKeys[] = {"Sfx", "Music", "Choice", "Played"};
    std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
    {
        Settings loaded(folder.string());
        for (size_t i = 0; i < values.size(); ++i) loaded.SetInt(keys[i], values[i]);
    }
    Settings again(folder.string());
    for (size_t i = 0; i < values.size(); ++i)
        VZ_FUZZ_CHECK(again.GetInt(keys[i], -1) == values[i]);
    return 0;
}
