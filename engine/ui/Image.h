// A picture on the canvas: a sprite (none draws a plain rect in the colour), tinted by its
// colour and alpha. It can keep the sprite's aspect inside its rect, size itself to the sprite,
// and show only part of itself — filled horizontally or vertically, for progress bars.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace vz {

class RectTransform;

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
    VZ_COMPONENT(Image)
  public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;    // 0: fills from the left (or bottom), 1: from the right (or top)
    float fillAmount = 1;  // 0..1, for filled images

    // Sizes the rect to the sprite's native size (in canvas units).
    void SetNativeSize();

    // A sprite shown instead of `sprite` without replacing it (a button's pressed look); null
    // shows `sprite` again.
    void SetOverrideSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }
    const std::shared_ptr<Sprite>& activeSprite() const { return override_ ? override_ : sprite; }

    void Draw(UiDrawContext& context) override;
    void Foresee(const UiDrawContext& context, std::vector<PictureRequest>& out) const override;

    // The part of the rect the picture covers, before any fill: all of it, or the middle that
    // keeps the sprite's aspect (in the rect's own units).
    void ShownRect(const RectTransform& rect, glm::vec2& min, glm::vec2& max) const;

  private:
    std::shared_ptr<Sprite> override_;
};

}  // namespace vz
