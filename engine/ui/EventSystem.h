// The pointer event system of one world. The app pushes what the pointer did (the mouse and
// the first finger are one pointer); at the start of each frame the system finds the topmost
// active raycast target under the pointer, walks up to the nearest object with a component that
// handles the pointer, and delivers: down; begin drag once the pointer has moved a few pixels;
// drag at most once a frame with the latest position; up; click when released over the same
// object without a drag; exit when the pointer leaves the object (and when it lifts). A drag
// may be handed up to an object above that takes drags (Component::HandlesDrag).
//
// Scripted gestures (tests, and --tap/--drag on the command line) go through the same path;
// they are kept and run by ScriptedGestures, whose operations the system offers.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/ScriptedGestures.h"

namespace vz {

class World;
class GameObject;
class Graphic;
class Component;
struct PointerEvent;

struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    glm::vec2 position{0};  // screen pixels, origin at the bottom left, y up
};

class EventSystem {
  public:
    static EventSystem& For(World& world);
    explicit EventSystem(World& world) : world_(world), gestures_(world) {}

    // Movement beyond this many screen pixels from the press starts a drag.
    static constexpr float kDragThreshold = 10;

    void Push(PointerInput input) { queue_.push_back(input); }
    // The pointer as the last processed input left it.
    glm::vec2 pointerPosition() const { return position_; }
    bool pointerDown() const { return down_; }
    GameObject* pressedObject() const;

    // The topmost active raycast target under a screen point (drawn last wins), or null.
    Graphic* Raycast(glm::vec2 screen) const;
    // The object that would take a press there: the nearest object at or above the raycast
    // target with an active, enabled component that handles the pointer.
    GameObject* HandlerAt(glm::vec2 screen) const;

    // Gestures that start in the first frame at which the run's unscaled time has reached `at`
    // (that is game time while nothing changes the time scale, and it goes on while the game
    // is frozen). A tap presses, and releases one frame later; a drag presses at `from`, moves
    // every frame towards `to` and releases there `duration` seconds later. Objects are looked
    // up when the gesture starts; a missing one is logged and the gesture dropped.
    void ScheduleTap(double at, PointerTarget where) {
        gestures_.ScheduleTap(at, std::move(where));
    }
    void ScheduleDrag(double at, PointerTarget from, PointerTarget to, double duration) {
        gestures_.ScheduleDrag(at, std::move(from), std::move(to), duration);
    }
    bool gesturesPending() const { return gestures_.pending(); }

    // The command line's forms: "S=X,Y" or "S=@Name" for a tap, "S=X1,Y1:X2,Y2:DURATION" or
    // "S=@From:@To:DURATION" (the forms may be mixed) for a drag. False with `error` set.
    [[nodiscard]] static bool ParseTap(const std::string& gesture, double& at, PointerTarget& where,
                                       std::string& error) {
        return ScriptedGestures::ParseTap(gesture, at, where, error);
    }
    [[nodiscard]] static bool ParseDrag(const std::string& gesture, double& at, PointerTarget& from,
                                        PointerTarget& to, double& duration, std::string& error) {
        return ScriptedGestures::ParseDrag(gesture, at, from, to, duration, error);
    }
    // Where a target is on screen now; false when no active object has that name.
    bool Resolve(const PointerTarget& target, glm::vec2& screen) const {
        return gestures_.Resolve(target, screen);
    }

    // Runs the scripted gestures that are due and delivers the queued input (the world's
    // input phase calls this).
    void Process();

  private:
    enum class Callback { Down, BeginDrag, Drag, EndDrag, Up, Click, Exit };

    void Press();
    void Move();
    void Release();
    void UpdateHover();
    void Deliver(GameObject* target, Callback callback);
    static GameObject* FindHandler(GameObject* hit);
    static GameObject* FindDragHandler(GameObject* pressed);

    World& world_;
    std::vector<PointerInput> queue_;
    std::vector<PointerInput> processing_;   // the inputs of the frame being delivered
    std::vector<Ref<Component>> receivers_;  // scratch for Deliver
    ScriptedGestures gestures_;
    glm::vec2 position_{0}, pressPosition_{0}, lastPosition_{0};
    bool down_ = false, dragging_ = false, moved_ = false;
    Ref<GameObject> pressed_;
    Ref<GameObject> dragged_;   // the object taking the drag under way
    Ref<GameObject> hovered_;   // the handler under the pointer while it is down
    Ref<GameObject> hoverHit_;  // the raycast target under it
};

}  // namespace vz
