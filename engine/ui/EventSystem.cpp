// EventSystem: raycasts, the press/drag/click state of the one pointer, and scripted gestures.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/core/PointerEvent.h"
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
    for (const Transform* child : t.children()) RaycastBranch(*child, screen, camera, hit);
}

bool ParseNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ') ++end;
    return *end == '\0';
}

bool ParseTarget(const std::string& text, PointerTarget& out, std::string& error) {
    if (!text.empty() && text[0] == '@') {
        if (text.size() < 2) {
            error = "\"@\" needs an object name";
            return false;
        }
        out = {{0, 0}, text.substr(1)};
        return true;
    }
    const size_t comma = text.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1), y)) {
        error = "\"" + text + "\" is neither X,Y in canvas units nor @ObjectName";
        return false;
    }
    out = {{float(x), float(y)}, {}};
    return true;
}

bool SplitTime(const std::string& gesture, double& at, std::string& rest, std::string& error) {
    const size_t eq = gesture.find('=');
    if (eq == std::string::npos || !ParseNumber(gesture.substr(0, eq), at) || at < 0) {
        error = "\"" + gesture + "\" does not start with a time in seconds and '='";
        return false;
    }
    rest = gesture.substr(eq + 1);
    return true;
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
            Deliver(pressed, Callback::BeginDrag);
        }
        if (dragging_) Deliver(pressed, Callback::Drag);
    }
    lastPosition_ = position_;
}

void EventSystem::Release() {
    UpdateHover();
    GameObject* pressed = pressed_.Get();
    if (pressed) {
        Deliver(pressed, Callback::Up);
        if (!dragging_ && hovered_.Get() == pressed) Deliver(pressed, Callback::Click);
        if (dragging_) Deliver(pressed, Callback::EndDrag);
    }
    // A lifted finger is nowhere: it leaves what it was over.
    if (GameObject* over = hovered_.Get()) Deliver(over, Callback::Exit);
    hovered_ = nullptr;
    hoverHit_ = nullptr;
    down_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    lastPosition_ = position_;
}

void EventSystem::Process() {
    RunGestures();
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

// ---------------------------------------------------------------- scripted gestures

void EventSystem::ScheduleTap(double at, PointerTarget where) {
    Gesture g;
    g.at = at;
    g.from = std::move(where);
    gestures_.push_back(std::move(g));
}

void EventSystem::ScheduleDrag(double at, PointerTarget from, PointerTarget to, double duration) {
    Gesture g;
    g.at = at;
    g.from = std::move(from);
    g.to = std::move(to);
    g.duration = duration;
    g.drag = true;
    gestures_.push_back(std::move(g));
}

bool EventSystem::Resolve(const PointerTarget& target, glm::vec2& screen) const {
    const Camera& camera = world_.camera();
    if (target.objectName.empty()) {
        screen = camera.CanvasToScreen(target.canvas);
        return true;
    }
    GameObject* object = world_.Find(target.objectName);
    if (!object) return false;
    glm::vec3 centre = object->transform().position();
    if (const RectTransform* rect = object->rectTransform())
        centre = rect->TransformPoint(glm::vec3(rect->rect().center(), 0));
    screen = glm::vec2(camera.WorldToScreenPoint(centre));
    return true;
}

void EventSystem::RunGestures() {
    const double now = world_.time().unscaledTime;
    for (size_t i = 0; i < gestures_.size();) {
        Gesture& g = gestures_[i];
        bool done = false;
        if (!g.started) {
            if (now + 1e-6 < g.at) {
                ++i;
                continue;
            }
            const bool found =
                Resolve(g.from, g.fromScreen) && (!g.drag || Resolve(g.to, g.toScreen));
            if (!found) {
                const std::string& name =
                    !g.from.objectName.empty() && !Resolve(g.from, g.fromScreen) ? g.from.objectName
                                                                                 : g.to.objectName;
                Log::Error(Cat(g.drag ? "drag" : "tap", " at ", g.at, " s: no active object \"",
                               name, "\""));
                done = true;
            } else {
                g.started = true;
                g.startedAt = now;
                Push({PointerInput::Kind::Down, g.fromScreen});
            }
        } else if (!g.drag) {
            Push({PointerInput::Kind::Up, g.fromScreen});
            done = true;
        } else {
            const double progress =
                g.duration > 0 ? std::min(1.0, (now - g.startedAt) / g.duration) : 1.0;
            const glm::vec2 p = g.fromScreen + (g.toScreen - g.fromScreen) * float(progress);
            Push({PointerInput::Kind::Move, p});
            if (progress >= 1.0 - 1e-9) {
                Push({PointerInput::Kind::Up, g.toScreen});
                done = true;
            }
        }
        if (done)
            gestures_.erase(gestures_.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

bool EventSystem::ParseTap(const std::string& gesture, double& at, PointerTarget& where,
                           std::string& error) {
    std::string rest;
    return SplitTime(gesture, at, rest, error) && ParseTarget(rest, where, error);
}

bool EventSystem::ParseDrag(const std::string& gesture, double& at, PointerTarget& from,
                            PointerTarget& to, double& duration, std::string& error) {
    std::string rest;
    if (!SplitTime(gesture, at, rest, error)) return false;
    const size_t a = rest.find(':'), b = a == std::string::npos ? a : rest.find(':', a + 1);
    if (b == std::string::npos || rest.find(':', b + 1) != std::string::npos) {
        error = "a drag is S=X1,Y1:X2,Y2:DURATION or S=@From:@To:DURATION, not \"" + gesture + "\"";
        return false;
    }
    if (!ParseTarget(rest.substr(0, a), from, error) ||
        !ParseTarget(rest.substr(a + 1, b - a - 1), to, error))
        return false;
    if (!ParseNumber(rest.substr(b + 1), duration) || duration < 0) {
        error = "\"" + rest.substr(b + 1) + "\" is not a duration in seconds";
        return false;
    }
    return true;
}

}  // namespace vz
