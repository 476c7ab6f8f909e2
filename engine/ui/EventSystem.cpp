// EventSystem: raycasts, the press/drag/click state of the one pointer, and delivering it.
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiWorld.h"

namespace vz {
namespace {

// Walks a canvas in drawing order and keeps the last graphic hit.
void RaycastBranch(const Transform& t, glm::vec2 screen, const Camera& camera, Graphic*& hit) {
    const GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (group && !group->IsDestroying() && group->enabled() && !group->blocksRaycasts) return;
    }
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->isActiveAndEnabled() && g->HitTest(screen, camera)) hit = g;
    }
    // What a mask hides cannot be touched.
    for (const auto& c : object.components()) {
        auto* mask = dynamic_cast<RectMask*>(c.get());
        if (mask && mask->isActiveAndEnabled() && !mask->Contains(screen, camera)) return;
    }
    for (const Transform* child : t.children()) RaycastBranch(*child, screen, camera, hit);
}

}  // namespace

EventSystem& EventSystem::For(World& world) {
    return world.context().Get<UiWorld>().events();
}

GameObject* EventSystem::pressedObject() const {
    return pressed_.Get();
}

Graphic* EventSystem::Raycast(glm::vec2 screen) const {
    Graphic* hit = nullptr;
    for (Canvas* canvas : world_.context().Get<UiWorld>().RootCanvases())
        RaycastBranch(canvas->transform(), screen, world_.camera(), hit);
    return hit;
}

GameObject* EventSystem::FindHandler(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->HandlesPointer() && c->isActiveAndEnabled()) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* EventSystem::FindDragHandler(GameObject* pressed) {
    auto takesDrags = [](const GameObject& object) {
        for (const auto& c : object.components()) {
            if (c->HandlesPointer() && c->HandlesDrag() && c->isActiveAndEnabled()) return true;
        }
        return false;
    };
    if (!pressed || takesDrags(*pressed)) return pressed;
    for (Transform* t = pressed->transform().parent(); t; t = t->parent()) {
        if (takesDrags(t->gameObject())) return &t->gameObject();
    }
    return pressed;
}

GameObject* EventSystem::HandlerAt(glm::vec2 screen) const {
    Graphic* hit = Raycast(screen);
    return FindHandler(hit ? &hit->gameObject() : nullptr);
}

void EventSystem::Deliver(GameObject* target, Callback callback) {
    if (!target) return;
    PointerEvent e;
    e.position = position_;
    e.delta = position_ - lastPosition_;
    e.pressPosition = pressPosition_;
    e.pressed = pressed_.Get();
    e.hovered = hoverHit_.Get();
    e.dragging = dragging_;
    // A callback may add, remove or disable components; call only those still there and awake.
    // The list lives in a member reused from frame to frame (a drag step allocates nothing),
    // taken as a range of it in case a callback delivers again.
    const size_t first = receivers_.size();
    for (const auto& c : target->components()) {
        if (c->HandlesPointer()) receivers_.emplace_back(c.get());
    }
    const size_t last = receivers_.size();
    for (size_t i = first; i < last; ++i) {
        Component* c = receivers_[i].Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (callback) {
            case Callback::Down:
                c->OnPointerDown(e);
                break;
            case Callback::BeginDrag:
                c->OnBeginDrag(e);
                break;
            case Callback::Drag:
                c->OnDrag(e);
                break;
            case Callback::EndDrag:
                c->OnEndDrag(e);
                break;
            case Callback::Up:
                c->OnPointerUp(e);
                break;
            case Callback::Click:
                c->OnPointerClick(e);
                break;
            case Callback::Exit:
                c->OnPointerExit(e);
                break;
        }
    }
    receivers_.resize(first);
}

void EventSystem::UpdateHover() {
    Graphic* hit = Raycast(position_);
    hoverHit_ = hit ? &hit->gameObject() : nullptr;
    GameObject* handler = FindHandler(hoverHit_.Get());
    GameObject* before = hovered_.Get();
    if (before && before != handler) Deliver(before, Callback::Exit);
    hovered_ = handler;
}

void EventSystem::Press() {
    UpdateHover();
    down_ = true;
    dragging_ = false;
    pressPosition_ = position_;
    lastPosition_ = position_;
    pressed_ = hovered_.Get();
    Deliver(pressed_.Get(), Callback::Down);
}

void EventSystem::Move() {
    moved_ = false;
    if (!down_) {
        lastPosition_ = position_;
        return;
    }
    UpdateHover();
    if (GameObject* pressed = pressed_.Get()) {
        if (!dragging_ && glm::length(position_ - pressPosition_) >= kDragThreshold) {
            dragging_ = true;
            dragged_ = FindDragHandler(pressed);
            // Handed up: the pressed control lets go of its pressed look.
            if (dragged_.Get() != pressed) Deliver(pressed, Callback::Exit);
            Deliver(dragged_.Get(), Callback::BeginDrag);
        }
        if (dragging_) Deliver(dragged_.Get(), Callback::Drag);
    }
    lastPosition_ = position_;
}

void EventSystem::Release() {
    UpdateHover();
    GameObject* pressed = pressed_.Get();
    if (pressed) {
        Deliver(pressed, Callback::Up);
        if (!dragging_ && hovered_.Get() == pressed) Deliver(pressed, Callback::Click);
        if (dragging_) Deliver(dragged_.Get(), Callback::EndDrag);
    }
    // A lifted finger is nowhere: it leaves what it was over.
    if (GameObject* over = hovered_.Get()) Deliver(over, Callback::Exit);
    hovered_ = nullptr;
    hoverHit_ = nullptr;
    down_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    dragged_ = nullptr;
    lastPosition_ = position_;
}

void EventSystem::Process() {
    gestures_.Run(*this);
    // Inputs are taken in order; moves between a press and a release collapse into one drag
    // step with the latest position, taken before the next press or release.
    // Swapped, not moved, so both buffers keep their capacity: no allocation per frame.
    processing_.swap(queue_);
    queue_.clear();
    for (const PointerInput& in : processing_) {
        switch (in.kind) {
            case PointerInput::Kind::Down:
                if (moved_) Move();
                position_ = in.position;
                if (down_)
                    moved_ = true;  // a second press without a release: just a move
                else
                    Press();
                break;
            case PointerInput::Kind::Move:
                position_ = in.position;
                moved_ = true;
                break;
            case PointerInput::Kind::Up:
                if (in.position != position_) {
                    position_ = in.position;
                    moved_ = true;
                }
                if (moved_) Move();
                if (down_) Release();
                break;
        }
    }
    if (moved_) Move();
}

}  // namespace vz
