// Draws the bites taken out of a food. The renderer has no masks, so a bite is drawn as what
// would show through it: the scene's background picture, cut to the bite's outline and laid
// exactly over the place it covers, inside a rim of the food's own picture in a darker shade
// (the torn edge; where the rim falls outside the food the picture is clear and nothing shows).
// This sits on the last child of the food, so the bites come over the food's picture and every
// piece on it, whatever the bite marks' own places among the food's children. All rims are
// drawn before any gap, so one bite's rim never covers another's gap.
#pragma once

#include "engine/ui/Graphic.h"

namespace vz {

class BiteMark;
class Image;

class BittenFood : public Graphic {
    VZ_COMPONENT(BittenFood)
  public:
    Ref<Image> background;  // what shows through a bite
    Ref<Image> picture;     // the food's main picture: the rim's texture and what is eaten
    Color rimShade{0.8f, 0.7f, 0.75f, 1};

    void Awake() override;
    void Draw(UiDrawContext& context) override;
    bool HitTest(glm::vec2, const Camera&) const override { return false; }

    // How much of the food is eaten: the share of points of the picture's round body (the
    // ellipse inside its rect) that lie under some bite, 0 to 1.
    float EatenShare() const;

    // The bite marks among the food's children, in sibling order.
    std::vector<BiteMark*> Marks() const;
};

}  // namespace vz
