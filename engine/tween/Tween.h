// The tweening library: moves, scales, turns, fades and plain values over game time, delayed
// callbacks, sequences that time whole animations, and cancelling by id, by object or all.
//
//     Tween::MoveLocalX(bowl, x0, 0.5f).SetDelay(0.6f).SetEase(Ease::OutBack)
//         .OnComplete([this] { ShowBowlHelp(); });
//
//     Tween::Sequence(&gameObject())
//         .Append(Tween::RotateZ(bowl, 45, 0.75f).SetEase(Ease::OutBack))
//         .AppendCallback([this] { Pour(); })  // at 0.75 s; what it starts runs alongside
//         .AppendInterval(0.2f)
//         .Append(Tween::MoveLocalY(sugar, -5, 2.75f));
//
// How every tween behaves:
// - Time is game time: the time scale speeds tweens up or slows them down, and 0 freezes them.
//   Tweens advance once a frame, in the world's Update systems, on exact timelines: a tween
//   made inside a tween callback, a delayed call or a resumed routine counts from the moment
//   that callback was due, not from the frame, so sequences keep their times at any frame rate.
// - A tween starts, after its delay, from the value its property has at that moment (From
//   gives the start instead), and ends exactly on its end value. Without SetEase it is linear.
// - Its target is what it changes: the object of a transform, the component of a colour. When
//   the target is destroyed, or is being destroyed, the tween stops quietly: nothing more is
//   changed and no callback of it runs.
// - Values, delayed calls and sequences may have a target (any object or component) or none.
//   Those without one belong to the scene: loading a scene cancels those made before the load
//   (the new scene's own, made while it wakes, are kept). Give one a target on a persistent
//   object to keep it across loads.
// - Callbacks may start, cancel or destroy anything: other tweens, their own, objects, scenes.
// - A Tween is a handle: a weak reference like Ref<T>. It is safe to keep after its tween has
//   ended or been cancelled; it then does nothing and IsActive() is false.
//
// Sequences are timelines. Append puts a tween (or a nested sequence, or a delayed call, which
// takes its delay) after everything already in it; AppendInterval adds a pause; AppendCallback
// a call that takes no time; Join runs a tween alongside the one appended last; Insert places
// one at a given time. A callback runs when the steps before it have finished, and the tweens
// it starts run alongside the steps after it. A step cancelled on its own (by KillTarget, say)
// leaves the timeline going: the steps after it keep their times. Build a sequence fully
// before it starts and before appending it to another; a tween appended to a sequence is
// driven by it (its delay counts inside its place there).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFn.h"

namespace vz {

class Object;
class GameObject;
class Component;
class Transform;
class RectTransform;

namespace tween_detail {
struct Store;
}

enum class LoopType : std::uint8_t {
    Restart,   // every play runs from the start value to the end value
    PingPong,  // plays alternate: there, back, there...
};

enum class Space : std::uint8_t { Local, World };

// The axes a move changes; the others keep whatever they have while it runs.
enum class Axes : std::uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XYZ = 7 };

class Tween {
  public:
    Tween() = default;  // an empty handle: every operation on it does nothing

