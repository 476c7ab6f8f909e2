// Building scene objects from scene files and templates, and the content validator.
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/PlainFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace vz::SceneFile {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Objects nest at most this deep, counted through placed templates: deeper is surely a broken
// file, and every walk of the hierarchy stays shallow.
constexpr int kMaxDepth = ContentLimits::kObjectDepth;

// Keys an object entry may hold. BuildNode reports a key outside this set but still builds the
// object. "overrides" is listed although a plain object cannot use it, because BuildNode has a
// clearer message for that case.
const std::set<std::string> kObjectKeys = {
    "name",  "id",         "tag",       "active",    "position", "rotation",
    "scale", "rect",       "anchorMin", "anchorMax", "pivot",    "anchoredPosition",
    "size",  "components", "children",  "template",  "overrides"};

// Registers the template loader with the resource system.
const bool kTemplateLoader = [] {
    // Runs as the initialiser of a constant, so the loader is registered during static
    // initialisation and no code has to call it.
    Resources::RegisterLoader<Template>(
        "template", [](const ResourceRequest& request, std::string& error) {
            const std::string file = Resources::FindFile(request.base, {".json"});
            // `error` stays empty here, which is how a loader says "no such file"; the failures
            // below fill it, so a broken file is told apart from a missing one.
            if (file.empty()) return std::shared_ptr<Template>();
            auto tmpl = std::make_shared<Template>();
            const std::string shown = request.path + ".json";
            if (!ParseFile(file, shown, tmpl->root, error)) return std::shared_ptr<Template>();
            // Only the outer shape is checked here. What "object" holds is checked each time
            // BuildTemplate builds from it.
            if (!tmpl->root.is_object() || !tmpl->root.contains("object")) {
                error = shown + ": a template holds {\"object\": {...}}";
                return std::shared_ptr<Template>();
            }
            // Content-relative and with the extension, the same form the validator gives
            // LoadContext as its file name. BuildFromTemplate compares these texts to find a
            // template that places itself, so both must be written alike.
            tmpl->file = shown;
            tmpl->path = request.path;
            return tmpl;
        });
    return true;
}();

std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Reads `n` floats into `out` and returns false both when the key is absent and when its value is
// wrong, so a caller sets nothing in either case. The key is added to ctx.place during the read so
// that an error names it, then the place is put back.
bool ReadVec(const json& node, const char* key, float* out, int n, LoadContext& ctx) {
    if (!node.contains(key)) return false;
    const std::string place = ctx.place;
    ctx.place += std::string(".") + key;
    const bool ok = codec::ReadFloats(node[key], out, n, ctx);
    ctx.place = place;
    return ok;
}

// Serves new objects, placed templates and overrides alike: a key that is absent leaves the
// object's present value alone, which is what lets an override change a single property.
void ApplyPlacement(const json& node, GameObject& g, LoadContext& ctx) {
    Transform& t = g.transform();
    if (RectTransform* r = g.rectTransform()) {
        glm::vec2 v;
        if (ReadVec(node, "anchorMin", &v.x, 2, ctx)) r->SetAnchorMin(v);
        if (ReadVec(node, "anchorMax", &v.x, 2, ctx)) r->SetAnchorMax(v);
        if (ReadVec(node, "pivot", &v.x, 2, ctx)) r->SetPivot(v);
        if (ReadVec(node, "size", &v.x, 2, ctx)) r->SetSizeDelta(v);
        if (ReadVec(node, "anchoredPosition", &v.x, 2, ctx)) r->SetAnchoredPosition(v);
    } else {
        // On an object without a RectTransform these keys have nothing to act on. Each one is
        // reported and the remaining keys still apply.
        for (const char* key : {"anchorMin", "anchorMax", "pivot", "size", "anchoredPosition"}) {
            if (node.contains(key)) ctx.Error(std::string("\"") + key + "\" needs \"rect\": true");
        }
    }
    glm::vec3 v3;
    // Must come after the rect keys: when both positions are given, x and y are read back from the
    // transform as anchoredPosition left them. With "position": [5, 6, 7] beside an
    // "anchoredPosition", just the 7 is used.
    if (ReadVec(node, "position", &v3.x, 3, ctx)) {
        if (RectTransform* r = g.rectTransform()) {
            // On a rect, "position" sets the local position (z included); anchoredPosition wins for
            // x, y.
            if (!node.contains("anchoredPosition"))
                t.SetLocalPosition(v3);
            else
                t.SetLocalPosition({t.localPosition().x, t.localPosition().y, v3.z});
            (void)r;
        } else {
            t.SetLocalPosition(v3);
        }
    }
    if (ReadVec(node, "rotation", &v3.x, 3, ctx)) t.SetLocalEulerAngles(v3);
    if (ReadVec(node, "scale", &v3.x, 3, ctx)) t.SetLocalScale(v3);
}

// A value of the wrong kind is reported and the old one kept. On a placed template the old one is
// what the template gave, so the placing entry wins where it says something.
void ApplyNameTagActive(const json& node, GameObject& g, LoadContext& ctx) {
    if (node.contains("name")) {
        if (node["name"].is_string())
            g.SetName(node["name"].get<std::string>());
        else
            ctx.Error("\"name\" must be a text");
    }
    if (node.contains("tag")) {
        if (node["tag"].is_string())
            g.SetTag(node["tag"].get<std::string>());
        else
            ctx.Error("\"tag\" must be a text");
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean())
            g.SetActive(node["active"].get<bool>());
        else
            ctx.Error("\"active\" must be true or false");
    }
}

