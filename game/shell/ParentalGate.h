// The grown-ups' door in front of every way out of the game: a sum whose answer has three
// different digits, typed on a big number pad, and a cross. A wrong answer, or a tap on the gate
// beside its keys and its cross, closes the gate and keeps every gate of the run shut for a
// while (10 s, doubling with each miss after it up to 5 minutes; a right answer starts again at
// 10 s): a child who taps at random types three keys in a row seldom and the sum once in a
// thousand times of that, and cannot grind through it by tapping on. While it is up the game under
// it holds still (the time scale it had comes back when it closes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace vz {

class Text;
class World;

class ParentalGate : public Component {
    VZ_COMPONENT(ParentalGate)
  public:
    // How long the gates stay shut after the first wrong answer, and the most they ever do.
    static constexpr double kFirstPause = 10, kLongestPause = 300;

    Ref<GameObject> gate;  // the dim and the panel, shown only while up
    Ref<Text> question;    // "63 + 78 = ?"; empty while the gates are shut
    Ref<Text> entry;       // the digits typed so far ("1 4 _")
    Ref<GameObject> pad;   // the keys "Key 0" to "Key 9"; key d calls DigitClicked(d)
    Ref<Text> countdown;   // the seconds left while the gates are shut, big in the middle

    // The gate of the world's scene: the one placed there, or one made from its template on
    // first use. None only when the template cannot be loaded (logged).
    static ParentalGate* For(World& world);
    // The gate of the scene when one is up (asking, or showing a pause), else none.
    static ParentalGate* Up(World& world);
    // The gate of the scene when one is up and asking its question, else none.
    static ParentalGate* Asking(World& world);
    // The back key closes a gate that is up, and does nothing else: true while a gate is up or
    // when one closed for this very press (whichever of its listeners hears it first).
    static bool TakesBackKey(World& world);
    // The gates' own random numbers, for runs that must repeat (the random tapper's figure).
    // Otherwise every launch asks other sums, so a child cannot learn the first one.
    static void SeedQuestions(std::uint32_t seed);

    // Shows a new question for `link`, or while the gates are shut a pause with the seconds
    // left that turns into the question when it is over; `onPass` runs once, after a right
    // answer. A gate already up forgets its link (nothing opens for it) and takes the new one.
    void Ask(std::string link, std::function<void()> onPass);
    void DigitClicked(int digit);
    void StrayClicked();  // the dim and the panel around the keys
    void CancelClicked();
    bool up() const { return up_; }
    bool asking() const { return up_ && !pausing_; }
    bool pausing() const { return up_ && pausing_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void NewQuestion();
    void ShowPause();
    void ShowEntry();
    void Miss();
    void Close(const char* outcome);
    void Click();
    void OnBackKey();
    double PauseLeft();

    std::string link_;
    std::function<void()> onPass_;
    std::string answer_;  // the sum's digits
    std::string typed_;
    float heldTimeScale_ = 1;
    bool up_ = false;
    bool pausing_ = false;
    int shownSeconds_ = -1;           // the pause's count on screen
    std::int64_t backKeyFrame_ = -1;  // the frame whose back key closed the gate
};

}  // namespace vz
