// Resources by path without extension ("GameImages/Making Scene/Sugar bowl/3"). Each kind
// (templates here; sprites, textures and clips in their modules) registers a loader that
// finds its file under the content folder. Loaded resources are cached; a missing one is
// logged once and yields null. A file that is there but cannot be read is not "missing": its
// log line, and the reason callers can ask for, say what is wrong with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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
    // A loader returns null with `error` empty when it finds no file, and says what is wrong
    // in `error` when it finds one it cannot read.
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
    // Like Load, without the log line: for callers that report a failure themselves. On
    // failure `*why` is empty when there is no such file, else what is wrong with it.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> TryLoad(std::string_view path, std::string* why = nullptr) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, /*quiet=*/true, why));
    }

    // The same, for a type known only at run time (the scene loader's resource fields).
    std::shared_ptr<void> Load(std::type_index type, std::string_view path, bool quiet,
                               std::string* why = nullptr) {
        return LoadErased(type, path, quiet, why);
    }
    // "missing sprite \"X\"" when there is no file, "sprite \"X\" cannot be read: why" when
    // the file is broken: the one wording for both, wherever a failure is reported.
    static std::string Failure(std::type_index type, std::string_view path, const std::string& why);
    static std::string KindName(std::type_index type);

    template <class T>
    static void RegisterLoader(const char* kindName, const Loader<T>& loader) {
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
                                     bool quiet = false, std::string* why = nullptr);

    std::string contentDir_;
    World* owner_ = nullptr;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    // What failed, with the reason (empty: no such file), so a second ask says the same.
    std::map<std::pair<std::type_index, std::string>, std::string> failed_;
};

// A template: a tree of objects in a JSON file under content/, instantiated by the world.
struct Template {
    std::string path;  // resource path, e.g. "Prefabs/Music"
    std::string file;  // content-relative file, for messages
    nlohmann::json root;
};

}  // namespace vz
