// ProgressBarClip: the bar's image fill follows its position.
#include "game/flow/ProgressBarClip.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace vz {

// Turns the bar's local x into the share of its image that is drawn.
VZ_REGISTER(ProgressBarClip, Component) {
    t.Field("width", &ProgressBarClip::width);
}

void ProgressBarClip::Apply() {
    auto* image = GetComponent<Image>();
    if (!image || width <= 0) return;
    const float x = transform().localPosition().x;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 1;
    // At width 560, x -560 gives 0, x -140 gives 0.75 and x 0 gives 1.
    image->fillAmount = std::clamp((width + x) / width, 0.0f, 1.0f);
}

}  // namespace vz
