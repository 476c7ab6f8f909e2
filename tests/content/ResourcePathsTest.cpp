// Every picture and sound the game asks for by path is a file its loaders read: the ones the
// scene files and templates name, and the numbered ones the making and decoration scenes build
// from the player's choices, for every number the selection scenes offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "game/state/ResourcePaths.h"
#include "tests/support/TestWorld.h"

#ifndef VZ_CONTENT_DIR
#error "VZ_CONTENT_DIR must name the content folder"
#endif

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// A scene file, a template or a material, parsed; the name is content-relative.
struct Document {
    std::string name;
    nlohmann::json root;
};

std::vector<Document> ReadDocuments(const std::vector<std::string>& folders) {
    std::vector<Document> docs;
    for (const std::string& folder : folders) {
        const fs::path dir = fs::path(VZ_CONTENT_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            Document doc{fs::relative(entry.path(), VZ_CONTENT_DIR).generic_string(), {}};
            std::string error;
            if (!SceneFile::ParseFile(entry.path().string(), doc.name, doc.root, error)) {
                ADD_FAILURE() << error;
                continue;
            }
            docs.push_back(std::move(doc));
        }
    }
    return docs;
}

// Every text in the document that starts with the prefix, with the document naming it.
void CollectPaths(const nlohmann::json& j, const std::string& prefix, const std::string& where,
                  std::map<std::string, std::string>& into) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // A text ending in '/' names a folder that code builds paths in, not a picture.
        if (s.rfind(prefix, 0) == 0 && s.back() != '/') into.emplace(s, where);
    } else if (j.is_structured()) {
        for (const auto& child : j) CollectPaths(child, prefix, where, into);
    }
}

// Every component of the given type in the document, wherever it sits.
void CollectComponents(const nlohmann::json& j, const std::string& type,
                       std::vector<nlohmann::json>& into) {
    if (j.is_object() && j.value("type", "") == type) into.push_back(j);
    if (j.is_structured()) {
        for (const auto& child : j) CollectComponents(child, type, into);
    }
}

// The numbers the buttons of the selection scenes pass to an operation ("FlavorClicked").
std::set<int> OfferedNumbers(const std::vector<Document>& scenes, const std::string& op) {
    std::set<int> numbers;
    std::vector<const nlohmann::json*> stack;
    for (const Document& d : scenes) stack.push_back(&d.root);
    while (!stack.empty()) {
        const nlohmann::json& j = *stack.back();
        stack.pop_back();
        if (j.is_object() && j.value("op", "") == op && j.contains("arg") &&
            j["arg"].is_number_integer())
            numbers.insert(j["arg"].get<int>());
        if (j.is_structured()) {
            for (const auto& child : j) stack.push_back(&child);
        }
    }
    return numbers;
}

std::vector<Document> SelectionScenes() {
    std::vector<Document> scenes;
    for (Document& d : ReadDocuments({"Scenes"})) {
        if (d.name.find("Selection Scene") != std::string::npos) scenes.push_back(std::move(d));
    }
    return scenes;
}

class ResourcePathsTest : public ::testing::Test {
  protected:
    ResourcePathsTest() : world(Options()) {}
    static WorldOptions Options() {
        WorldOptions o;
        o.contentDir = VZ_CONTENT_DIR;
        o.loadBuildList = false;
        return o;
    }
    // Fails naming the path and who asks for it unless it loads as a picture with a size.
    void ExpectSprite(const std::string& path, const std::string& why) {
        auto sprite = world.resources().TryLoad<Sprite>(path);
        if (!sprite) {
            ADD_FAILURE() << path << " (" << why << ") does not load as a sprite";
            return;
        }
        EXPECT_GT(sprite->size.x, 0) << path << " (" << why << ")";
        EXPECT_GT(sprite->size.y, 0) << path << " (" << why << ")";
    }
    // The clip's length in seconds, or -1 (and a failure) when it does not load.
    float ExpectClip(const std::string& path, const std::string& why) {
        auto clip = world.resources().TryLoad<AudioClip>(path);
        if (!clip) {
            ADD_FAILURE() << path << " (" << why << ") does not load as an audio clip";
            return -1;
        }
        EXPECT_GT(clip->length, 0) << path << " (" << why << ") has no length";
        return clip->length;
    }

    QuietLog quiet;
    World world;
};

