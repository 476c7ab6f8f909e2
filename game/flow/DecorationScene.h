// The decoration scene's controller, on "SceneManager": it dresses the candy in the child's
// choices (stick, shape and flavour), offers "Eating Scene" at once with the next button, shows
// the hand on the first category until the child taps a category or a thumbnail, and at the
// next press sends the candy on, with every piece placed on it, as the persistent
// "Final Cotton Candy".
#pragma once

#include "engine/core/Component.h"

namespace vz {

class Help;
class SettingsButton;

class DecorationScene : public Component {
    VZ_COMPONENT(DecorationScene)
  public:
    Ref<GameObject> vezeviZeror;  // the whole candy, carried to the next scene
    Ref<GameObject> stick;
    Ref<GameObject> candyInStick;
    Ref<SettingsButton> settingsButton;
    Ref<Help> help;                 // the hand, may be empty
    Ref<GameObject> firstCategory;  // where the hand points

    void Start() override;
    void SetupItems();
    // Bound to the next press, before the scene changes.
    void OnNextClicked();
    // Bound to the category buttons and to every sub-item applied: the child has found them,
    // the hand goes.
    void HideHelp();

  private:
    void ShowHelp();
};

}  // namespace vz
