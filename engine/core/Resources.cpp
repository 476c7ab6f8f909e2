// The resource cache and the loader registry.
#include "engine/core/Resources.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace vz {
namespace {
// Loads resources by type and path through registered loaders and remembers both outcomes.
// RegisterErased fills a registry shared by all Resources objects, while each object has its own
// content folder and its own caches of loaded and failed entries. LoadErased looks in those caches
// first, then runs the type's loader with a request naming the path and the full file name.
// Failure words the log message.
struct LoaderEntry {
    std::string kind;
    std::function<std::shared_ptr<void>(const ResourceRequest&, std::string&)> load;
};
std::map<std::type_index, LoaderEntry>& Loaders() {
    static std::map<std::type_index, LoaderEntry> loaders;
    return loaders;
}
}  // namespace

Resources::Resources(std::string contentDir, World* owner)
    : contentDir_(std::move(contentDir)), owner_(owner) {}

// Registering a type again replaces its loader, but results already cached stay until Clear.
void Resources::RegisterErased(std::type_index type, const char* kindName, ErasedLoader loader) {
    Loaders()[type] = {kindName, std::move(loader)};
}

std::string Resources::KindName(std::type_index type) {
    auto it = Loaders().find(type);
    return it == Loaders().end() ? "resource" : it->second.kind;
}

bool Resources::HasLoader(std::type_index type) {
    return Loaders().count(type) != 0;
}

// Forgetting failures too lets a path that failed be tried again.
void Resources::Clear() {
    cache_.clear();
    failed_.clear();
}

std::string Resources::FindFile(const std::string& basePath,
                                std::initializer_list<const char*> extensions) {
    std::error_code ec;
    // The order of extensions decides when several files exist. Each is appended as given, so it
    // must bring its own dot: "a/b" with ".png" gives "a/b.png".
    for (const char* ext : extensions) {
        std::string candidate = basePath + ext;
        // Found whatever it is but a folder: a FIFO or a device there is then refused with its
        // reason by the reader, which opens nothing that is not a regular file, rather than
        // reported as missing.
        const auto kind = std::filesystem::status(candidate, ec).type();
        if (!ec && kind != std::filesystem::file_type::not_found &&
            kind != std::filesystem::file_type::directory)
            return candidate;
    }
    return {};
}

std::string Resources::Failure(std::type_index type, std::string_view path,
                               const std::string& why) {
    // An empty reason stands for a file that was not there: missing resource "a/b".
    if (why.empty()) return Cat("missing ", KindName(type), " \"", path, "\"");
    return Cat(KindName(type), " \"", path, "\" cannot be read: ", why);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path, bool quiet,
                                            std::string* why) {
    // The type is part of the key, so one path loaded as two types gives two separate entries.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A repeated failure returns the stored reason without running the loader or logging again.
    if (auto it = failed_.find(key); it != failed_.end()) {
        if (why) *why = it->second;
        return nullptr;
    }
    auto loader = Loaders().find(type);
    std::string error;
    std::shared_ptr<void> loaded;
    if (loader == Loaders().end()) {
        error = "no loader for this kind of resource";
    } else if (path.empty()) {
        error = "empty path";
    } else {
        const ResourceRequest request{*this, std::string(path),
                                      contentDir_ + "/" + std::string(path)};
        loaded = loader->second.load(request, error);
    }
    if (!loaded) {
        // Stored even when quiet, so a later load that is not quiet finds it above and logs
        // nothing.
        failed_[key] = error;
        if (why) *why = error;
        if (!quiet) Log::Error(Failure(type, path, error));
        return nullptr;
    }
    cache_[key] = loaded;
    return loaded;
}

}  // namespace vz
