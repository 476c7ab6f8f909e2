// DecorationSubItem: the piece's pointer handling and its way back into view.
#include "game/components/DecorationSubItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/components/PanningTools.h"

namespace vz {

VZ_REGISTER(DecorationSubItem, Component) {
    t.Field("panningTools", &DecorationSubItem::panningTools);
    t.Field("minPos", &DecorationSubItem::minPos);
    t.Field("maxPos", &DecorationSubItem::maxPos);
    t.Field("allowToolsBar", &DecorationSubItem::allowToolsBar);
}

namespace {
// Drags put the piece on the plane this far in front of the camera.
constexpr float kDragDepth = 100;

struct ScreenBox {
    glm::vec2 lo{0}, hi{0};
};

// The screen rectangle around a rect.
ScreenBox ScreenBoxOf(const RectTransform& rect, const Camera& camera) {
    const LocalRect r = rect.rect();
    const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    ScreenBox box;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(camera.WorldToScreenPoint(rect.TransformPoint({corners[i], 0})));
        box.lo = i == 0 ? p : glm::min(box.lo, p);
        box.hi = i == 0 ? p : glm::max(box.hi, p);
    }
    return box;
}
}  // namespace

void DecorationSubItem::Start() {
    if (RectTransform* rect = rectTransform()) {
        Random& random = world().random();
        rect->SetAnchoredPosition(
            {random.Range(minPos.x, maxPos.x), random.Range(minPos.y, maxPos.y)});
    }
}

// A window made narrower (a tablet turned, a window resized) would otherwise leave a piece
// placed near a side beyond the new edge, where no finger can bring it back; one held by a
// finger is brought back when it is let go.
void DecorationSubItem::LateUpdate() {
    const Screen& screen = world().camera().screen();
    const glm::ivec2 size(screen.width, screen.height);
    if (size == keptInViewOf_) return;
    const bool first = keptInViewOf_ == glm::ivec2(0);
    keptInViewOf_ = size;
    if (!first && !didDrag_) BringBackIntoView();
}

void DecorationSubItem::ShowTools(bool show) {
    if (PanningTools* tools = panningTools.Get()) tools->Show(show);
}

void DecorationSubItem::OnPointerDown(const PointerEvent& e) {
    const glm::vec3 screen = world().camera().WorldToScreenPoint(transform().position());
    offset_ = glm::vec2(screen) - e.position;
    if (allowToolsBar) {
        if (PanningTools* tools = panningTools.Get()) tools->selectedItem = &transform();
    } else {
        ShowTools(false);
    }
}

void DecorationSubItem::OnBeginDrag(const PointerEvent&) {
    didDrag_ = true;
    if (allowToolsBar) ShowTools(true);
}

void DecorationSubItem::OnDrag(const PointerEvent& e) {
    const glm::vec2 at = e.position + offset_;
    transform().SetPosition(world().camera().ScreenToWorldPoint({at, kDragDepth}));
}

void DecorationSubItem::OnPointerUp(const PointerEvent&) {
    if (didDrag_) BringBackIntoView();
    PanningTools* tools = panningTools.Get();
    const bool selected = tools && tools->selectedItem.Get() == &transform();
    if (!allowToolsBar) {
        didDrag_ = false;
        return;
    }
    if (didDrag_) {
        if (selected) tools->Show(false);
    } else if (selected) {
        tools->Show(!tools->IsShown());
    }
    didDrag_ = false;
}

void DecorationSubItem::BringBackIntoView() {
    const Camera& camera = world().camera();
    const Screen& screen = camera.screen();
    const glm::vec3 was = camera.WorldToScreenPoint(transform().position());
    // Canvas units to screen pixels, from the camera's own mapping.
    const float unit = glm::length(camera.CanvasToScreen({1, 0}) - camera.CanvasToScreen({0, 0}));
    const float margin = kKeepInView * unit;
    glm::vec2 p(was);
    p.x = std::clamp(p.x, margin, std::max(margin, float(screen.width) - margin));
    p.y = std::clamp(p.y, margin, std::max(margin, float(screen.height) - margin));
    if (PanningTools* tools = panningTools.Get()) {
        for (const Ref<RectTransform>& bar : tools->keepClearOf) {
            const RectTransform* rect = bar.Get();
            if (!rect || !rect->gameObject().activeInHierarchy()) continue;
            const ScreenBox box = ScreenBoxOf(*rect, camera);
            if (p.x <= box.lo.x || p.x >= box.hi.x || p.y <= box.lo.y || p.y >= box.hi.y) continue;
            // Out by the shortest way that stays on the window.
            const float moves[4] = {box.lo.x - margin - p.x, box.hi.x + margin - p.x,
                                    box.lo.y - margin - p.y, box.hi.y + margin - p.y};
            int best = -1;
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 to =
                    i < 2 ? glm::vec2(p.x + moves[i], p.y) : glm::vec2(p.x, p.y + moves[i]);
                const bool onWindow = to.x >= 0 && to.x <= float(screen.width) && to.y >= 0 &&
                                      to.y <= float(screen.height);
                if (onWindow && (best < 0 || std::abs(moves[i]) < std::abs(moves[best]))) best = i;
            }
            if (best >= 0) (best < 2 ? p.x : p.y) += moves[best];
        }
    }
    if (p == glm::vec2(was)) return;
    transform().SetPosition(camera.ScreenToWorldPoint({p, was.z}));
}

}  // namespace vz
