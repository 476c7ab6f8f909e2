// What a scene file or template load carries while it builds objects: where in which file it
// is (for error messages), the ids given in the file, and the references that can only be
// resolved once every object of the file exists.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace vz {

class World;
class GameObject;
class Component;
class Resources;

class LoadContext {
  public:
    LoadContext(World& world, std::string file) : world(world), file(std::move(file)) {}

    World& world;
    std::string file;   // content-relative file, e.g. "Scenes/MainMenuScene.json"
    std::string place;  // where in the file, e.g. "objects[2].components[0] (Image).sprite"

    // Records "file: place: message"; loading goes on with what it could read.
    void Error(const std::string& message);
    std::vector<std::string> errors;

    // Ids declared in the file ("id" of an object or a component).
    std::unordered_map<std::string, GameObject*> objectIds;
    std::unordered_map<std::string, Component*> componentIds;

    // Runs `resolve` after all objects exist, with `place` restored for its messages.
    void Defer(std::function<void()> resolve);
    void RunDeferred();

    // Looks up "#id" or "#id/child/path": the object, or null with an error.
    GameObject* FindObject(const std::string& reference);

    // True while the file is only being checked (the validator): nothing is woken.
    bool validateOnly = false;

    // How deep the object being built sits, counted through placed templates, and the files
    // whose building placed this one (outermost first): together they stop a file that nests
    // without end or a template that places itself.
    int depth = 0;
    std::vector<std::string> placedBy;
    // Objects built so far by the outermost file's load, shared with the templates it places.
    std::shared_ptr<int> objectsBuilt = std::make_shared<int>(0);

  private:
    std::vector<std::pair<std::string, std::function<void()>>> deferred_;
};

}  // namespace vz