TEST_F(ResourcePathsTest, EveryPictureAndSoundTheScenesAndTemplatesNameLoads) {
    const auto docs = ReadDocuments({"Scenes", "Prefabs", "Materials"});
    ASSERT_FALSE(docs.empty());
    std::map<std::string, std::string> pictures, sounds;
    for (const Document& d : docs) {
        CollectPaths(d.root, "GameImages/", d.name, pictures);
        CollectPaths(d.root, "Sounds/", d.name, sounds);
    }
    EXPECT_FALSE(pictures.empty());
    for (const auto& [path, where] : pictures) ExpectSprite(path, where);

    // Sounds the code loads by name, besides those the scenes bind.
    sounds.emplace("Sounds/undo", "decoration categories");
    sounds.emplace("Sounds/itempick", "decoration categories");
    for (int i = 1; i <= 7; ++i)
        sounds.emplace("Sounds/Voice overs/" + std::to_string(i), "praise after a step");
    sounds.emplace("Sounds/Music", "background music");
    for (const auto& [path, where] : sounds) ExpectClip(path, where);
    // The music loops under whole scenes; a short loop would be heard repeating.
    EXPECT_GE(ExpectClip("Sounds/Music", "background music"), 60.0f);
}

TEST_F(ResourcePathsTest, EveryOfferedChoiceHasItsPictures) {
    const auto scenes = SelectionScenes();
    const std::set<int> flavors = OfferedNumbers(scenes, "FlavorClicked");
    const std::set<int> sticks = OfferedNumbers(scenes, "StickClicked");
    const std::set<int> shapes = OfferedNumbers(scenes, "ShapeClicked");
    ASSERT_FALSE(flavors.empty()) << "no flavour buttons found in the selection scenes";
    ASSERT_FALSE(sticks.empty()) << "no stick buttons found in the selection scenes";
    ASSERT_FALSE(shapes.empty()) << "no shape buttons found in the selection scenes";

    for (int n : flavors) {
        const std::string why = "flavour " + std::to_string(n);
        for (const std::string& path : {ResourcePath::SugarBowl(n), ResourcePath::Sparkles(n),
                                        ResourcePath::CandyInMachine(n)})
            ExpectSprite(path, why);
        for (int s : shapes)
            ExpectSprite(ResourcePath::CottonCandy(s, n), why + ", shape " + std::to_string(s));
    }
    for (int n : sticks) ExpectSprite(ResourcePath::Stick(n), "stick " + std::to_string(n));
}

TEST_F(ResourcePathsTest, EachDecorationCategoryHasAThumbnailAndAPictureForEverySubItem) {
    struct Category {
        std::string resourcesPath, folderName;
        int count;
        std::string where;
    };
    // The categories the art is made for, and any the scene files set up.
    std::vector<Category> categories = {
        {"GameImages/Decoration Scene/", "Faces", 9, "the art's faces"},
        {"GameImages/Decoration Scene/", "Bows", 9, "the art's bows"},
        {"GameImages/Decoration Scene/", "Stickers", 13, "the art's stickers"},
        {"GameImages/Decoration Scene/", "Toppings", 13, "the art's toppings"},
    };
    for (const Document& d : ReadDocuments({"Scenes", "Prefabs"})) {
        std::vector<nlohmann::json> items;
        CollectComponents(d.root, "DecorationItem", items);
        for (const auto& item : items) {
            categories.push_back({item.value("resourcesPath", ""), item.value("folderName", ""),
                                  item.value("subItemsCount", 0), d.name});
        }
    }
    for (const Category& c : categories) {
        SCOPED_TRACE(c.resourcesPath + c.folderName + " in " + c.where);
        ASSERT_GT(c.count, 0);
        const std::string base = c.resourcesPath + c.folderName;
        glm::vec2 thumbSize{0};
        for (int i = 1; i <= c.count; ++i) {
            const std::string n = std::to_string(i);
            ExpectSprite(base + "/Thumbs/" + n, "thumbnail " + n);
            ExpectSprite(base + "/Images/" + n, "picture " + n);
            // Thumbnails share the grid's cells, so they are all one size.
            if (auto thumb = world.resources().TryLoad<Sprite>(base + "/Thumbs/" + n)) {
                if (i == 1) thumbSize = thumb->size;
                EXPECT_EQ(thumb->size, thumbSize) << "thumbnail " << n;
            }
        }
        // A picture past the count is one the category never shows: the count is out of date.
        for (const char* kind : {"/Thumbs/", "/Images/"}) {
            const std::string extra = base + kind + std::to_string(c.count + 1);
            EXPECT_FALSE(world.resources().TryLoad<Sprite>(extra))
                << extra << " exists but the category counts only " << c.count;
        }
    }
}

}  // namespace
}  // namespace vz::test
