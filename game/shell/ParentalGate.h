// The grown-ups' door in front of every way out of the game: a sum with four big number
// buttons and a cross. A child who cannot read numbers yet cannot pass it but by luck, and a
// wrong answer closes it, so luck has one try per tap on the link. While it is up the game
// under it holds still (the time scale it had comes back when it closes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace vz {

class Text;
class World;

class ParentalGate : public Component {
    VZ_COMPONENT(ParentalGate)
  public:
    Ref<GameObject> gate;            // the dim and the panel, shown only while asking
    Ref<Text> question;              // "27 + 45 = ?"
    std::vector<Ref<Text>> answers;  // the answer buttons' labels; button i calls AnswerClicked(i)

    // The gate of the world's scene: the one placed there, or one made from its template on
    // first use. None only when the template cannot be loaded (logged).
    static ParentalGate* For(World& world);
    // The gate of the scene when one is up and asking, else none.
    static ParentalGate* Asking(World& world);
    // The back key closes a gate that is up, and does nothing else: true while a gate asks or
    // when one closed for this very press (whichever of its listeners hears it first).
    static bool TakesBackKey(World& world);

    // Shows a new question for `link`; `onPass` runs once, after a right answer. A gate already
    // asking forgets its link (nothing opens for it) and asks for the new one.
    void Ask(std::string link, std::function<void()> onPass);
    void AnswerClicked(int choice);
    void CancelClicked();
    bool asking() const { return asking_; }

    void Start() override;
    void OnDestroy() override;

  private:
    void NewQuestion();
    void Close(const char* outcome);
    void Click();
    void OnBackKey();

    std::string link_;
    std::function<void()> onPass_;
    int rightChoice_ = -1;
    float heldTimeScale_ = 1;
    bool asking_ = false;
    std::int64_t backKeyFrame_ = -1;  // the frame whose back key closed the gate
};

}  // namespace vz
