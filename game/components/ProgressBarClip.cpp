// ProgressBarClip: the bar's image fill and the cap's width follow the bar's position.
#include "game/components/ProgressBarClip.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace vz {

VZ_REGISTER(ProgressBarClip, Component) {
    t.Field("width", &ProgressBarClip::width);
    t.Field("inset", &ProgressBarClip::inset);
    t.Field("cap", &ProgressBarClip::cap);
}

void ProgressBarClip::Apply() {
    auto* image = GetComponent<Image>();
    if (!image || width <= 0) return;
    // Track units from the track's left edge: the bar covers [x, x + width] of it.
    const float x = transform().localPosition().x;
    const float filled = x + width - 2 * inset;  // length of the fill drawn so far
    const float capWidth = cap ? cap->size().x : 0;
    float showFrom = 0;
    if (capWidth > 0) {
        const glm::vec3 s = cap->localScale();
        cap->SetLocalScale({std::clamp(filled / capWidth, 0.0f, 1.0f), s.y, s.z});
        showFrom = inset + capWidth / 2;
    }
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 1;
    image->fillAmount =
        filled < capWidth ? 0 : std::clamp((x + width - showFrom) / width, 0.0f, 1.0f);
}

}  // namespace vz