// Objects and components share one set of ids within a LoadContext, so both maps are searched. A
// repeated id is an error but does not stop the load; the later object then takes the entry in
// objectIds.
void RegisterId(const json& node, GameObject& g, LoadContext& ctx) {
    if (!node.contains("id")) return;
    if (!node["id"].is_string() || node["id"].get<std::string>().empty()) {
        ctx.Error("\"id\" must be a non-empty text");
        return;
    }
    const std::string id = node["id"].get<std::string>();
    if (ctx.objectIds.count(id) || ctx.componentIds.count(id))
        ctx.Error("the id \"" + id + "\" is used twice");
    ctx.objectIds[id] = &g;
}

// The registered type a component entry names, or null with an error.
const TypeInfo* ComponentType(const json& c, LoadContext& ctx) {
    // The order of these tests matters: operator[] on a const json must not be asked for a key
    // that is absent, so contains() has to come first.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx.Error("a component needs a \"type\"");
        return nullptr;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Shared().Find(typeName);
    if (!type) ctx.Error("unknown component type \"" + typeName + "\"");
    return type;
}

// Sets what a component entry gives (id, enabled, fields) on `comp`; ctx.place is the entry.
void ReadComponentEntry(const json& c, Component& comp, const TypeInfo& type, LoadContext& ctx) {
    // The place is rebuilt from `typed` for each key, because a field read extends it. A field
    // "color" of a type "Sprite" is reported at a place like objects[0].components[1]
    // (Sprite).color.
    const std::string place = ctx.place;
    const std::string typed = place + " (" + type.name + ")";
    // nlohmann::json keeps object keys sorted, so fields are read in alphabetical order whatever
    // order the file has. A field reader cannot count on another field having been written above
    // it in the file.
    for (auto& [key, value] : c.items()) {
        if (key == "type") continue;
        ctx.place = typed;
        if (key == "id") {
            if (!value.is_string()) {
                ctx.Error("\"id\" must be a text");
                continue;
            }
            const std::string id = value.get<std::string>();
            if (ctx.objectIds.count(id) || ctx.componentIds.count(id))
                ctx.Error("the id \"" + id + "\" is used twice");
            ctx.componentIds[id] = &comp;
            continue;
        }
        if (key == "enabled") {
            if (value.is_boolean())
                comp.SetEnabled(value.get<bool>());
            else
                ctx.Error("\"enabled\" must be true or false");
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            ctx.Error("unknown field \"" + key + "\"");
            continue;
        }
        // Built in place: a scene load names every field it reads.
        ctx.place.assign(typed).append(".").append(key);
        field->read(comp, value, ctx);
    }
    ctx.place = place;
}

