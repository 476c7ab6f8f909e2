// Inspector: the walk over what the canvases show, the rest each control and picture must come
// to, and the error line each failed check writes.
#include "engine/ui/Inspector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Bot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiWorld.h"

namespace vz {
namespace {

// Gestures and dialogs come in seconds; a look every few frames sees every one of them.
constexpr int kLookEvery = 4;
// The run's first seconds, in which the driver makes its shaders.
constexpr double kWarmUp = 2.0;
// A link opens within this long of the answer that let it through.
constexpr double kGateToLink = 5.0;

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path.insert(0, t->gameObject().name() + "/");
    return path;
}

glm::vec4 ScreenRect(const RectTransform& rect, const Camera& camera) {
    const LocalRect r = rect.rect();
    glm::vec4 out(1e9f, 1e9f, -1e9f, -1e9f);
    for (const glm::vec2 corner :
         {r.min, r.max(), glm::vec2(r.min.x, r.max().y), glm::vec2(r.max().x, r.min.y)}) {
        const glm::vec3 s = camera.WorldToScreenPoint(rect.TransformPoint(glm::vec3(corner, 0)));
        out = {std::min(out.x, s.x), std::min(out.y, s.y), std::max(out.z, s.x),
               std::max(out.w, s.y)};
    }
    return out;
}

std::string Describe(glm::vec4 r) {
    return Cat("(", std::lround(r.x), ",", std::lround(r.y), ")-(", std::lround(r.z), ",",
               std::lround(r.w), ")");
}

template <class T>
T* Enabled(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* t = dynamic_cast<T*>(c.get());
        if (t && t->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

bool TakesPointer(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->HandlesPointer() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

bool TakesDrags(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->HandlesPointer() && c->HandlesDrag() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

Inspector::Inspector(World& world) : world_(world), errorsSeen_(Log::ErrorCount()) {}

double Inspector::Now() const {
    return world_.time().unscaledTime;
}

std::map<std::string, int> Inspector::CountsByCheck() const {
    std::map<std::string, int> counts;
    for (const InspectorFailure& f : failures_) ++counts[f.check];
    return counts;
}

void Inspector::SceneShown(std::string scene) {
    scene_ = std::move(scene);
    moment_ = "the scene showed";
    tracks_.clear();
    ways_.clear();
    reported_.clear();
}

void Inspector::WindowChanged() {
    windowChangedAt_ = Now();
    for (auto& [object, track] : tracks_) track.since = Now();
    for (auto& [path, way] : ways_) way.lostAt = -1;
}

void Inspector::Fail(const char* check, const std::string& object, const std::string& what) {
    const std::string key = Cat(check, "|", object);
    if (reported_[key]) return;
    reported_[key] = true;
    std::string text = Cat("Inspector: ", check, " failed in \"", scene_, "\" at ",
                           std::lround(Now() * 10) / 10.0, " s after ", moment_, ": ");
    if (!object.empty()) text += Cat("\"", object, "\" ");
    text += what;
    Log::Error(text);
    errorsSeen_ = Log::ErrorCount();  // its own line is no error of the game's
    failures_.push_back({check, scene_, object, std::move(text)});
}

void Inspector::GateAnswered(bool right) {
    gateAnswer_ = right ? 1 : -1;
    gateAnsweredAt_ = Now();
}

void Inspector::LinkOpened(const std::string& link) {
    const bool recent = Now() - gateAnsweredAt_ <= kGateToLink;
    if (recent && gateAnswer_ < 0) {
        Fail(InspectorCheck::kGateAnswer, "",
             Cat("the gate let \"", link, "\" open after a wrong answer"));
    } else if (!recent || gateAnswer_ == 0) {
        Fail(InspectorCheck::kLinkWithoutGate, "",
             Cat("\"", link, "\" opened with no grown-up's answer before it"));
    }
    gateAnswer_ = 0;  // one answer lets one link through
}

void Inspector::FrameTook(double seconds) {
    // The first frames make the driver's shaders, and a window of a new size has its pictures
    // made again at that size: both are waits a child meets once, not a game that stutters.
    if (Now() < kWarmUp || Now() - windowChangedAt_ < kRest) return;
    if (frameBudget_ <= 0 || seconds <= frameBudget_) return;
    // One report a scene visit: a slow machine would otherwise fill the log.
    Fail(InspectorCheck::kFrameBudget, "",
         Cat("a frame took ", std::lround(seconds * 1000), " ms (budget ",
             std::lround(frameBudget_ * 1000), " ms)"));
}

Inspector::Track& Inspector::Tracked(GameObject& object, glm::vec4 rect) {
    Track& track = tracks_[&object];
    const bool moved = glm::any(glm::greaterThan(glm::abs(track.rect - rect), glm::vec4(1)));
    // Frozen mid-tween (a dialog holds the game still over a slide) is paused, not at rest.
    const bool paused = world_.time().timeScale == 0 && Tween::IsTweening(object);
    if (track.object.Get() != &object) {
        track = {&object, rect, Now()};
    } else if (moved || paused) {
        track.rect = rect;
        track.since = Now();
    }
    track.look = looks_;
    return track;
}

bool Inspector::AtRest(const Track& track) const {
    return Now() - track.since >= kRest && Now() - windowChangedAt_ >= kRest;
}

void Inspector::LookAtButton(GameObject& object, glm::vec4 rect, const Transform* mask) {
    if (!AtRest(Tracked(object, rect))) return;
    const Screen& s = world_.camera().screen();
    const glm::vec2 centre((rect.x + rect.z) / 2, (rect.y + rect.w) / 2);
    const bool touchesWindow =
        rect.z > 0 && rect.x < float(s.width) && rect.w > 0 && rect.y < float(s.height);
    const bool centreInside =
        centre.x >= 0 && centre.x < float(s.width) && centre.y >= 0 && centre.y < float(s.height);
    // Wholly out of view is waiting to slide in; half in is a button the child cannot press.
    if (!touchesWindow) return;
    // Scrolled to its list's edge: the list shows the rest as it scrolls.
    if (mask) {
        auto* m = Enabled<RectMask>(mask->gameObject());
        if (m && !m->Contains(centre, world_.camera())) return;
    }
    if (!centreInside) {
        Fail(InspectorCheck::kControlInWindow, PathOf(object),
             Cat("stands half out of the ", s.width, "x", s.height, " window at ", Describe(rect)));
        return;
    }
    Graphic* hit = EventSystem::For(world_).Raycast(centre);
    if (!hit || SelfOrUnder(hit->gameObject(), object)) return;
    GameObject* handler = EventSystem::For(world_).HandlerAt(centre);
    if (handler && SelfOrUnder(object, *handler)) return;  // a list or panel that hands it on
    // Something the child carries (a piece, the stick) may be put down over a button: the
    // child moved it there and can move it away.
    if (handler && TakesDrags(*handler)) return;
    if (ByDesign(hit->gameObject())) return;
    // A full-window layer over it is a dialog or a fade, which is meant to hold the game still.
    const RectTransform* cover = hit->gameObject().rectTransform();
    if (cover) {
        const glm::vec4 r = ScreenRect(*cover, world_.camera());
        const float covered = std::max(0.0f, std::min(r.z, float(s.width)) - std::max(r.x, 0.0f)) *
                              std::max(0.0f, std::min(r.w, float(s.height)) - std::max(r.y, 0.0f));
        if (covered >= 0.9f * float(s.width) * float(s.height)) return;
    }
    Fail(InspectorCheck::kControlCovered, PathOf(object),
         Cat("is covered by \"", PathOf(hit->gameObject()), "\", which takes its press"));
}

// A picture waiting beside the stage must be wholly out of view: one cut by the window's side
// and left there is a parked thing that a wider window shows.
void Inspector::LookAtPicture(GameObject& object, glm::vec4 rect) {
    const Screen& s = world_.camera().screen();
    const float width = rect.z - rect.x;
    // Backgrounds, their side pieces and bars fill the window's height or half its width.
    if (width <= 0 || width >= 0.5f * float(s.width) || rect.w - rect.y >= 0.9f * float(s.height))
        return;
    if (rect.w <= 0 || rect.y >= float(s.height)) return;
    constexpr float kMargin = 4;
    const bool left = rect.x < -kMargin && rect.z > kMargin;
    const bool right = rect.x < float(s.width) - kMargin && rect.z > float(s.width) + kMargin;
    if (!left && !right) return;
    if (!AtRest(Tracked(object, rect))) return;
    Fail(InspectorCheck::kParkedInView, PathOf(object),
         Cat("rests across the window's ", left ? "left" : "right", " side at ", Describe(rect),
             " in a ", s.width, "x", s.height, " window"));
}

// The drawing order, as the event system raycasts it: what a blocking-free group hides is
// not pressable, what a mask hides is looked at only where the mask shows it.
void Inspector::Walk(const Transform& t, const Transform* mask) {
    GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    bool visible = true;
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (group && group->enabled() && !group->blocksRaycasts) return;
        if (group && group->enabled() && group->alpha <= 0.01f) visible = false;
    }
    if (!visible) return;
    if (const RectTransform* rect = object.rectTransform()) {
        const glm::vec4 screen = ScreenRect(*rect, world_.camera());
        auto* button = Enabled<Button>(object);
        auto* graphic = Enabled<Graphic>(object);
        if (button && button->IsInteractable()) {
            LookAtButton(object, screen, mask);
        } else if (graphic && graphic->alpha() > 0.01f && !mask && TakesPointer(object)) {
            // What waits beside the stage to slide in is something to handle: a piece to
            // drag, a choice; clouds and balloons drifting past the edge are scenery.
            LookAtPicture(object, screen);
        }
    }
    if (Enabled<RectMask>(object)) mask = &t;
    for (const Transform* child : t.children()) Walk(*child, mask);
}

GameObject* Inspector::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    GameObject* object = world_.Find(path.substr(0, slash));
    if (!object || slash == std::string_view::npos) return object;
    Transform* child = object->transform().Find(path.substr(slash + 1));
    return child && child->gameObject().activeInHierarchy() ? &child->gameObject() : nullptr;
}

bool Inspector::ByDesign(const GameObject& over) const {
    return std::any_of(coversUp_.begin(), coversUp_.end(),
                       [&](const GameObject* cover) { return SelfOrUnder(over, *cover); });
}

void Inspector::LookAtWaysForward() {
    const Screen& s = world_.camera().screen();
    for (const std::string& path : waysForward_) {
        GameObject* object = FindPath(path);
        Way& way = ways_[path];
        if (!object) {
            way.lostAt = -1;
            continue;
        }
        const glm::vec2 centre = ScriptedGestures::ScreenCentre(*object, world_.camera());
        const bool inside = centre.x >= 0 && centre.x < float(s.width) && centre.y >= 0 &&
                            centre.y < float(s.height);
        if (PressReaches(world_, *object, centre)) {
            way = {true, -1};
            continue;
        }
        // Under a dialog or a fade the way on is still there for when it goes.
        if (inside) {
            Graphic* hit = EventSystem::For(world_).Raycast(centre);
            if (hit && ByDesign(hit->gameObject())) {
                way.lostAt = -1;
                continue;
            }
            const RectTransform* cover = hit ? hit->gameObject().rectTransform() : nullptr;
            if (cover) {
                const glm::vec4 r = ScreenRect(*cover, world_.camera());
                if (r.x <= 1 && r.y <= 1 && r.z >= float(s.width) - 1 &&
                    r.w >= float(s.height) - 1) {
                    way.lostAt = -1;
                    continue;
                }
            }
        }
        // A way on shown outside the window is stranded from the start; one under something
        // else counts once a press has reached it (it may be showing up beneath a fade).
        if (inside && !way.shown) continue;
        if (way.lostAt < 0) way.lostAt = Now();
        if (Now() - way.lostAt < kStranded || Now() - windowChangedAt_ < kStranded) continue;
        const GameObject* handler = inside ? EventSystem::For(world_).HandlerAt(centre) : nullptr;
        Fail(InspectorCheck::kWayForward, path,
             inside
                 ? Cat("has been out of the pointer's reach for ", kStranded, " s, under \"",
                       handler ? PathOf(*handler) : "nothing that takes a press", "\"")
                 : Cat("has been outside the ", s.width, "x", s.height, " window for ", kStranded,
                       " s, at (", std::lround(centre.x), ",", std::lround(centre.y), ")"));
    }
}

void Inspector::LookAtErrors() {
    const size_t errors = Log::ErrorCount();
    if (errors == errorsSeen_) return;
    const std::string last = Log::LastError();
    errorsSeen_ = errors;
    // The bot's own reports are not the game's errors.
    if (last.rfind("Autoplay: ", 0) == 0 || last.rfind("Inspector: ", 0) == 0) return;
    Fail(InspectorCheck::kErrorLine, "", Cat("the game logged \"", last, "\""));
}

void Inspector::Look() {
    LookAtErrors();
    if (looks_++ % kLookEvery != 0) return;
    coversUp_.clear();
    for (const std::string& path : covers_) {
        if (GameObject* cover = FindPath(path)) coversUp_.push_back(cover);
    }
    LookAtWaysForward();
    for (Canvas* canvas : world_.context().Get<UiWorld>().RootCanvases())
        Walk(canvas->transform(), nullptr);
    // Objects gone, or hidden, since the last look leave their place: one shown again starts
    // still from where it then stands. Kept, a hidden control's last place from its way out
    // could match its place on the way back in (a slide back mirrors the slide out) and count
    // the time it was hidden as rest.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.object.Get() && it->second.look == looks_ ? std::next(it)
                                                                  : tracks_.erase(it);
}

}  // namespace vz
