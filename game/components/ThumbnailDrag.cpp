// ThumbnailDrag: a drag along the bar scrolls it, out of it places; a press stops a glide.
#include "game/components/ThumbnailDrag.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "game/components/DecorationItem.h"
#include "game/components/DecorationSubItem.h"
#include "game/components/PanningTools.h"

namespace vz {

VZ_REGISTER(ThumbnailDrag, Component) {
    t.Field("category", &ThumbnailDrag::category);
    t.Field("num", &ThumbnailDrag::num);
}

ScrollRect* ThumbnailDrag::Bar() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* scroll = t->gameObject().GetComponent<ScrollRect>()) return scroll;
    }
    return nullptr;
}

void ThumbnailDrag::OnPointerDown(const PointerEvent& e) {
    mode_ = Mode::None;
    piece_ = nullptr;
    ScrollRect* bar = Bar();
    stoppedGlide_ = bar && glm::length(bar->velocity()) > kGliding;
    // The bar never sees a press on a thumbnail: it is told, so a finger on it holds it.
    if (bar) bar->OnPointerDown(e);
}

void ThumbnailDrag::OnBeginDrag(const PointerEvent& e) {
    ScrollRect* bar = Bar();
    const glm::vec2 moved = e.position - e.pressPosition;
    const bool alongBar = bar && (bar->horizontal ? std::abs(moved.x) >= std::abs(moved.y)
                                                  : std::abs(moved.y) >= std::abs(moved.x));
    DecorationItem* item = category.Get();
    if (alongBar || !item) {
        mode_ = bar ? Mode::Scroll : Mode::None;
        if (bar) bar->OnBeginDrag(e);
        return;
    }
    const bool places = !item->isReplaceable && !(num == 1 && item->canUndo);
    if (!places) {
        mode_ = Mode::Apply;  // applied where it is let go, off the bar
        return;
    }
    GameObject* placed = item->DropItem(num, e.position);
    auto* sub = placed ? placed->GetComponent<DecorationSubItem>() : nullptr;
    if (!sub) return;
    mode_ = Mode::Piece;
    piece_ = sub;
    // From here on the finger holds the piece as if it had been pressed on it.
    PointerEvent held = e;
    held.pressed = placed;
    sub->OnPointerDown(held);
    sub->OnBeginDrag(held);
}

void ThumbnailDrag::OnDrag(const PointerEvent& e) {
    if (mode_ == Mode::Scroll) {
        if (ScrollRect* bar = Bar()) bar->OnDrag(e);
    } else if (mode_ == Mode::Piece) {
        if (DecorationSubItem* sub = piece_.Get()) sub->OnDrag(e);
    }
}

void ThumbnailDrag::OnEndDrag(const PointerEvent& e) {
    const Mode mode = mode_;
    mode_ = Mode::None;
    if (mode == Mode::Scroll) {
        if (ScrollRect* bar = Bar()) bar->OnEndDrag(e);
    } else if (mode == Mode::Piece) {
        DecorationSubItem* sub = piece_.Get();
        if (!sub) return;
        sub->OnDrag(e);
        sub->OnPointerUp(e);  // brought back into view if let go out of reach
        // A new piece stays selected with its tools, as one placed with a tap does.
        if (PanningTools* tools = sub->panningTools.Get()) {
            tools->selectedItem = &sub->transform();
            tools->Show(true);
        }
    } else if (mode == Mode::Apply) {
        DecorationItem* item = category.Get();
        ScrollRect* bar = Bar();
        const RectTransform* view = bar ? bar->rectTransform() : nullptr;
        glm::vec2 local{0};
        const bool onBar = view && world().camera().ScreenToRectLocal(*view, e.position, local) &&
                           view->rect().Contains(local);
        if (item && !onBar) item->ApplyItem(num);
    }
    piece_ = nullptr;
}

}  // namespace vz