// Hands each entry of the node's "components" to `each`, with ctx.place at that entry.
void ForEachComponentEntry(const json& node, GameObject& g,
                           void (*each)(const json&, GameObject&, LoadContext&), LoadContext& ctx) {
    // The shared walk for building and overriding: `each` is BuildComponent for a new object and
    // OverrideComponent for an object of a placed template. Entries are handled in list order, and
    // one that fails does not stop the next.
    if (!node.contains("components")) return;
    const json& comps = node["components"];
    if (!comps.is_array()) {
        ctx.Error("\"components\" must be a list");
        return;
    }
    const std::string place = ctx.place;
    for (size_t i = 0; i < comps.size(); ++i) {
        ctx.place = place + ".components[" + std::to_string(i) + "]";
        each(comps[i], g, ctx);
    }
    ctx.place = place;
}

void BuildComponent(const json& c, GameObject& g, LoadContext& ctx) {
    const TypeInfo* type = ComponentType(c, ctx);
    if (!type) return;
    // A type can be registered without a create function. Such a type is found by name, yet there
    // is no way to make one, so this is told apart from an unknown type.
    if (!type->create) {
        ctx.Error("component type \"" + type->name + "\" cannot be placed in a scene");
        return;
    }
    // The component is added before its entry is read, so a bad field costs an error and that
    // field's value, not the whole component.
    ReadComponentEntry(c, *g.AddComponent(*type), *type, ctx);
}

// What an override may set on an object of a placed template: everything an object entry
// gives except what would change the template's shape (rect, children, nested templates).
const std::set<std::string> kOverrideKeys = {
    "object", "name",  "id",        "tag",       "active", "position",         "rotation",
    "scale",  "pivot", "anchorMin", "anchorMax", "size",   "anchoredPosition", "components"};

// Sets the fields of a component the object already carries; an override never adds one.
void OverrideComponent(const json& c, GameObject& g, LoadContext& ctx) {
    const TypeInfo* type = ComponentType(c, ctx);
    if (!type) return;
    // Types are compared by the address of their TypeInfo, so a component matches by its own type
    // and not by a base type. The loop goes on after a match to notice a second one: with two of
    // the same type the override is refused rather than applied to the first.
    Component* found = nullptr;
    for (const auto& comp : g.components()) {
        if (&comp->Type() != type) continue;
        if (found) {
            ctx.Error("\"" + g.name() + "\" has more than one " + type->name +
                      "; an override cannot tell them apart");
            return;
        }
        found = comp.get();
    }
    if (!found) {
        ctx.Error("\"" + g.name() + "\" has no " + type->name + " to override");
        return;
    }
    ReadComponentEntry(c, *found, *type, ctx);
}

// Takes the same steps as BuildNode does for a new object, except that components are looked up
// instead of added. Keys such as "children" or "rect" are reported here and have no effect, while
// the permitted keys beside them still apply.
void ApplyOverride(const json& entry, GameObject& g, LoadContext& ctx) {
    for (auto& [key, value] : entry.items()) {
        if (!kOverrideKeys.count(key)) ctx.Error("unknown key \"" + key + "\" in an override");
    }
    ApplyNameTagActive(entry, g, ctx);
    ApplyPlacement(entry, g, ctx);
    RegisterId(entry, g, ctx);
    ForEachComponentEntry(entry, g, OverrideComponent, ctx);
}

// Overrides are read in the placing file's context: their ids are that file's, not the
// template's. Every path is looked up before any entry applies, so a rename cannot hide an
// object from a later entry: paths always name objects as the template file does.
void ApplyOverrides(const json& overrides, GameObject& root, const std::string& templatePath,
                    LoadContext& ctx) {
    if (!overrides.is_array()) {
        ctx.Error("\"overrides\" must be a list");
        return;
    }
    const std::string place = ctx.place;
    // Keeps what the second pass needs. The place is stored as text so that errors raised while
    // applying still point at the right entry; `entry` points into `overrides`, which outlives
    // this list.
    struct Target {
        std::string place;
        const json* entry;
        GameObject* object;
    };
    std::vector<Target> targets;
    for (size_t i = 0; i < overrides.size(); ++i) {
        const json& entry = overrides[i];
        ctx.place = place + ".overrides[" + std::to_string(i) + "]";
        // A malformed entry, or one whose object is not found, is reported and skipped; the others
        // still apply.
        if (!entry.is_object()) {
            ctx.Error("an override is written {\"object\": \"child/path\", ...}");
            continue;
        }
        // An entry without "object" looks up the empty path, the form the message below gives for
        // the root.
        std::string path;
        if (entry.contains("object")) {
            if (!entry["object"].is_string()) {
                ctx.Error("\"object\" must be a path of child names, \"\" for the root");
                continue;
            }
            path = entry["object"].get<std::string>();
            ctx.place += " \"" + path + "\"";
        }
        Transform* t = root.transform().Find(path);
        if (!t) {
            ctx.Error(Cat("the template \"", templatePath, "\" has no object \"", path, "\""));
            continue;
        }
        targets.push_back({ctx.place, &entry, &t->gameObject()});
    }
    // With entry 0 renaming "Lamp" to "Light" and entry 1 addressed to "Lamp", entry 1 still
    // reaches its object, since its pointer was taken before the rename.
    for (const Target& target : targets) {
        ctx.place = target.place;
        ApplyOverride(*target.entry, *target.object, ctx);
    }
    ctx.place = place;
}

