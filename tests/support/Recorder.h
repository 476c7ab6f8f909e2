// A test component that writes every callback it gets into one shared journal, so tests can
// check the order of the lifecycle, named calls and messages.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/TypeRegistry.h"

namespace vz::test {

std::vector<std::string>& Journal();

class Recorder : public Component {
    VZ_COMPONENT(Recorder)
  public:
    std::string label = "rec";
    Ref<GameObject> partner;
    Ref<Recorder> peer;
    Ref<Transform> anchor;
    EventList onPoke;
    int count = 0;
    bool logUpdates = false;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Count(int n) {
        count += n;
        Note("Count " + std::to_string(n));
    }
    void Ping() { Note("Ping"); }
    void Poke() { onPoke.Invoke(); }
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

}  // namespace vz::test
