// What a child must always be able to count on, looked at by the bot after every frame it
// plays: a way on once one has shown, buttons inside the window and not covered, nothing
// waiting out of view peeking in, no error, frames in time, and no link out without a grown-up's
// right answer. Each check has a name; a failure is one error line naming the check, the scene,
// the object and the moment (the bot's last gesture), once per object and scene visit.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vz {

class World;
class GameObject;

namespace InspectorCheck {
inline constexpr const char* kWayForward = "way forward";
inline constexpr const char* kControlInWindow = "control in window";
inline constexpr const char* kControlCovered = "control covered";
inline constexpr const char* kParkedInView = "parked in view";
inline constexpr const char* kErrorLine = "error line";
inline constexpr const char* kFrameBudget = "frame budget";
inline constexpr const char* kGateAnswer = "gate answer";
inline constexpr const char* kLinkWithoutGate = "link without gate";
}  // namespace InspectorCheck

struct InspectorFailure {
    std::string check;
    std::string scene;
    std::string object;
    std::string text;  // the whole error line
};

class Inspector {
  public:
    explicit Inspector(World& world);

    // A button that leads on from its scene ("Settings Button/Next Button"): while it is
    // active it must stand inside the window, and once a press has reached it, stay where a
    // press reaches it.
    void AddWayForward(std::string path) { waysForward_.push_back(std::move(path)); }
    // What lies over the scene by design while it is up (a dialog, a menu that slides out over
    // the scene, the photo panel): what it covers is meant to wait for it.
    void AddCover(std::string path) { covers_.push_back(std::move(path)); }
    // Longest frame (update and draw, seconds) that is not a fault; 0 leaves frames unchecked.
    void SetFrameBudget(double seconds) { frameBudget_ = seconds; }

    // --- told by the bot
    void SceneShown(std::string scene);
    void Gesture(std::string what) { moment_ = std::move(what); }
    // The window changed its shape or came back: the layout has a moment to follow.
    void WindowChanged();
    void GateAnswered(bool right);
    void LinkOpened(const std::string& link);
    // One frame's work (skip the frames that load a scene: a loading pause is no stutter).
    void FrameTook(double seconds);
    // Looks at the screen as the last frame left it.
    void Look();

    const std::vector<InspectorFailure>& failures() const { return failures_; }
    std::map<std::string, int> CountsByCheck() const;

    // A control or picture at rest this long (run seconds) is where the scene means it to be.
    static constexpr double kRest = 1.0;
    // A way forward out of reach this long is a child stranded, not a slide or a fade.
    static constexpr double kStranded = 3.0;

  private:
    struct Track {
        Ref<GameObject> object;
        glm::vec4 rect{0};      // screen: min x, min y, max x, max y
        double since = 0;       // run time the rect last moved
        std::int64_t look = 0;  // the look that last saw it
    };
    struct Way {
        bool shown = false;
        double lostAt = -1;
    };

    double Now() const;
    Track& Tracked(GameObject& object, glm::vec4 rect);
    bool AtRest(const Track& track) const;
    void Walk(const Transform& t, const Transform* mask);
    void LookAtButton(GameObject& object, glm::vec4 rect, const Transform* mask);
    // A thing to handle (not a button) that waits beside the stage, looked at for peeking in.
    void LookAtPicture(GameObject& object, glm::vec4 rect);
    void LookAtWaysForward();
    void LookAtErrors();
    GameObject* FindPath(std::string_view path) const;
    bool ByDesign(const GameObject& over) const;
    void Fail(const char* check, const std::string& object, const std::string& what);

    World& world_;
    std::vector<std::string> waysForward_, covers_;
    std::vector<GameObject*> coversUp_;  // this look's
    double frameBudget_ = 0;
    std::string scene_, moment_ = "the scene showed";
    double windowChangedAt_ = -1e9;
    std::map<const GameObject*, Track> tracks_;
    std::map<std::string, Way, std::less<>> ways_;
    std::vector<InspectorFailure> failures_;
    std::map<std::string, bool, std::less<>> reported_;  // check and object, this scene visit
    size_t errorsSeen_ = 0;
    int gateAnswer_ = 0;  // 1 right, -1 wrong, 0 none since the last link
    double gateAnsweredAt_ = -1e9;
    std::int64_t looks_ = 0;
};

}  // namespace vz