// Declared ahead because building is mutually recursive: BuildNode calls BuildFromTemplate, which
// calls BuildTemplate, which calls BuildNode for the template's root.
GameObject* BuildNode(const json& node, Transform* parent, LoadContext& ctx);

// Runs one step of building; a JSON value of a kind no check foresaw ends that step with an
// error instead of ending the game.
template <class F>
void Guarded(LoadContext& ctx, F&& step) {
    // The error carries ctx.place as it stood at the throw, since nothing restores it on the way
    // out; that points close to the bad value, but callers must reset the place themselves.
    // BuildNode guards each object's steps separately, so a failure in a child's settings does not
    // cost its siblings.
    try {
        step();
    } catch (const std::exception& e) {
        ctx.Error(std::string("cannot be read: ") + e.what());
    }
}

// Joins file names for the message about a template that places itself, as in "Scenes/Menu.json ->
// Prefabs/A.json -> Prefabs/A.json".
std::string Chain(const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& f : files) out += (out.empty() ? "" : " -> ") + f;
    return out;
}

// The template's root becomes the object itself, with no wrapper around it. It is built first and
// the placing entry's own keys are laid over it, so they win over the template's values.
GameObject* BuildFromTemplate(const json& node, Transform* parent, LoadContext& ctx) {
    if (!node["template"].is_string()) {
        ctx.Error("\"template\" must be a resource path");
        return nullptr;
    }
    // These keys are refused with an error, but the template is still placed without them.
    for (const char* key : {"components", "children"}) {
        if (node.contains(key))
            ctx.Error(std::string("a placed template cannot add \"") + key + "\"");
    }
    const std::string path = node["template"].get<std::string>();
    std::string why;
    // The quiet form of loading is used because the failure is reported through ctx, together with
    // the place that asked for the template.
    auto tmpl = ctx.world.resources().TryLoad<Template>(path, &why);
    if (!tmpl) {
        ctx.Error(Resources::Failure(typeid(Template), path, why));
        return nullptr;
    }
    // The chain is the files that led here plus the current one. This test is needed besides the
    // depth and object limits: a template whose root places the same template adds neither a level
    // nor an object, so without it the recursion would not end.
    std::vector<std::string> chain = ctx.placedBy;
    chain.push_back(ctx.file);
    if (std::find(chain.begin(), chain.end(), tmpl->file) != chain.end()) {
        chain.push_back(tmpl->file);
        ctx.Error("the template \"" + path + "\" places itself: " + Chain(chain));
        return nullptr;
    }
    // The template's own ids and references stay inside it.
    LoadContext inner(ctx.world, tmpl->file);
    inner.validateOnly = ctx.validateOnly;
    inner.depth = ctx.depth;
    // Shared through a pointer, so objects built inside the template count towards the same scene
    // total. `depth` is copied instead, and starts the template at the level where it is placed.
    inner.objectsBuilt = ctx.objectsBuilt;
    inner.placedBy = std::move(chain);
    GameObject* g = BuildTemplate(tmpl->root, parent, inner);
    // Copied before the null test, so the reasons reach the caller even when the template gave no
    // object.
    for (const auto& e : inner.errors) ctx.errors.push_back(e);
    if (!g) return nullptr;
    // The template's deferred work has already run inside BuildTemplate, before any of this
    // applies. Overrides come last, so an override addressed to the root wins over the same key
    // written directly on the placing entry.
    Guarded(ctx, [&] {
        ApplyNameTagActive(node, *g, ctx);
        ApplyPlacement(node, *g, ctx);
        RegisterId(node, *g, ctx);
        if (node.contains("overrides")) ApplyOverrides(node["overrides"], *g, path, ctx);
    });
    return g;
}

