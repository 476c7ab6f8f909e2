// Shared by the physics tests: a component that writes down the trigger contacts it hears of,
// and a canvas scaled like the game's (100 canvas units to one world unit) to put pictures on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace vz::test {

class ContactLog : public Component {
    VZ_COMPONENT(ContactLog)
  public:
    std::vector<std::string> events;  // "enter Other", "exit Other"
    int stays = 0;
    std::function<void(Collider2D& other)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        events.push_back("enter " + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D& other) override {
        events.push_back("exit " + other.gameObject().name());
    }
};

inline RectTransform& MakeCanvas(World& world) {
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    return *canvas->rectTransform();
}

// A picture on the canvas: `size` and `at` in canvas units.
inline GameObject* MakePicture(World& world, RectTransform& canvas, const char* name, glm::vec2 at,
                               glm::vec2 size = {100, 100}) {
    GameObject* g = world.CreateObject(name, &canvas, true);
    g->rectTransform()->SetSizeDelta(size);
    g->rectTransform()->SetAnchoredPosition(at);
    return g;
}

}  // namespace vz::test
