// Scene files and templates: JSON (comments allowed) in the content folder.
//
//   Scenes/build.json        {"scenes": ["Splash Scene", "MainMenuScene", ...]}  (build order)
//                            an entry {"name": "Selection Scene", "file": "Flavor Selection Scene"}
//                            is a scene of its own name played from another scene's file
//   Scenes/<name>.json       {"objects": [ <object>, ... ]}
//   Prefabs/<name>.json      {"object": <object>}
//
//   <object> = {"name": "Bowl", "id": "bowl", "tag": "", "active": true,
//               "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//               "rect": true, "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//               "anchoredPosition": [x, y], "size": [w, h],      (rect transforms; size is
//                                                                 the size delta)
//               "components": [{"type": "Image", "id": "bowlImage", "enabled": true,
//                               <field>: <value>, ...}],
//               "children": [ <object>, ... ]}
//   or {"template": "Prefabs/Thumb", <any key above but components/children>,
//       "overrides": [<override>, ...]} to place a template with its own name, placement and id.
//
//   <override> = {"object": "Row/Choice 1", <name, id, tag, active, placement keys>,
//                 "components": [{"type": "Image", "sprite": "GameImages/Flavors/1"}, ...]}
//   changes one object of this copy only; the template file stays as it is. "object" is the
//   path of child names below the template's root as the template file names them (leave it
//   out for the root itself), and reaches into templates the template places. Each component
//   entry names a type the object carries exactly once and sets the fields it gives, as in an
//   object; an override never adds a component or a child. Values are read as the placing
//   file's own: "#id" means its ids, never the template's, whose ids stay inside each copy.
//   An event list in an override adds its bindings to those the template gives.
//
// Fields refer to objects and components by "#id" or "#id/child/path", to resources by path,
// and event lists bind {"target": "#id", "op": "Operation", "arg": value}. Anything unknown is
// an error naming the file and the place.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"

namespace vz {

class Transform;
class GameObject;
class World;

namespace SceneFile {

// Reads a JSON file; on failure `error` names the file, line and column.
[[nodiscard]]
bool ParseFile(const std::string& fullPath, const std::string& shownName, nlohmann::json& out,
               std::string& error);
[[nodiscard]]
bool ParseText(const std::string& text, const std::string& shownName, nlohmann::json& out,
               std::string& error);

std::string ScenePath(const std::string& sceneName);  // "Scenes/<name>.json"
// One scene of the build: its name, and the scene whose file it plays (usually its own name).
// Developer scenes (the ad test panel) are listed apart, under "developerScenes", and join the
// build only when asked for: the player's game never offers them, and its package leaves their
// files out.
struct BuildEntry {
    std::string name;
    std::string file;
    bool developer = false;
};
std::vector<BuildEntry> ReadBuild(const std::string& contentDir, bool withDeveloperScenes = false);
std::vector<std::string> ReadBuildList(const std::string& contentDir);  // the names only

// Build the objects of a scene document or a template document (wake is the caller's job).
std::vector<GameObject*> BuildScene(const nlohmann::json& doc, LoadContext& ctx);
GameObject* BuildTemplate(const nlohmann::json& doc, Transform* parent, LoadContext& ctx);

// Checks one document (a scene when it has "objects", a template when it has "object") by
// building it in `world` and removing it again without any callback. Returns the errors.
[[nodiscard]] std::vector<std::string> CheckDocument(World& world, const nlohmann::json& doc,
                                                     const std::string& shownName);
// Builds a document as CheckDocument does and shows its root objects to `look` before they
// go: what a scene will hold, seen before it is entered. Nothing is woken or called back.
[[nodiscard]] std::vector<std::string> LookAtDocument(
    World& world, const nlohmann::json& doc, const std::string& shownName,
    const std::function<void(const std::vector<GameObject*>&)>& look);
// Every scene of the build, every other scene file and every template in the content folder.
[[nodiscard]] std::vector<std::string> ValidateContent(World& world);

}  // namespace SceneFile
}  // namespace vz