// The one place where depth grows, so it counts levels of the object hierarchy. A child's place
// reads like objects[0] "Room".children[2] "Lamp", with the name left out when the entry has none.
void BuildChildren(const json& node, GameObject& g, LoadContext& ctx) {
    const json& kids = node["children"];
    if (!kids.is_array()) {
        ctx.Error("\"children\" must be a list");
        return;
    }
    const std::string place = ctx.place;
    ++ctx.depth;
    for (size_t i = 0; i < kids.size(); ++i) {
        ctx.place = place + ".children[" + std::to_string(i) + "]";
        if (kids[i].is_object() && kids[i].contains("name") && kids[i]["name"].is_string()) {
            ctx.place += " \"" + kids[i]["name"].get<std::string>() + "\"";
        }
        // The result can be ignored: a built child is already attached through its parent
        // transform, and one that failed has left its error in ctx.
        BuildNode(kids[i], &g.transform(), ctx);
    }
    --ctx.depth;
    ctx.place = place;
}

GameObject* BuildNode(const json& node, Transform* parent, LoadContext& ctx) {
    if (!node.is_object()) {
        ctx.Error("an object is written {\"name\": ..., ...}");
        return nullptr;
    }
    // Tested before anything is created, so an object refused here is not made and its children
    // are not visited.
    if (ctx.depth >= kMaxDepth) {
        ctx.Error("objects nest deeper than " + std::to_string(kMaxDepth) +
                  " levels; this one and all below it are left out");
        return nullptr;
    }
    // Templates placing templates multiply: a few small files could ask for millions.
    if (*ctx.objectsBuilt >= ContentLimits::kObjectsPerScene) {
        // Reports the limit once. If it were 3, the fourth request finds the count at 3, reports,
        // and raises it to 4; the fifth finds 4 and is refused without another message.
        if (*ctx.objectsBuilt == ContentLimits::kObjectsPerScene) {
            ctx.Error(Cat("more than ", ContentLimits::kObjectsPerScene,
                          " objects in one scene; this one and all after it are left out"));
            ++*ctx.objectsBuilt;
        }
        return nullptr;
    }
    for (auto& [key, value] : node.items()) {
        if (!kObjectKeys.count(key)) ctx.Error("unknown key \"" + key + "\"");
    }
    // Must precede the count below: the template's root is counted when the inner BuildNode
    // creates it, and counting here as well would charge each placed template twice.
    if (node.contains("template")) return BuildFromTemplate(node, parent, ctx);
    ++*ctx.objectsBuilt;
    if (node.contains("overrides")) ctx.Error("\"overrides\" belongs to a placed template");

    // Read before the object exists because CreateObject takes it as an argument. This is also why
    // an override may not change it.
    bool rect = false;
    if (node.contains("rect")) {
        if (node["rect"].is_boolean())
            rect = node["rect"].get<bool>();
        else
            ctx.Error("\"rect\" must be true or false");
    }
    // A name that is not a text is reported by ApplyNameTagActive; the object keeps the default.
    const auto named = node.find("name");
    const bool hasName = named != node.end() && named->is_string();
    GameObject* g =
        ctx.world.CreateObject(hasName ? named->get<std::string>() : "GameObject", parent, rect);
    const std::string place = ctx.place;
    // Components are read before the children are built. If a step throws, the rest of this
    // object's steps are skipped, but the object stays and is returned with what it had received
    // so far.
    Guarded(ctx, [&] {
        ApplyNameTagActive(node, *g, ctx);
        ApplyPlacement(node, *g, ctx);
        RegisterId(node, *g, ctx);
        ForEachComponentEntry(node, *g, BuildComponent, ctx);
        ctx.place = place;
        if (node.contains("children")) BuildChildren(node, *g, ctx);
    });
    ctx.place = place;
    return g;
}

