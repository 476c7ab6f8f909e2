// A selection scene: its shelves of choices slide in from alternating sides, each with a
// sound; a tap on a choice stores its number in GameProps at once (the slides are not waited
// for) and goes on, through the loading scene, to the scene-set nextScene. Shape choices are
// shown as the candy would be: in the chosen flavour on the chosen stick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/PictureForesight.h"
#include "engine/ui/Stage.h"

namespace vz {

class Image;
class Sfx;

class SelectionScene : public Component, public ForeseesPictures {
    VZ_COMPONENT(SelectionScene)
  public:
    std::string nextScene;
    bool showAd = false;
    std::shared_ptr<AudioClip> itemInSound;
    Ref<Sfx> sfx;
    std::vector<Ref<RectTransform>> shelves;  // in order; each shelf's children are its choices
    // The shape choices, shape 1 first: each shows its candy on the stick the player chose.
    std::vector<Ref<Image>> shapeChoices;

    void Start() override;
    // The shape choices, drawn in the chosen stick and flavour.
    void ForeseePictures(PictureForesight& foresight) const override;
    // Keeps the choices that wait out of view when the window changes shape.
    void Update() override;

    void FlavorClicked(int num);
    void StickClicked(int stick);
    void ShapeClicked(int shape);
    // Puts the shelf's choices out of view beyond the window's edge on that side, and slides
    // each back to where the scene laid it out, 0.15 s after the one before.
    void AnimateFlavor(RectTransform& shelf, float delay, StageSide side);

  private:
    void ShowNextScene();
    void ClickSound();
    void ShowShapesAsChosen();
    float ParkedX(const RectTransform& rect, StageSide side, float behind) const;

    // A choice waiting out of view for its slide, and how far beyond the edge it waits.
    struct Waiting {
        Ref<RectTransform> rect;
        StageSide side;
        float behind;
    };
    std::vector<Waiting> waiting_;
    float parkedForWidth_ = 0;
};

}  // namespace vz
