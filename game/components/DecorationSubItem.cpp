// DecorationSubItem: the piece's pointer handling and its way back into view.
#include "game/components/DecorationSubItem.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/components/PanningTools.h"

namespace vz {

// Turns pointer events into moves of one piece and calls on the shared tool bar. A press stores
// the gap between finger and piece and, if the bar is allowed, makes this piece the bar's selected
// item; each drag step adds that gap back to the finger's position. didDrag_, raised when a drag
// begins, tells the release whether to bring the piece into view and hide the bar, or to take the
// gesture as a tap and toggle the bar. With panningTools empty, dragging still works and the bar
// calls are skipped.
VZ_REGISTER(DecorationSubItem, Component) {
    t.Field("panningTools", &DecorationSubItem::panningTools);
    t.Field("minPos", &DecorationSubItem::minPos);
    t.Field("maxPos", &DecorationSubItem::maxPos);
    t.Field("allowToolsBar", &DecorationSubItem::allowToolsBar);
}

namespace {
// Drags put the piece on the plane this far in front of the camera.
constexpr float kDragDepth = 100;

using ScreenBox = DecorationSubItem::ScreenBox;

// The screen rectangle around a rect.
ScreenBox ScreenBoxOf(const RectTransform& rect, const Camera& camera) {
    const LocalRect r = rect.rect();
    const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    ScreenBox box;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(camera.WorldToScreenPoint(rect.TransformPoint({corners[i], 0})));
        // The first corner seeds the box, so its default zeros never enter the minimum. Taking all
        // four corners also covers a turned rect, whose box is then larger than the rect itself.
        box.lo = i == 0 ? p : glm::min(box.lo, p);
        box.hi = i == 0 ? p : glm::max(box.hi, p);
    }
    return box;
}
}  // namespace

void DecorationSubItem::Start() {
    if (!startAtRandom) return;
    if (RectTransform* rect = rectTransform()) {
        Random& random = world().random();
        rect->SetAnchoredPosition(
            {random.Range(minPos.x, maxPos.x), random.Range(minPos.y, maxPos.y)});
        // On a narrow window the spot may lie under the tool bar: it must be seen and touched.
        BringBackIntoView();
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
    // Keeps the piece from jumping under the finger: piece at (300, 400) and finger at (310, 380)
    // give (-10, 20), so a drag to (500, 500) puts the piece at (490, 520).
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
    const RectTransform* own = rectTransform();
    if (!own) return;
    const Camera& camera = world().camera();
    const Screen& screen = camera.screen();
    const glm::vec3 was = camera.WorldToScreenPoint(transform().position());
    const ScreenBox box = ScreenBoxOf(*own, camera);
    // The piece's reach from its middle to its box's sides, as it lies (turned, zoomed).
    const glm::vec2 below = glm::vec2(was) - box.lo, above = box.hi - glm::vec2(was);
    const glm::vec2 window{float(screen.width), float(screen.height)};
    auto onWindow = [&](glm::vec2 p) {
        return glm::clamp(p, below, glm::max(below, window - above));
    };
    glm::vec2 p = onWindow(glm::vec2(was));
    // The bars to keep clear of: the scene's, and the tool bar itself, which shows whenever
    // the piece is selected (hidden at this release, it is back at the next tap).
    std::vector<ScreenBox>& boxes = bars_;
    boxes.clear();
    if (PanningTools* tools = panningTools.Get()) {
        for (const Ref<RectTransform>& bar : tools->keepClearOf) {
            const RectTransform* rect = bar.Get();
            if (rect && rect->gameObject().activeInHierarchy())
                boxes.push_back(ScreenBoxOf(*rect, camera));
        }
        if (const RectTransform* toolBar = tools->rectTransform())
            boxes.push_back(ScreenBoxOf(*toolBar, camera));
    }
    auto under = [&](glm::vec2 at, const ScreenBox& bar) {
        const glm::vec2 lo = at - below, hi = at + above;
        return hi.x > bar.lo.x && lo.x < bar.hi.x && hi.y > bar.lo.y && lo.y < bar.hi.y;
    };
    auto clear = [&](glm::vec2 at) {
        return std::none_of(boxes.begin(), boxes.end(),
                            [&](const ScreenBox& bar) { return under(at, bar); });
    };
    // Out of each bar it lies under by the shortest way that keeps it whole on the window,
    // one that leads under no other bar if there is one. Twice round, for a way that still led
    // under another.
    for (int round = 0; round < 2 && !clear(p); ++round) {
        for (const ScreenBox& bar : boxes) {
            if (!under(p, bar)) continue;
            const glm::vec2 lo = p - below, hi = p + above;
            const glm::vec2 moves[4] = {{bar.lo.x - hi.x, 0},
                                        {bar.hi.x - lo.x, 0},
                                        {0, bar.lo.y - hi.y},
                                        {0, bar.hi.y - lo.y}};
            int best = -1;
            bool bestClear = false;
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 to = p + moves[i];
                if (onWindow(to) != to) continue;
                const bool isClear = clear(to);
                const bool shorter = best < 0 || glm::length(moves[i]) < glm::length(moves[best]);
                if (best < 0 || (isClear && !bestClear) || (isClear == bestClear && shorter)) {
                    best = i;
                    bestClear = isClear;
                }
            }
            if (best >= 0) p += moves[best];
        }
    }
    if (p == glm::vec2(was)) return;
    transform().SetPosition(camera.ScreenToWorldPoint({p, was.z}));
}

}  // namespace vz