// Works on entries that have not been checked yet: one that is no object, or has no text as its
// name, yields just the prefix, and BuildNode then reports what is wrong with it.
std::string NodePlace(const std::string& prefix, const json& node) {
    if (node.is_object() && node.contains("name") && node["name"].is_string()) {
        return prefix + " \"" + node["name"].get<std::string>() + "\"";
    }
    return prefix;
}

// Builds the document as json::parse does, and keeps where it stopped and why. A number
// beyond double range is an out_of_range error rather than a parse_error, which json::parse
// would throw without a place; here both come with the byte where they happened.
struct PlacedErrors : nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    // The methods below hide the base's rather than override virtual ones. That works because
    // sax_parse is a template on the handler's type and calls them directly, so the handler must
    // be passed as a PlacedErrors, not as its base.
    explicit PlacedErrors(json& doc) : Base(doc, /*allow_exceptions=*/false) {}
    // The parser's position counts the bytes read, the offending one included, so it is one more
    // than that byte's offset. Zero means no position was given.
    size_t at = 0;
    std::string what;
    // What stopped the build where the parser gives no place (the keys that lead to it).
    std::string refused;
    // One entry an open container: the keys an object has had so far (none for a list).
    std::vector<std::vector<std::string>> open;
    // Runs in step with `open`: the key being read in each open object, and an empty text for a
    // list.
    std::vector<std::string> path;

    // Returning false stops the parser, so the first error is the one kept.
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        at = position;
        what = e.what();
        return false;
    }
    // No value deeper than this is ever made, so nothing that copies or walks one recursively
    // later can run out of stack.
    bool Enter() {
        // Tested before the new container is added, so as many levels as the limit allows may be
        // open and the next one is refused.
        if (int(open.size()) < ContentLimits::kJsonDepth) return true;
        refused = Cat("values nest deeper than ", ContentLimits::kJsonDepth, " levels");
        return false;
    }
    bool start_object(std::size_t n) {
        if (!Enter()) return false;
        open.emplace_back();
        path.emplace_back();
        return Base::start_object(n);
    }
    bool start_array(std::size_t n) {
        if (!Enter()) return false;
        open.emplace_back();
        path.emplace_back();
        return Base::start_array(n);
    }
    bool end_object() {
        open.pop_back();
        path.pop_back();
        return Base::end_object();
    }
    bool end_array() {
        open.pop_back();
        path.pop_back();
        return Base::end_array();
    }
    // A key given twice would have its first value dropped without a word.
    bool key(std::string& name) {
        // The parser reports keys inside objects alone, so a container is open here. For {"a":
        // {"b": {"x": 1, "x": 2}}} the path at the second "x" is a, b, x; the last entry is
        // dropped and the message says the key "x" is given twice in a.b. Lists have empty entries
        // and are left out.
        auto& seen = open.back();
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            std::string where;
            for (size_t i = 0; i + 1 < path.size(); ++i)
                if (!path[i].empty()) where += (where.empty() ? "" : ".") + path[i];
            refused = Cat("the key \"", name, "\" is given twice",
                          where.empty() ? std::string() : " in " + where);
            return false;
        }
        seen.push_back(name);
        path.back() = name;
        return Base::key(name);
    }
};

void RemoveQuietly(World& world, const std::vector<Ref<GameObject>>& made) {
    // Nothing was woken, so destroying calls no component back.
    for (const auto& r : made) {
        // An object already gone when its turn comes reads as null through its Ref and is passed
        // over.
        if (GameObject* g = r.Get()) world.DestroyImmediate(*g);
    }
}

}  // namespace

