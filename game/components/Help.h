// The tutorial hand: shows a young player what to do next, over and over, until the scene says
// the player has got it. Four hints: a move from one place to another (drag this there), a
// double blink on the spot (tap here), a swing to and fro (move this back and forth), and a
// carry that ends in that swing (take this there, then move it about).
// The component's own object moves and scales; its first child, the hand, only shows and hides.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace vz {

class Help : public Component {
    VZ_COMPONENT(Help)
  public:
    bool isShowingHelp = false;  // from a show operation until StopHelp
    glm::vec3 helpStartPos{0};
    glm::vec3 helpEndPos{0};
    bool isLocal = false;     // the move hint's positions are local ones (else world ones)
    glm::vec3 position{0};    // the far point of the swing, a local position
    float t = 0;              // seconds per leg of the swing
    int animID = 0;           // the tween sequence of the current move, blink or carry cycle
    glm::vec3 carrySwing{0};  // the carry hint's swing to either side of its end, world

    void Awake() override;

    // The move hint again, with the positions stored last; a running hint goes on as well.
    void ShowHelp(float delay);
    // From `from` plus its offset to `to` plus the x and y of its offset (the z of `to` stays),
    // world positions; the running hint is stopped first.
    void ShowHelp(const Transform& from, const Transform& to, glm::vec3 fromOffset,
                  glm::vec3 toOffset);
    // World positions; a running hint goes on as well.
    void ShowHelp(glm::vec3 startPos, glm::vec3 endPos, float delay);
    // The form the scenes use: stops the running hint, then shows the move after `delay`.
    void ShowHelp(glm::vec3 startPos, glm::vec3 endPos, float delay, bool local);
    // Two flashes of the hand where the Help object stands, every 3 seconds.
    void ShowBlinkHelp(float delay);
    // A swing from where the Help object stands to `pos` (local) and back, twice.
    void ShowBackNForthHelp(glm::vec3 pos, float delay, float tweenTime);
    // Presses at `startPos`, carries to `endPos` and swings by `swing` to either side of it,
    // all world positions, as a finger that takes a thing there and moves it about; the
    // running hint is stopped first.
    void ShowCarryHelp(glm::vec3 startPos, glm::vec3 endPos, glm::vec3 swing, float delay);
    // Ends every hint at once; the Help object stays where it was.
    void StopHelp();

    GameObject* helpHand() const { return helpHand_.Get(); }

  private:
    // The move (or carry) hint's places and kind, then its first step after `delay`.
    void ScheduleMoveHelp(glm::vec3 startPos, glm::vec3 endPos, float delay, bool local,
                          const char* routine = "ShowHelp");
    // One cycle of each hint, each scheduling the next; also the names of their delayed calls.
    void ShowHelp();
    void ShowBlinkHelp();
    void ShowBackNForthHelp();
    void ShowCarryHelp();
    void ShowHand(bool show);

    Ref<GameObject> helpHand_;
    bool canShowHelp_ = false;
};

}  // namespace vz