    // ---- transforms: local placement unless named otherwise; angles in degrees
    static Tween MoveLocalX(Transform& transform, float to, float time);
    static Tween MoveLocalY(Transform& transform, float to, float time);
    static Tween MoveLocal(Transform& transform, glm::vec3 to, float time);
    static Tween Move(Transform& transform, glm::vec3 to, float time);  // world position
    static Tween MoveAnchoredX(RectTransform& rect, float to, float time);
    static Tween MoveAnchoredY(RectTransform& rect, float to, float time);
    static Tween MoveAnchored(RectTransform& rect, glm::vec2 to, float time);
    static Tween Scale(Transform& transform, glm::vec3 to, float time);
    static Tween RotateZ(Transform& transform, float degrees, float time);
    static Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float time);
    // Along a Catmull-Rom path through `points` (world positions, or local ones), from the
    // second point to the last but one; the object is not turned. Needs four points or more.
    static Tween Spline(Transform& transform, std::vector<glm::vec3> points, float time,
                        Space space = Space::World);

    // The move-to facility: to `position` in `time`, in local or world space, changing only
    // `axes`. Add OnCompleteCall for a completion call by name.
    static Tween MoveTo(Transform& transform, glm::vec3 position, float time, Space space,
                        Axes axes = Axes::XYZ);

    // ---- colour: the alpha of a component that implements Colored (an image, a text...).
    static Tween Alpha(Component& colored, float to, float time);
    static Tween Alpha(GameObject& object, float to, float time);  // its first Colored component

    // ---- plain values and calls. `target` may be null (then the tween belongs to the scene).
    template <class F>
    static Tween Value(float from, float to, float time, F&& onValue);
    template <class F>
    static Tween Value(Object* target, float from, float to, float time, F&& onValue);
    // `fn` runs after `delay` seconds of game time, unless the target has gone or it is cancelled.
    template <class F>
    static Tween DelayedCall(Object* target, float delay, F&& fn);
    static Tween Sequence(Object* target = nullptr);

    // ---- options; each returns the handle for chaining
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);  // before the first play only
    // `plays` in all (1 is once, -1 endless). With PingPong each play is one way: 4 plays go
    // there, back, there and back, and end on the start value; an odd count ends on the end.
    Tween& SetLoops(int plays, LoopType type = LoopType::Restart);
    // The time given becomes a speed: units (or degrees, or alpha) per second, over the distance
    // from the start to the end value, measured when the tween starts (in a sequence: when it
    // is appended). Splines use the length of their path.
    Tween& SetSpeed(float unitsPerSecond);
    // Start values. A single number on a vector tween is used for every axis.
    Tween& From(float value);
    Tween& From(glm::vec2 value);
    Tween& From(glm::vec3 value);
    // A caller-chosen identifier, from 1 to kMaxUserId; many tweens may share one. Without
    // it a tween's id() is its own, unique among live tweens and above kMaxUserId.
    Tween& SetId(int id);

    // Callbacks. OnStart runs once, when the first play begins (after the delay); OnUpdate every
    // frame the tween changes its property; OnComplete once, after the last play. A cancelled
    // tween, or one whose target has gone, runs none of them any more.
    template <class F>
    Tween& OnStart(F&& f);
    template <class F>
    Tween& OnUpdate(F&& f);
    template <class F>
    Tween& OnComplete(F&& f);
    // On completion, calls the operation by name on every component of `receiver` that has it,
    // with `argument` (GameObject::SendMessage). When the receiver, or an object passed as the
    // argument, has gone by then, the call is skipped with a line in the debug log.
    Tween& OnCompleteCall(GameObject& receiver, std::string operation, vz::Value argument = {});

    // ---- sequences (see the top of this file)
    Tween& Append(Tween tween);
    Tween& AppendInterval(float seconds);
    template <class F>
    Tween& AppendCallback(F&& f);
    Tween& Join(Tween tween);
    Tween& Insert(float atSeconds, Tween tween);
    template <class F>
    Tween& InsertCallback(float atSeconds, F&& f);

    // ---- state
    bool IsActive() const;   // waiting or running; false once finished, cancelled or stopped
    int id() const;          // 0 for an ended tween
    float duration() const;  // one play, without the delay; a sequence: its whole timeline
    void Kill();             // cancels it (a sequence: with everything in it); no callback runs

    // ---- cancelling; each returns how many waiting or running tweens it cancelled
    static int Kill(int id);
    // Every tween of the object: on its transform or rect transform, on its components (an
    // image's alpha), and values, calls and sequences given it as their target.
    static int KillTarget(GameObject& object);
    static int KillTarget(Transform& transform);
    static int KillTarget(Component& component);  // only those whose target is this component
    static int KillAll();                         // in every world
    static bool IsTweening(GameObject& object);
    static int ActiveCount();  // top-level tweens and sequences waiting or running

    static constexpr int kMaxUserId = (1 << 19) - 1;

    bool operator==(const Tween&) const = default;

  private:
    friend struct tween_detail::Store;  // where tweens live: it makes and reads handles
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a live tween
};

// ---------------------------------------------------------------- details

namespace tween_detail {
enum class Callback { Start, Update, Complete };
// Where a callback of `tween` is kept, or null when the tween has ended.
InlineFn<void()>* CallbackSlot(Tween tween, Callback which);
// Makes a value tween (onValue is filled by the caller) or a call that takes no time.
Tween MakeValue(Object* target, float from, float to, float time, InlineFn<void(float)>*& onValue);
Tween MakeCall(Object* target, float delay, InlineFn<void()>*& fn);
// Adds a call at `atSeconds` (negative: at the end) to a sequence; null when it cannot.
InlineFn<void()>* AddSequenceCall(Tween sequence, float atSeconds);
}  // namespace tween_detail

template <class F>
Tween Tween::Value(float from, float to, float time, F&& onValue) {
    return Value(nullptr, from, to, time, std::forward<F>(onValue));
}

template <class F>
Tween Tween::Value(Object* target, float from, float to, float time, F&& onValue) {
    InlineFn<void(float)>* fn = nullptr;
    Tween t = tween_detail::MakeValue(target, from, to, time, fn);
    if (fn) fn->Emplace(std::forward<F>(onValue));
    return t;
}

template <class F>
Tween Tween::DelayedCall(Object* target, float delay, F&& fn) {
    InlineFn<void()>* slot = nullptr;
    Tween t = tween_detail::MakeCall(target, delay, slot);
    if (slot) slot->Emplace(std::forward<F>(fn));
    return t;
}

template <class F>
Tween& Tween::OnStart(F&& f) {
    if (auto* slot = tween_detail::CallbackSlot(*this, tween_detail::Callback::Start))
        slot->Emplace(std::forward<F>(f));
    return *this;
}

template <class F>
Tween& Tween::OnUpdate(F&& f) {
    if (auto* slot = tween_detail::CallbackSlot(*this, tween_detail::Callback::Update))
        slot->Emplace(std::forward<F>(f));
    return *this;
}

template <class F>
Tween& Tween::OnComplete(F&& f) {
    if (auto* slot = tween_detail::CallbackSlot(*this, tween_detail::Callback::Complete))
        slot->Emplace(std::forward<F>(f));
    return *this;
}

template <class F>
Tween& Tween::AppendCallback(F&& f) {
    if (auto* slot = tween_detail::AddSequenceCall(*this, -1.0f)) slot->Emplace(std::forward<F>(f));
    return *this;
}

template <class F>
Tween& Tween::InsertCallback(float atSeconds, F&& f) {
    if (auto* slot = tween_detail::AddSequenceCall(*this, atSeconds < 0 ? 0.0f : atSeconds))
        slot->Emplace(std::forward<F>(f));
    return *this;
}

}  // namespace vz