bool ParseText(const std::string& text, const std::string& shownName, json& out,
               std::string& error) {
    // Parsed into a local document and moved out on success, so `out` keeps its old value when
    // this returns false.
    json doc;
    PlacedErrors handler(doc);
    bool ok = false;
    try {
        // Strict parsing makes anything left after the document an error. Comments in the JSON
        // text are accepted and skipped.
        ok = json::sax_parse(text, &handler, json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        handler.what = e.what();
    }
    if (ok) {
        out = std::move(doc);
        return true;
    }
    // Looked at first because a handler method that returns false ends the parse without a call to
    // parse_error: `what` is then empty and no byte position is known.
    if (!handler.refused.empty()) {
        error = shownName + ": " + handler.refused;
        return false;
    }
    std::string what = handler.what;
    // "[json.exception.parse_error.101] parse error at ...": the bracketed name says nothing.
    if (what.rfind("[json.exception.", 0) == 0) {
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    }
    // Steps back from the count of bytes read to the offset of the last one: a position of 5
    // becomes offset 4. A position of 0 stays 0 instead of wrapping round.
    error = shownName + ": " + LineColumn(text, handler.at > 0 ? handler.at - 1 : 0) + ": " + what;
    return false;
}

bool ParseFile(const std::string& fullPath, const std::string& shownName, json& out,
               std::string& error) {
    std::string text, why;
    // Any outcome but a full read is an error here, a missing file included; a caller that treats
    // "missing" differently has to test for it first. The size limit keeps an oversized file from
    // reaching the parser.
    if (ReadRegularFile(fullPath, text, why, ContentLimits::kFileBytes) != FileRead::Read) {
        error = shownName + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return ParseText(text, shownName, out, error);
}

// The result is relative to the content folder, so it serves both as a path and as the name shown
// in messages. It takes the scene's file name, which can differ from the name the scene is asked
// for by.
std::string ScenePath(const std::string& sceneName) {
    return "Scenes/" + sceneName + ".json";
}

// Gives the ordinary scenes in file order, then the developer scenes if wanted. No list file means
// an empty result without a message; a broken one is logged and also gives an empty result, while
// a single bad entry is logged and skipped.
std::vector<BuildEntry> ReadBuild(const std::string& contentDir, bool withDeveloperScenes) {
    json doc;
    std::string error;
    std::vector<BuildEntry> out;
    const std::string file = contentDir + "/Scenes/build.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    if (!ParseFile(file, "Scenes/build.json", doc, error)) {
        Log::Error(error);
        return out;
    }
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::Error("Scenes/build.json: expected {\"scenes\": [\"name\", ...]}");
        return out;
    }
    // A plain text serves as both name and file: "Menu" gives the name Menu and the file Menu. The
    // longer form must have exactly two keys, so a misspelt or extra key is reported instead of
    // ignored.
    auto read = [&](const json& list, bool developer) {
        // A scene is named by text, never by nothing: an empty name could not be asked for and
        // an empty file would be "Scenes/.json".
        const auto text = [](const json& v) {
            return v.is_string() && !v.get_ref<const std::string&>().empty();
        };
        for (const auto& s : list) {
            if (text(s)) {
                out.push_back({s.get<std::string>(), s.get<std::string>(), developer});
            } else if (s.is_object() && s.size() == 2 && s.contains("name") && text(s["name"]) &&
                       s.contains("file") && text(s["file"])) {
                out.push_back(
                    {s["name"].get<std::string>(), s["file"].get<std::string>(), developer});
            } else {
                Log::Error(
                    "Scenes/build.json: a scene is a name or {\"name\": ..., \"file\": ...}, "
                    "not " +
                    codec::Shown(s));
            }
        }
    };
    read(doc["scenes"], false);
    // A "developerScenes" of the wrong kind is reported even when the caller did not ask for those
    // scenes.
    if (doc.contains("developerScenes")) {
        if (!doc["developerScenes"].is_array())
            Log::Error("Scenes/build.json: \"developerScenes\" is a list like \"scenes\"");
        else if (withDeveloperScenes)
            read(doc["developerScenes"], true);
    }
    return out;
}

std::vector<std::string> ReadBuildList(const std::string& contentDir) {
    std::vector<std::string> names;
    for (auto& entry : ReadBuild(contentDir)) names.push_back(std::move(entry.name));
    return names;
}

// Returns the root objects that could be built; those that failed are absent, with their reasons
// in ctx.errors. An empty result therefore does not by itself mean an empty scene.
std::vector<GameObject*> BuildScene(const json& doc, LoadContext& ctx) {
    std::vector<GameObject*> made;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("a scene holds {\"objects\": [...]}");
        return made;
    }
    for (auto& [key, value] : doc.items()) {
        if (key != "objects") ctx.Error("unknown key \"" + key + "\"");
    }
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        ctx.place = NodePlace("objects[" + std::to_string(i) + "]", objects[i]);
        if (GameObject* g = BuildNode(objects[i], nullptr, ctx)) made.push_back(g);
    }
    // Deferred work waits until every entry has been handled, so the id maps already hold objects
    // that come later in the file. The place is cleared first, or its errors would seem to belong
    // to the last object.
    ctx.place.clear();
    Guarded(ctx, [&] { ctx.RunDeferred(); });
    return made;
}

