// LayoutGroup: placing children in a row or a column.
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiWorld.h"

namespace vz {

// Places active children by two passes over the same list: the first adds up their length along
// the main axis, the second walks an edge through them and sets their positions. Enabling the
// component registers it with the UiWorld and places the children at once; disabling removes it.
VZ_REGISTER(LayoutGroup, Component) {
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
    t.Operation("Rebuild", &LayoutGroup::Rebuild);
}

void LayoutGroup::OnEnable() {
    world().context().Get<UiWorld>().AddLayout(*this);
    Rebuild();
}

void LayoutGroup::OnDisable() {
    if (UiWorld* ui = world().context().Find<UiWorld>()) ui->RemoveLayout(*this);
}

void LayoutGroup::Rebuild() {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    const LocalRect r = rect->rect();
    // Padding is ordered left, right, top, bottom and y runs up, so the bottom (w) goes with the
    // minimum corner and the top (z) with the maximum.
    const glm::vec2 innerMin = r.min + glm::vec2(padding.x, padding.w);
    const glm::vec2 innerMax = r.max() - glm::vec2(padding.y, padding.z);
    const glm::vec2 inner = innerMax - innerMin;
    const bool horizontal = isHorizontal();
    const float column = AnchorColumn(childAlignment), row = AnchorRow(childAlignment);

    float total = 0;
    int count = 0;
    for (Transform* child : transform().children()) {
        RectTransform* c = child->AsRect();
        // The second pass must skip the same children, or the total would not match what is
        // placed.
        if (!c || !child->gameObject().activeSelf()) continue;
        total += horizontal ? c->size().x : c->size().y;
        ++count;
    }
    if (count == 0) return;
    // Spacing lies between children, not around them: three 100 wide with spacing 10 make 320. In
    // an inner width of 400 with column 0.5 the row starts 40 from the left.
    total += spacing * float(count - 1);

    // The running edge: the left edge of the next child in a row, the top edge in a column.
    float edge =
        horizontal ? innerMin.x + (inner.x - total) * column : innerMax.y - (inner.y - total) * row;
    for (Transform* child : transform().children()) {
        RectTransform* c = child->AsRect();
        if (!c || !child->gameObject().activeSelf()) continue;
        const glm::vec2 size = c->size();
        const glm::vec2 pivot = c->pivot();
        glm::vec2 p;
        if (horizontal) {
            // The position is that of the child's pivot, so the pivot's share of the size is added
            // to the edge.
            p.x = edge + size.x * pivot.x;
            const float top = innerMax.y - (inner.y - size.y) * row;
            p.y = top - size.y * (1 - pivot.y);
            edge += size.x + spacing;
        } else {
            p.y = edge - size.y * (1 - pivot.y);
            p.x = innerMin.x + (inner.x - size.x) * column + size.x * pivot.x;
            edge -= size.y + spacing;
        }
        const glm::vec3 now = c->localPosition();
        // Children already in place are not written again, and z is kept.
        if (now.x != p.x || now.y != p.y) c->SetLocalPosition({p.x, p.y, now.z});
    }
}

}  // namespace vz
