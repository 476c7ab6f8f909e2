// Scripted pointer gestures (tests, and --tap/--drag on the command line): taps and drags
// scheduled at run times, turned into the pointer input an EventSystem delivers, so they go
// through the same path as a finger. The EventSystem holds one and offers its operations.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class Camera;
class EventSystem;
class GameObject;
class World;

// Where a scripted pointer goes: a canvas point (canvas units, origin at the canvas centre, y
// up), or, when objectName is set, the centre of the active object of that name.
struct PointerTarget {
    glm::vec2 canvas{0};
    std::string objectName;
};

class ScriptedGestures {
  public:
    explicit ScriptedGestures(World& world) : world_(world) {}

    // See EventSystem::ScheduleTap and ScheduleDrag.
    void ScheduleTap(double at, PointerTarget where);
    void ScheduleDrag(double at, PointerTarget from, PointerTarget to, double duration);
    bool pending() const { return !gestures_.empty(); }

    // Where a target is on screen now; false when no active object has that name.
    bool Resolve(const PointerTarget& target, glm::vec2& screen) const;
    // Where an object's middle is on screen: its rect's centre, or its position without one.
    static glm::vec2 ScreenCentre(const GameObject& object, const Camera& camera);

    // Pushes to `events` the input of the gestures due in this frame.
    void Run(EventSystem& events);

    // The command line's forms (see EventSystem::ParseTap and ParseDrag). Times and durations
    // are from 0 to kMaxSeconds, canvas points at most 100000 units from the centre.
    static constexpr double kMaxSeconds = 1e6;
    [[nodiscard]] static bool ParseTap(const std::string& gesture, double& at, PointerTarget& where,
                                       std::string& error);
    [[nodiscard]] static bool ParseDrag(const std::string& gesture, double& at, PointerTarget& from,
                                        PointerTarget& to, double& duration, std::string& error);
    // The whole of `text` as a finite decimal number (digits, '.', exponent, leading '-'), the
    // one way the command line writes numbers.
    [[nodiscard]] static bool ParseDecimal(std::string_view text, double& out);

  private:
    struct Gesture {
        double at = 0;
        PointerTarget from, to;
        double duration = 0;
        bool drag = false;
        bool started = false;
        double startedAt = 0;
        glm::vec2 fromScreen{0}, toScreen{0};
    };

    World& world_;
    std::vector<Gesture> gestures_;
};

}  // namespace vz
