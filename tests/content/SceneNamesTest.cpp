// A scene is wired into the game in several places that nothing else ties together: its file
// must be played by an entry of the build list, or routing to it only logs that it is not in
// the build and goes home; and its name must be in Names.h, where the game's code takes scene
// names from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#ifndef VZ_CONTENT_DIR
#error "VZ_CONTENT_DIR must name the content folder"
#endif

namespace vz::test {
namespace {

namespace fs = std::filesystem;

struct BuildEntry {
    std::string name;
    std::string file;  // content-relative under Scenes/, without ".json"
};

std::vector<BuildEntry> BuildEntries() {
    std::ifstream in(fs::path(VZ_CONTENT_DIR) / "Scenes/build.json");
    const auto j = nlohmann::json::parse(in, nullptr, true, true);
    std::vector<BuildEntry> entries;
    for (const char* list : {"scenes", "developerScenes"}) {
        if (!j.contains(list)) continue;
        for (const auto& e : j.at(list)) {
            if (e.is_string()) {
                entries.push_back({e.get<std::string>(), e.get<std::string>()});
            } else {
                const std::string name = e.value("name", "");
                entries.push_back({name, e.value("file", name)});
            }
        }
    }
    return entries;
}

TEST(SceneNamesTest, EverySceneFileIsPlayedByAnEntryOfTheBuild) {
    std::set<std::string> played;
    for (const BuildEntry& e : BuildEntries()) played.insert(e.file);
    const fs::path scenes = fs::path(VZ_CONTENT_DIR) / "Scenes";
    for (const auto& entry : fs::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "build.json")
            continue;
        const std::string file = fs::relative(entry.path(), scenes).replace_extension().string();
        EXPECT_TRUE(played.count(file))
            << "Scenes/" << file << ".json is in no entry of build.json";
    }
}

TEST(SceneNamesTest, EverySceneOfTheBuildIsNamedInNamesH) {
    std::ifstream in(fs::path(VZ_SOURCE_DIR) / "game/state/Names.h");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    for (const BuildEntry& e : BuildEntries())
        EXPECT_NE(text.str().find("\"" + e.name + "\""), std::string::npos)
            << "\"" << e.name << "\" has no constant in game/state/Names.h";
}

}  // namespace
}  // namespace vz::test
