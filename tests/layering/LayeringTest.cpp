// The layers of the source tree, read from its #include lines: which folder may include which,
// where SDL and Box2D may appear, and that a module's internal/ headers stay inside it. A wrong
// include fails naming its file and line; a dependency no include uses fails naming its edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VZ_SOURCE_DIR
#error "VZ_SOURCE_DIR must name the source tree"
#endif

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Every place sources live, and what its files may include. A module row's `uses` are the
// module's dependencies in its vz_module line of CMakeLists.txt, one for one (a test below holds
// them together); "*" lets a folder outside the module graph include any project folder.
// `libraries` names the third-party headers only that folder may include: SDL stays behind
// engine/backend and Box2D behind engine/physics, so a port or a headless run swaps one folder.
struct Layer {
    const char* folder;  // a folder of the tree, or one file
    const char* module;  // its CMake module, or "" outside the module graph
    std::vector<std::string> uses;
    std::vector<std::string> libraries;
};

const std::vector<Layer> kLayers = {
    {"engine/core", "vz_core", {}, {}},
    {"engine/tween", "vz_tween", {"engine/core"}, {}},
    {"engine/ui", "vz_ui", {"engine/core", "engine/tween"}, {}},
    {"engine/physics", "vz_physics", {"engine/core"}, {"Box2D"}},
    {"engine/audio", "vz_audio", {"engine/core"}, {}},
    {"engine/platform", "vz_platform", {"engine/core"}, {}},
    {"engine/backend",
     "vz_backend",
     {"engine/core", "engine/ui", "engine/audio", "engine/platform"},
     {"SDL"}},
    {"game/state", "vz_state", {"engine/core", "engine/platform"}, {}},
    {"game/ads", "vz_ads", {"game/state", "engine/core", "engine/ui", "engine/platform"}, {}},
    {"game/components",
     "vz_components",
     {"game/state", "engine/core", "engine/tween", "engine/ui", "engine/audio", "engine/physics"},
     {}},
    {"game/shell",
     "vz_shell",
     {"game/state", "game/ads", "engine/core", "engine/tween", "engine/ui", "engine/audio",
      "engine/platform"},
     {}},
    {"game/flow",
     "vz_flow",
     {"game/state", "game/ads", "game/components", "game/shell", "engine/core", "engine/tween",
      "engine/ui", "engine/audio", "engine/platform"},
     {}},
    {"game/autoplay", "vz_autoplay", {"game/state", "engine/core", "engine/ui"}, {}},
    {"game/main.cpp", "", {"*"}, {}},
    {"tools", "", {"*"}, {}},
    {"tests", "", {"*"}, {}},
    // The input test pushes events onto SDL's own queue, as the window system would.
    {"tests/backend", "", {"*"}, {"SDL"}},
    // The backend benchmarks run plain SDL programs beside the engine's to compare against.
    {"bench", "", {"*"}, {"SDL"}},
    // The fuzz harnesses drive whichever layer they feed bad input to.
    {"fuzz", "", {"*"}, {}},
};

const char* const kSourceRoots[] = {"engine", "game", "tests", "bench", "tools", "fuzz"};

bool Within(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// The row with the longest folder holding `path`, or null.
const Layer* LayerOf(const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : kLayers) {
        if (Within(path, layer.folder) &&
            (!best || std::string(layer.folder).size() > std::string(best->folder).size()))
            best = &layer;
    }
    return best;
}

// What an include names: a project folder (its module's, or the include's own folder), a
// guarded library ("SDL", "Box2D"), or "" for anything else (the standard library, glm...).
std::string Target(const std::string& header, bool& library) {
    library = false;
    const std::string root = header.substr(0, header.find('/'));
    if (std::find(std::begin(kSourceRoots), std::end(kSourceRoots), root) !=
        std::end(kSourceRoots)) {
        const Layer* layer = LayerOf(header);
        if (layer && *layer->module) return layer->folder;
        return fs::path(header).parent_path().string();
    }
    library = true;
    static const std::regex sdl(R"(SDL2/.*|SDL\.h|SDL_.*\.h)");
    if (std::regex_match(header, sdl)) return "SDL";
    if (root == "box2d") return "Box2D";
    return "";
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Why an include breaks its layer's rule, for the failure message.
std::string Why(const Layer& layer, const std::string& target, bool library) {
    if (!library) {
        if (layer.uses.empty()) return std::string(layer.folder) + " may include no other folder";
        return std::string(layer.folder) + " may include only " + Join(layer.uses);
    }
    std::vector<std::string> owners;
    for (const Layer& l : kLayers) {
        if (std::find(l.libraries.begin(), l.libraries.end(), target) != l.libraries.end())
            owners.push_back(l.folder);
    }
    return "only " + Join(owners) + " may include " + target;
}

// The module folder whose internal/ folder holds `header`, or "" when it is no internal header:
// only that module's own files include it.
std::string InternalOwner(const std::string& header) {
    const size_t at = header.find("/internal/");
    return at == std::string::npos ? std::string() : header.substr(0, at);
}

// Every broken rule in the tree, as "file:line: why"; `used` gathers, by layer folder, the
// folders its files do include.
std::vector<std::string> Violations(const fs::path& source,
                                    std::map<std::string, std::set<std::string>>* used = nullptr) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> out;
    for (const char* root : kSourceRoots) {
        for (const auto& entry : fs::recursive_directory_iterator(source / root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".cc"))
                continue;
            const std::string file = fs::relative(entry.path(), source).generic_string();
            const Layer* layer = LayerOf(file);
            if (!layer) {
                out.push_back(file + ": in no layer; give its folder a row in the test's table");
                continue;
            }
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                if (const std::string owner = InternalOwner(m[1]);
                    !owner.empty() && !Within(file, owner)) {
                    out.push_back(file + ":" + std::to_string(number) + ": includes " +
                                  std::string(m[1]) + ", which is " + owner +
                                  "'s own: only its files may include it");
                    continue;
                }
                bool library = false;
                const std::string target = Target(m[1], library);
                if (target.empty() || (!library && Within(file, target))) continue;
                if (used && !library) (*used)[layer->folder].insert(target);
                const auto& allowed = library ? layer->libraries : layer->uses;
                if (std::find(allowed.begin(), allowed.end(), target) != allowed.end() ||
                    (!library && allowed == std::vector<std::string>{"*"}))
                    continue;
                out.push_back(file + ":" + std::to_string(number) + ": includes " +
                              std::string(m[1]) + ", but " + Why(*layer, target, library));
            }
        }
    }
    return out;
}

