// Resources by path without extension ("GameImages/Making Scene/Sugar bowl/3"). Each kind
// (templates here; sprites, textures and clips in their modules) registers a loader that
// finds its file under the content folder. Loaded resources are cached; a missing one is
// logged once and yields null.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

namespace vz {

class Resources;
class World;

// What a loader is asked for.
struct ResourceRequest {
    Resources& resources;  // the cache asking (to load what the resource refers to)
    std::string path;      // as asked: "GameImages/Splash/Logo"
    std::string base;      // the content folder + "/" + path: add an extension to find the file
};

class Resources {
  public:
    // A loader fills `error` when it finds nothing.
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const ResourceRequest& request, std::string& error)>;

    explicit Resources(std::string contentDir, World* owner = nullptr);
    const std::string& contentDir() const { return contentDir_; }
    // The world these resources belong to (loaders that read scene-file values need it).
    World* owner() const { return owner_; }

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    // Like Load, without the log line: for callers that only ask whether it exists.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, /*quiet=*/true));
    }

    // The same, for a type known only at run time (the scene loader's resource fields).
    std::shared_ptr<void> Load(std::type_index type, std::string_view path, bool quiet) {
        return LoadErased(type, path, quiet);
    }
    static std::string KindName(std::type_index type);

    template <class T>
    static void RegisterLoader(const char* kindName, Loader<T> loader) {
        RegisterErased(typeid(T), kindName,
                       [loader](const ResourceRequest& request, std::string& error) {
                           return std::static_pointer_cast<void>(loader(request, error));
                       });
    }
    static bool HasLoader(std::type_index type);

    // Forgets cached resources (a new screen size may want pictures rasterised anew).
    void Clear();

    // The first existing file among base + each extension, or "".
    static std::string FindFile(const std::string& basePath,
                                std::initializer_list<const char*> extensions);

  private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceRequest&, std::string&)>;
    static void RegisterErased(std::type_index type, const char* kindName, ErasedLoader loader);
    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path,
                                     bool quiet = false);

    std::string contentDir_;
    World* owner_ = nullptr;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::set<std::pair<std::type_index, std::string>> missing_;
};

// A template: a tree of objects in a JSON file under content/, instantiated by the world.
struct Template {
    std::string path;  // resource path, e.g. "Prefabs/Music"
    std::string file;  // content-relative file, for messages
    nlohmann::json root;
};

}  // namespace vz
