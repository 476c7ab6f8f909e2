// The material resource loader.
#include "engine/ui/Material.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace vz {
namespace {

// Builds a Material from a JSON file and registers itself as the loader for that kind of resource.
// Trouble with the file as a whole returns null; trouble with a single key is gathered in the load
// context, logged at the end, and leaves that part at its default.
std::shared_ptr<Material> LoadMaterial(const ResourceRequest& request, std::string& error) {
    const std::string file = Resources::FindFile(request.base, {".json"});
    // A file that is not found returns null with `error` untouched, unlike a document that is not
    // an object.
    if (file.empty()) return nullptr;
    World* world = request.resources.owner();
    if (!world) {
        error = "no world to load its texture through";
        return nullptr;
    }
    const std::string shown = request.path + ".json";
    nlohmann::json doc;
    if (!SceneFile::ParseFile(file, shown, doc, error)) return nullptr;
    if (!doc.is_object()) {
        error = shown + ": a material is an object {\"mainTexture\": path, \"color\": colour}";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->path = request.path;
    // Problems inside the file are logged and the rest of the material is kept.
    LoadContext ctx(*world, shown);
    for (auto& [key, value] : doc.items()) {
        // Set before the value is read, so that errors raised through ctx can be tied to this key.
        ctx.place = key;
        if (key == "mainTexture") {
            if (!value.is_string()) {
                ctx.Error("expected a texture path, found " + codec::Shown(value));
            } else {
                const std::string path = value.get<std::string>();
                std::string why;
                // The texture loads through the world's own resources; on failure mainTexture
                // stays null and the material is still returned.
                material->mainTexture = world->resources().TryLoad<Texture2D>(path, &why);
                if (!material->mainTexture)
                    ctx.Error(Resources::Failure(typeid(Texture2D), path, why));
            }
        } else if (key == "color") {
            codec::ReadColor(value, material->color, ctx);
        } else {
            ctx.Error("unknown key \"" + key + "\"");
        }
    }
    for (const std::string& e : ctx.errors) Log::Error(e);
    return material;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool kMaterialRegistered = [] {
    Resources::RegisterLoader<Material>("material", LoadMaterial);
    return true;
}();

}  // namespace
}  // namespace vz
