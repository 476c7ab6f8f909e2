// The decoration scene's controller, on "SceneManager": it dresses the candy in the child's
// choices (stick, shape and flavour), offers "Eating Scene" at once with the next button, shows
// the hand on the first category until the child taps a category or a thumbnail, and at the
// next press sends the candy on, with every piece placed on it (pieces left beside it stay
// behind), as the persistent "Final Cotton Candy", and keeps what it carries in the run's record.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PictureForesight.h"

namespace vz {

class Help;
class SettingsButton;

class DecorationScene : public Component, public ForeseesPictures {
    VZ_COMPONENT(DecorationScene)
  public:
    Ref<GameObject> candyRoot;  // the whole candy, carried to the next scene
    Ref<GameObject> stick;
    Ref<GameObject> candyInStick;
    Ref<SettingsButton> settingsButton;
    Ref<Help> help;                 // the hand, may be empty
    Ref<GameObject> firstCategory;  // where the hand points

    void Start() override;
    void LateUpdate() override;
    // The candy in the child's stick, shape and flavour, as SetupItems dresses it.
    void ForeseePictures(PictureForesight& foresight) const override;
    void SetupItems();
    // Bound to the next press, before the scene changes.
    void OnNextClicked();
    // Bound to the category buttons and to every sub-item applied: the child has found them,
    // the hand goes.
    void HideHelp();

  private:
    void ShowHelp();
    void LeaveBehindPiecesOffTheCandy(Transform& candy);
    // Each picture of the candy that the choices pick, and the object that shows it.
    std::vector<std::pair<GameObject*, std::string>> ChosenPictures() const;
};

}  // namespace vz
