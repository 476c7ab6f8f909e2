// Draws the bites taken out of a food. The renderer has no masks, so a bite is drawn as what
// would show through it: the scene's background picture, cut to the bite's outline and laid
// exactly over the place it covers, inside a rim of the food's own picture in a darker shade
// (the torn edge; where the rim falls outside the food the picture is clear and nothing shows).
// This sits on the last child of the food, so the bites come over the food's picture and every
// piece on it, whatever the bite marks' own places among the food's children. All rims are
// drawn before any gap, so one bite's rim never covers another's gap.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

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
    // Where bites can be taken (the eating area): what lies outside it is not there to eat.
    Ref<RectTransform> reach;

    void Awake() override;
    void Draw(UiDrawContext& context) override;
    bool HitTest(glm::vec2, const Camera&) const override { return false; }

    // What there is to eat: the food's picture and every picture drawn over it (the food's
    // later children: a face, a bow, pieces), as the points of a grid where one of them is
    // really there (opaque, not the clear border of its picture). Read once, when the food is
    // laid out (rasterising its pictures small); nothing of it runs in a frame.
    void MeasureFood();
    // The share of those points that lie under some bite, 0 to 1 (measured first if it was
    // not). Each call looks only at the points not yet eaten, under the bites taken since the
    // last (a bite is never moved).
    float EatenShare();
    // The pictures that are eaten (the food's picture first), as measured.
    const std::vector<Ref<Image>>& EatenParts() const { return parts_; }
    // The points there are to eat, in the food's own space.
    int FoodPoints() const { return int(points_.size()); }

    // The bite marks among the food's children, in sibling order.
    std::vector<BiteMark*> Marks() const;

    // The grid's step: the pictures' bounds over this many points along the longer side.
    static constexpr int kGrid = 72;
    // An alpha (of 255) from which a point of a picture counts as there to eat.
    static constexpr int kOpaque = 96;

  private:
    // Calls f(BiteMark&) for each active bite mark among the food's children, in sibling order.
    template <class F>
    void ForEachMark(F&& f) const;

    bool measured_ = false;
    std::vector<Ref<Image>> parts_;
    std::vector<glm::vec2> points_;  // in the food's own space
    std::vector<bool> eaten_;
    int eatenCount_ = 0;
    size_t marksMeasured_ = 0;  // the marks measured already: the last ones, in sibling order
};

}  // namespace vz