// Serves both a template placed by another file and a template document checked on its own, where
// `parent` is null. Its deferred work runs with this ctx, so ids are looked up among the
// template's own.
GameObject* BuildTemplate(const json& doc, Transform* parent, LoadContext& ctx) {
    if (!doc.is_object() || !doc.contains("object")) {
        ctx.Error("a template holds {\"object\": {...}}");
        return nullptr;
    }
    ctx.place = NodePlace("object", doc["object"]);
    GameObject* g = BuildNode(doc["object"], parent, ctx);
    ctx.place.clear();
    Guarded(ctx, [&] { ctx.RunDeferred(); });
    return g;
}

std::vector<std::string> CheckDocument(World& world, const json& doc,
                                       const std::string& shownName) {
    return LookAtDocument(world, doc, shownName, nullptr);
}

std::vector<std::string> LookAtDocument(
    World& world, const json& doc, const std::string& shownName,
    const std::function<void(const std::vector<GameObject*>&)>& look) {
    // Checking really builds the document in the given world, so it goes through the same code as
    // a load. Waking is suspended before the first object is made.
    LoadContext ctx(world, shownName);
    ctx.validateOnly = true;
    std::vector<GameObject*> roots;
    world.SuspendWake();
    // A document with "object" is taken for a template; anything else goes to BuildScene, whose
    // error covers a document that is neither.
    if (doc.is_object() && doc.contains("object")) {
        if (GameObject* g = BuildTemplate(doc, nullptr, ctx)) roots.push_back(g);
    } else {
        roots = BuildScene(doc, ctx);
    }
    world.ResumeWake();
    // The roots exist only until the removal below, so `look` must not keep the pointers. Guarding
    // it means a standard exception thrown there becomes an error and the objects are still
    // removed.
    if (look) Guarded(ctx, [&] { look(roots); });
    RemoveQuietly(world, std::vector<Ref<GameObject>>(roots.begin(), roots.end()));
    return ctx.errors;
}

// Checks in two passes: the scenes the build list names, which also finds listed scenes without a
// file, then the JSON files under the two folders, which catches templates and unlisted scenes.
// Problems are collected rather than stopping at the first.
std::vector<std::string> ValidateContent(World& world) {
    std::vector<std::string> errors;
    const std::string root = world.resources().contentDir();
    auto check = [&](const std::string& relative) {
        json doc;
        std::string error;
        // A file that does not parse gives one error and is not built; one that parses can give
        // many.
        if (!ParseFile(Cat(root, "/", relative), relative, doc, error)) {
            errors.push_back(error);
            return;
        }
        for (auto& e : CheckDocument(world, doc, relative)) errors.push_back(e);
    };
    std::set<std::string> checked;
    for (const auto& scene : ReadBuild(root, true)) {
        const std::string file = ScenePath(scene.file);
        std::error_code ec;
        // An installed game's content has no developer scenes, though its list names them.
        const std::string path = Cat(root, "/", file);
        if (scene.developer && !fs::exists(path, ec)) continue;
        if (!fs::exists(path, ec)) {
            errors.push_back("Scenes/build.json: the scene \"" + scene.name + "\" has no file " +
                             file);
            continue;
        }
        // insert() tells whether the file is new to the set, so a file listed under two scene
        // names, or met again in the folder walk, is checked once.
        if (checked.insert(file).second) check(file);
    }
    std::error_code ec;
    for (const char* folder : {"Scenes", "Prefabs"}) {
        if (!fs::is_directory(root + "/" + folder, ec)) continue;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root + "/" + folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            // Made relative to the content folder to match what ScenePath gives, such as
            // "Scenes/Menu.json"; otherwise `checked` would not recognise files from the first
            // pass.
            std::string relative = fs::relative(entry.path(), root, ec).string();
            // The build list is neither a scene nor a template, and ReadBuild has already read it.
            if (relative == "Scenes/build.json") continue;
            files.push_back(relative);
        }
        // Directory iteration has no fixed order; sorting keeps the order of the errors the same
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            if (checked.insert(f).second) check(f);
        }
    }
    return errors;
}

}  // namespace vz::SceneFile
