// A texture shown as is over the rect (a screenshot, a camera picture), tinted by the colour.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture2D.h"

namespace vz {

class RawImage : public Graphic {
    VZ_COMPONENT(RawImage)
  public:
    std::shared_ptr<Texture2D> texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // the part shown: x, y (from the top left), width, height, 0..1

    void Draw(UiDrawContext& context) override;
    void Foresee(const UiDrawContext& context, std::vector<PictureRequest>& out) const override;
};

}  // namespace vz