TEST(LayeringTest, EveryIncludeStaysWithinItsLayer) {
    std::map<std::string, std::set<std::string>> used;
    for (const auto& v : Violations(VZ_SOURCE_DIR, &used)) ADD_FAILURE() << v;
    // A declared dependency that no file uses is a wall in words only: it lets the next include
    // through unnoticed.
    for (const Layer& layer : kLayers) {
        if (!*layer.module) continue;
        for (const std::string& folder : layer.uses)
            EXPECT_TRUE(used[layer.folder].count(folder))
                << layer.folder << " may include " << folder
                << ", but none of its files does: drop the edge here and in CMakeLists.txt";
    }
}

// A small tree where a test and another module reach into the tween library's internal/
// folder, and the library itself does: only the first two are reported.
TEST(LayeringTest, OnlyItsOwnModuleIncludesAnInternalHeader) {
    const fs::path tree =
        fs::temp_directory_path() / ("vz-layering-internal-" + std::to_string(::getpid()));
    fs::remove_all(tree);
    for (const char* root : kSourceRoots) fs::create_directories(tree / root);
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((tree / file).parent_path());
        std::ofstream(tree / file) << text;
    };
    const std::string include = "#include \"engine/tween/internal/TweenStep.h\"\n";
    write("engine/tween/internal/TweenStep.h", "#pragma once\n");
    write("engine/tween/Tween.cpp", include);
    write("engine/ui/Graphic.cpp", include);
    write("tests/tween/TweenTest.cpp", include);
    std::vector<std::string> found = Violations(tree);
    fs::remove_all(tree);
    ASSERT_EQ(found.size(), 2u) << Join(found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0].rfind("engine/ui/Graphic.cpp:1: includes engine/tween/internal/", 0), 0u);
    EXPECT_EQ(found[1].rfind("tests/tween/TweenTest.cpp:1: includes", 0), 0u);
}

// The table above and the module lines of CMakeLists.txt give the same edges, so a dependency
// added to one and not the other fails here.
TEST(LayeringTest, TheTableHasTheEdgesOfTheCMakeModules) {
    std::ifstream in(fs::path(VZ_SOURCE_DIR) / "CMakeLists.txt");
    std::map<std::string, std::string> folderOf;              // module -> folder
    std::map<std::string, std::vector<std::string>> depends;  // module -> modules
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("vz_module(", 0) != 0) continue;
        std::istringstream words(line.substr(10, line.find(')') - 10));
        std::string name, folder;
        words >> name >> folder;
        folderOf[name] = folder;
        for (std::string dep; words >> dep;) {
            if (dep.rfind("vz_", 0) == 0) depends[name].push_back(dep);
        }
    }
    ASSERT_FALSE(folderOf.empty()) << "no vz_module lines read from CMakeLists.txt";
    size_t modules = 0;
    for (const Layer& layer : kLayers) {
        if (!*layer.module) continue;
        ++modules;
        ASSERT_TRUE(folderOf.count(layer.module)) << layer.module << " is not a CMake module";
        EXPECT_EQ(folderOf[layer.module], layer.folder) << layer.module;
        std::vector<std::string> want;
        for (const auto& dep : depends[layer.module]) want.push_back(folderOf[dep]);
        std::vector<std::string> have = layer.uses;
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        EXPECT_EQ(have, want) << layer.module << " (" << layer.folder << ")";
    }
    EXPECT_EQ(modules, folderOf.size()) << "a CMake module has no row in the table";
}

}  // namespace
}  // namespace vz::test
