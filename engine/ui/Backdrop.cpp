// Backdrop: mirrored copies of a background picture out to its parent's edges.
#include "engine/ui/Backdrop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace vz {

VZ_REGISTER(Backdrop, Component) {}

namespace {
// How many whole copies of a picture `length` long reach from its edge out to the parent's.
int CopiesToReach(float gap, float length) {
    return gap > 0.5f && length > 0 ? int(std::ceil((gap - 0.5f) / length)) : 0;
}
}  // namespace

void Backdrop::Start() {
    LateUpdate();
}

// After the frame's moves, so a window resized this frame is filled before it is drawn.
void Backdrop::LateUpdate() {
    const RectTransform* parent = transform().parent() ? transform().parent()->AsRect() : nullptr;
    if (!parent || !rectTransform()) return;
    const glm::vec2 size = parent->size();
    if (size != filledFor_) Refill(size);
    if (const Image* picture = gameObject().GetComponent<Image>()) {
        for (const Ref<GameObject>& copy : copies_) {
            Image* image = copy ? copy->GetComponent<Image>() : nullptr;
            if (image && image->color() != picture->color()) image->SetColor(picture->color());
        }
    }
}

void Backdrop::Refill(glm::vec2 parentSize) {
    filledFor_ = parentSize;
    for (const Ref<GameObject>& copy : copies_) {
        if (!copy) continue;
        copy->SetActive(false);  // gone from this frame's drawing; destroyed at its end
        Object::Destroy(copy.Get());
    }
    copies_.clear();
    const Image* picture = gameObject().GetComponent<Image>();
    const RectTransform& rect = *rectTransform();
    const RectTransform& parent = *transform().parent()->AsRect();
    const glm::vec2 scale(transform().localScale());
    const glm::vec2 own = rect.size();
    const glm::vec2 drawn = own * glm::abs(scale);
    if (!picture || drawn.x <= 0 || drawn.y <= 0) return;
    // Both rects in the parent's units: the picture's around its centre.
    const LocalRect area = parent.rect();
    const LocalRect mine = rect.rect();
    const glm::vec2 centre = glm::vec2(transform().localPosition()) + mine.center() * scale;
    const int left = CopiesToReach(centre.x - drawn.x / 2 - area.min.x, drawn.x);
    const int right = CopiesToReach(area.max().x - centre.x - drawn.x / 2, drawn.x);
    const int below = CopiesToReach(centre.y - drawn.y / 2 - area.min.y, drawn.y);
    const int above = CopiesToReach(area.max().y - centre.y - drawn.y / 2, drawn.y);
    for (int i = -left; i <= right; ++i) {
        for (int j = -below; j <= above; ++j) {
            if (i == 0 && j == 0) continue;
            GameObject* copy =
                world().CreateObject(gameObject().name() + " Copy", &transform(), true);
            RectTransform& r = *copy->rectTransform();
            r.SetSizeDelta(own);
            r.SetAnchoredPosition(glm::vec2(float(i), float(j)) * own);
            // Mirrored at every seam, so each edge meets its own reflection.
            r.SetLocalScale({i % 2 ? -1.0f : 1.0f, j % 2 ? -1.0f : 1.0f, 1.0f});
            auto* image = copy->AddComponent<Image>();
            image->sprite = picture->sprite;
            image->SetColor(picture->color());
            image->raycastTarget = false;
            copies_.emplace_back(copy);
        }
    }
}

}  // namespace vz
