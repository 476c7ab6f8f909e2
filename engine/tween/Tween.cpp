// The tween library's public face: the factories, the options and sequences that a handle
// offers, and the queries and cancelling by handle, id, object or all. The records behind a
// handle are the store's (TweenStore.h); the frame's advancing is TweenStep.cpp's.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/internal/TweenStep.h"
#include "engine/tween/internal/TweenStore.h"

namespace vz {

using namespace tween_detail;

namespace {

// The world a tween runs in and the object it is listed under. `object` stays null for a target
// that is neither a GameObject nor a Component, and KillTarget and IsTweening cannot find such a
// tween, as they look only in an object's own list.
struct Owner {
    World* world = nullptr;
    GameObject* object = nullptr;  // indexed under this for KillTarget
};

// A component is listed under its GameObject, so cancelling by object reaches tweens made on its
// components as well. With no target, or one of another kind, the tween goes to the current world.
Owner OwnerOf(Object* target) {
    if (!target) return {World::Current(), nullptr};
    if (auto* g = dynamic_cast<GameObject*>(target)) return {&g->world(), g};
    if (auto* c = dynamic_cast<Component*>(target)) return {&c->world(), &c->gameObject()};
    return {World::Current(), nullptr};
}

std::string NameOf(const Transform& t) {
    return t.gameObject().name();
}

// `axes` is a bit mask: 1 is x, 2 is y, 4 is z, so 3 is x and y and 7 is all three. Callers with a
// single number spread it over all of `to` and let the mask pick the component that counts.
// `subject` loses its type here, so whoever reads it back must cast to exactly the type the
// factory passed. The tween's target is the GameObject, not the Transform, which is why
// KillTarget(Transform&) works on the whole object.
Tween MakeTransformTween(Transform& t, Kind kind, glm::vec3 to, float time, std::uint8_t axes,
                         void* subject) {
    GameObject& g = t.gameObject();
    const std::uint32_t s = NewTween(&g.world(), kind, &g, &g, subject);
    if (s == kNone) return {};
    H(s).to = to;
    H(s).axes = axes;
    SetDuration(s, time);
    return Store::HandleOf(s);
}

// ---------------------------------------------------------------- building sequences

// Adds `ch` to sequence `s`, starting `at` seconds into it.
void AddStep(std::uint32_t s, std::uint32_t ch, float at) {
    Hot& hc = H(ch);
    Cold& cc = C(ch);
    Cold& c = C(s);
    // A step needs an end, or the sequence's duration below could not be worked out.
    if (hc.loops < 0) {
        Log::Warning("an endless tween in a sequence plays once");
        hc.loops = 1;
    }
    // A step set by speed needs its duration now, for the span. Without a given start value the
    // way is measured from the value the property has at this moment, not from the one it will
    // have when the step's turn comes.
    if (cc.speed > 0 && !(hc.flags & kSpeedFixed)) {
        DurationFromSpeed(ch, (hc.flags & kHasFrom) ? hc.from : CurrentValue(ch));
    }
    // The span covers the delay and all plays: a delay of 0.5 and two plays of 1 second make 2.5,
    // so a step added at 2 takes the sequence to at least 4.5 seconds. It is taken once, here; a
    // later SetDelay on the step does not lengthen the sequence.
    const float span = cc.delay + hc.duration * float(std::max<int>(1, hc.loops));
    cc.offset = std::max(0.0f, at);
    cc.parent = s;
    // From here on the step belongs to its sequence: StepFor refuses to add it again, SetDelay no
    // longer moves its begin time, and KillAll and ActiveCount pass over it.
    hc.flags |= kInSequence;
    hc.fast = 0;
    // Keep the steps in order of their start; equal starts keep the order they were added in.
    std::uint32_t after = c.lastChild;
    while (after != kNone && C(after).offset > cc.offset) after = C(after).prev;
    // Links the step in behind `after`; kNone there means it becomes the first. With starts 0, 1,
    // 1, 2, a new step at 1 lands behind the second 1. `next` has to be read from `after` before
    // `after` is pointed at the new step, or the rest of the list would be lost.
    cc.prev = after;
    cc.next = after == kNone ? c.firstChild : C(after).next;
    if (cc.next != kNone)
        C(cc.next).prev = ch;
    else
        c.lastChild = ch;
    if (after != kNone)
        C(after).next = ch;
    else
        c.firstChild = ch;
    // Only ever grows: a step inserted early that ends before the others leaves the duration
    // alone.
    H(s).duration = std::max(H(s).duration, cc.offset + span);
    // The start of the step added last, whichever way it was added; Join reads it.
    c.lastOffset = cc.offset;
}

// The sequence of a handle, or kNone with a log line naming what was asked.
std::uint32_t SequenceOf(const Tween& t, const char* what) {
    const std::uint32_t s = Store::SlotOf(t);
    if (s == kNone) return kNone;
    if (H(s).kind != Kind::Sequence) {
        Log::Error(Cat("Tween::", what, " on a tween that is not a sequence"));
        return kNone;
    }
    return s;
}

// Checks a step before it goes into sequence `s`.
std::uint32_t StepFor(std::uint32_t s, const Tween& step, const char* what) {
    const std::uint32_t ch = Store::SlotOf(step);
    if (ch == kNone) {
        // An empty handle is passed over without a log line, since the factory that failed to make
        // the tween returns one; only a handle that once named a tween gets the warning.
        if (step != Tween()) Log::Warning(Cat("Tween::", what, ": the tween has ended already"));
        return kNone;
    }
    const Hot& hc = H(ch);
    // Only a tween that has not begun and has no parent may become a step. One already in a
    // sequence has its prev and next links in use there, and linking it twice would break both
    // lists.
    if (ch == s || (hc.flags & kInSequence) || hc.state != State::Waiting ||
        hc.world != H(s).world) {
        Log::Error(Cat("Tween::", what,
                       ": the tween is already in a sequence, started, or of another world"));
        return kNone;
    }
    // Climbs from the sequence to its outermost parent to keep the nesting free of circles. If B
    // is a step of A, then B.Append(A) passes the checks above, as A itself is waiting and has no
    // parent, but the climb from B meets A and refuses it.
    for (std::uint32_t up = C(s).parent; up != kNone; up = C(up).parent) {
        if (up == ch) {
            Log::Error(Cat("Tween::", what, ": a sequence cannot hold a sequence that holds it"));
            return kNone;
        }
    }
    return ch;
}

}  // namespace

// ---------------------------------------------------------------- factories

Tween Tween::MoveLocalX(Transform& t, float to, float time) {
    return MakeTransformTween(t, Kind::LocalPosition, glm::vec3(to), time, 1, &t);
}
Tween Tween::MoveLocalY(Transform& t, float to, float time) {
    return MakeTransformTween(t, Kind::LocalPosition, glm::vec3(to), time, 2, &t);
}
Tween Tween::MoveLocal(Transform& t, glm::vec3 to, float time) {
    return MakeTransformTween(t, Kind::LocalPosition, to, time, 7, &t);
}
Tween Tween::Move(Transform& t, glm::vec3 to, float time) {
    return MakeTransformTween(t, Kind::Position, to, time, 7, &t);
}
Tween Tween::MoveAnchoredX(RectTransform& r, float to, float time) {
    return MakeTransformTween(r, Kind::Anchored, glm::vec3(to), time, 1, &r);
}
Tween Tween::MoveAnchoredY(RectTransform& r, float to, float time) {
    return MakeTransformTween(r, Kind::Anchored, glm::vec3(to), time, 2, &r);
}
Tween Tween::MoveAnchored(RectTransform& r, glm::vec2 to, float time) {
    return MakeTransformTween(r, Kind::Anchored, glm::vec3(to, 0), time, 3, &r);
}
Tween Tween::Scale(Transform& t, glm::vec3 to, float time) {
    return MakeTransformTween(t, Kind::Scale, to, time, 7, &t);
}
Tween Tween::RotateZ(Transform& t, float degrees, float time) {
    return MakeTransformTween(t, Kind::Euler, glm::vec3(degrees), time, 4, &t);
}
Tween Tween::Rotate(Transform& t, glm::vec3 eulerDegrees, float time) {
    return MakeTransformTween(t, Kind::Euler, eulerDegrees, time, 7, &t);
}

Tween Tween::MoveTo(Transform& t, glm::vec3 position, float time, Space space, Axes axes) {
    return MakeTransformTween(t, space == Space::Local ? Kind::LocalPosition : Kind::Position,
                              position, time, std::uint8_t(axes), &t);
}

// Moves along a path that the store owns and the tween refers to by index. The number of points is
// checked before a tween is made, so a refusal leaves nothing to undo.
Tween Tween::Spline(Transform& t, std::vector<glm::vec3> points, float time, Space space) {
    if (points.size() < 4) {
        Log::Error(Cat("spline move of \"", NameOf(t),
                       "\": a path needs four points or more, it has ", points.size()));
        return {};
    }
    // For a spline the `axes` argument carries the local-or-world flag instead of an axis mask.
    Tween handle = MakeTransformTween(t, Kind::Spline, glm::vec3(0), time,
                                      space == Space::Local ? kLocalSpline : 0, &t);
    const std::uint32_t s = Store::SlotOf(handle);
    if (s == kNone) return {};
    Store& l = TheStore();
    std::uint32_t index;
    // Takes a given-back index before growing the list, so indices held by other tweens stay as
    // they are.
    if (!l.freeSplines.empty()) {
        index = l.freeSplines.back();
        l.freeSplines.pop_back();
    } else {
        index = std::uint32_t(l.splines.size());
        l.splines.emplace_back();
    }
    l.splines[index] = std::make_unique<CatmullRomPath>(std::move(points));
    C(s).spline = index;
    H(s).flags |= kHasFrom;  // the path is the whole story: nothing to read at the start
    return handle;
}

// The component is the target, so KillTarget(Component&) finds this tween, while the list it sits
// in is the GameObject's. The subject is the Colored pointer from the cast, not the component's
// address: with several base classes the two can differ.
Tween Tween::Alpha(Component& component, float to, float time) {
    auto* colored = dynamic_cast<Colored*>(&component);
    if (!colored) {
        Log::Error(Cat("alpha tween on ", component.Type().name, " of \"",
                       component.gameObject().name(), "\": it has no colour"));
        return {};
    }
    const std::uint32_t s =
        NewTween(&component.world(), Kind::Alpha, &component, &component.gameObject(), colored);
    if (s == kNone) return {};
    H(s).to = glm::vec3(to);
    SetDuration(s, time);
    return Store::HandleOf(s);
}

// Takes the first coloured component, in the object's own order, that is not being destroyed; any
// further coloured ones are left alone.
Tween Tween::Alpha(GameObject& object, float to, float time) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<Colored*>(c.get()) && !c->IsDestroying()) return Alpha(*c, to, time);
    }
    Log::Error(Cat("alpha tween on \"", object.name(), "\": it has nothing with a colour"));
    return {};
}

Tween Tween::Sequence(Object* target) {
    const Owner owner = OwnerOf(target);
    return Store::HandleOf(NewTween(owner.world, Kind::Sequence, target, owner.object, nullptr));
}

namespace tween_detail {

// The start value is known at once, so it is stored with kHasFrom. `onValue` is set to the place
// in the record where the caller puts its function; on failure it is left untouched, so the caller
// must look at the handle or preset the pointer.
Tween MakeValue(Object* target, float from, float to, float time, InlineFn<void(float)>*& onValue) {
    const Owner owner = OwnerOf(target);
    const std::uint32_t s = NewTween(owner.world, Kind::Value, target, owner.object, nullptr);
    if (s == kNone) return {};
    Hot& h = H(s);
    h.from = glm::vec3(from);
    h.to = glm::vec3(to);
    h.flags |= kHasFrom;
    SetDuration(s, time);
    onValue = &OnValue(s);
    return Store::HandleOf(s);
}

// A delayed call is a tween whose whole work is its completion callback. The delay is both stored
// and added to the begin time, and the two must agree: SetDelay moves the begin time by the
// difference from the stored one. `fn` is left untouched on failure.
Tween MakeCall(Object* target, float delay, InlineFn<void()>*& fn) {
    const Owner owner = OwnerOf(target);
    const std::uint32_t s = NewTween(owner.world, Kind::Call, target, owner.object, nullptr);
    if (s == kNone) return {};
    Cold& c = C(s);
    c.delay = std::max(0.0f, delay);
    H(s).begin += c.delay;
    H(s).flags |= kHasComplete;
    fn = &c.onComplete;
    return Store::HandleOf(s);
}

// Hands out the place in the record for a callback and sets the flag that announces it, so the
// caller is expected to fill it right away. Null means the tween has ended and there is nowhere to
// put the callback.
InlineFn<void()>* CallbackSlot(Tween t, Callback which) {
    const std::uint32_t s = Store::SlotOf(t);
    if (s == kNone) return nullptr;
    Cold& c = C(s);
    switch (which) {
        case Callback::Start:
            H(s).flags |= kHasStart;
            return &c.onStart;
        case Callback::Update:
            H(s).flags |= kHasUpdate;
            Refresh(H(s));
            return &c.onUpdate;
        case Callback::Complete:
            H(s).flags |= kHasComplete;
            return &c.onComplete;
    }
    return nullptr;
}

// A negative `atSeconds` means the present end of the sequence. The call is made in the sequence's
// own world, as a step of its own, so a Join that follows starts at the time of the call. It has
// no target and is therefore in no object's list.
InlineFn<void()>* AddSequenceCall(Tween sequence, float atSeconds) {
    const std::uint32_t s = SequenceOf(sequence, "AppendCallback");
    if (s == kNone) return nullptr;
    const std::uint32_t ch = NewTween(TheStore().worldTable[H(s).world]->world, Kind::Call, nullptr,
                                      nullptr, nullptr, false);
    if (ch == kNone) return nullptr;
    H(ch).flags |= kHasComplete;
    AddStep(s, ch, atSeconds < 0 ? H(s).duration : atSeconds);
    return &C(ch).onComplete;
}

}  // namespace tween_detail

// ---------------------------------------------------------------- options

Tween& Tween::SetEase(Ease ease) {
    if (const std::uint32_t s = Store::SlotOf(*this); s != kNone) {
        LaneChanged(H(s));
        H(s).ease = ease;
    }
    return *this;
}

// Negative delays count as 0. A waiting tween's begin time moves by the change only: going from 1
// to 3 seconds shifts it by 2, and setting 3 again shifts it by nothing. For a started tween or a
// step of a sequence only the stored delay changes.
Tween& Tween::SetDelay(float seconds) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    Cold& c = C(s);
    const float delay = std::max(0.0f, seconds);
    if (H(s).state == State::Waiting && !(H(s).flags & kInSequence))
        H(s).begin += double(delay) - double(c.delay);
    c.delay = delay;
    return *this;
}

Tween& Tween::SetLoops(int plays, LoopType type) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    Hot& h = H(s);
    // Any negative count becomes -1, endless; 0 becomes 1, and 40000 becomes 32767, the most the
    // 16-bit field holds.
    h.loops = std::int16_t(plays < 0 ? -1 : std::clamp(plays, 1, 32767));
    // Cleared first, so a later call with another loop type takes ping-pong back.
    h.flags &= std::uint8_t(~kPingPong);
    if (type == LoopType::PingPong) {
        if (h.kind == Kind::Sequence)
            Log::Warning("ping-pong loops are for single tweens; this sequence restarts instead");
        else
            h.flags |= kPingPong;
    }
    Refresh(h);
    return *this;
}

Tween& Tween::SetSpeed(float unitsPerSecond) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    // Written as a negation so that NaN is refused too.
    if (!(unitsPerSecond > 0)) {
        Log::Error(Cat("tween speed must be above 0, not ", unitsPerSecond));
        return *this;
    }
    Hot& h = H(s);
    C(s).speed = unitsPerSecond;
    // Marks the duration as open again, so that it is worked out from the new speed. For kinds
    // other than the two below that has to wait until the start value is known; AddStep does it
    // for a step of a sequence.
    h.flags &= std::uint8_t(~kSpeedFixed);
    // Where the whole way is known already, the duration is known now.
    if (h.kind == Kind::Spline || h.kind == Kind::Value) DurationFromSpeed(s, h.from);
    return *this;
}

// The number is spread over all three components, and the tween's axis mask decides which of them
// count, so one overload serves MoveLocalX, RotateZ, an even scale and a value tween.
Tween& Tween::From(float value) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    Hot& h = H(s);
    if (h.kind == Kind::Call || h.kind == Kind::Sequence || h.kind == Kind::Spline) {
        Log::Error("Tween::From on a tween that has no start value");
        return *this;
    }
    LaneChanged(h);
    h.from = glm::vec3(value);
    h.flags |= kHasFrom;
    return *this;
}

// z becomes 0, which suits anchored moves, as their mask covers x and y only. On a tween that
// moves z as well, it would start from 0.
Tween& Tween::From(glm::vec2 value) {
    return From(glm::vec3(value, 0));
}

Tween& Tween::From(glm::vec3 value) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    Hot& h = H(s);
    if (h.kind == Kind::Value || h.kind == Kind::Alpha) {
        Log::Error("Tween::From with a vector on a tween of one number");
        return *this;
    }
    if (h.kind == Kind::Call || h.kind == Kind::Sequence || h.kind == Kind::Spline) {
        Log::Error("Tween::From on a tween that has no start value");
        return *this;
    }
    h.from = value;
    h.flags |= kHasFrom;
    return *this;
}

// Own ids stop at kMaxUserId because Kill(int) takes anything above it for an automatic id from
// id(). Several tweens may share one id and are then cancelled together.
Tween& Tween::SetId(int id) {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return *this;
    if (id < 1 || id > kMaxUserId) {
        Log::Error(Cat("tween id ", id, " is outside 1 to ", kMaxUserId));
        return *this;
    }
    LinkUserId(s, id);
    return *this;
}

Tween& Tween::OnCompleteCall(GameObject& receiver, std::string operation, vz::Value argument) {
    // Read before `argument` is moved into the callback below.
    Object* const passed = argument.AsObject();
    // The callback holds Refs, not plain pointers, because the receiver or the argument may be
    // destroyed while the tween runs. `hasObject` is kept apart since an empty Ref alone cannot
    // tell an argument that never was an object from an object that has gone; only the second
    // skips the call.
    OnComplete([receiver = Ref<GameObject>(&receiver), operation = std::move(operation),
                argument = std::move(argument), passedRef = Ref<Object>(passed),
                hasObject = passed != nullptr] {
        GameObject* g = receiver.Get();
        if (!g || g->IsDestroying()) {
            Log::Info(
                Cat("tween completion call \"", operation, "\" skipped: its receiver has gone"));
            return;
        }
        if (hasObject && !passedRef.Get()) {
            Log::Info(Cat("tween completion call \"", operation, "\" to \"", g->name(),
                          "\" skipped: its argument has gone"));
            return;
        }
        g->SendMessage(operation, argument, true);
    });
    return *this;
}

// ---------------------------------------------------------------- sequences

Tween& Tween::Append(Tween step) {
    // The step starts at the sequence's present end, which counts intervals and inserted steps
    // too: after a 1-second step inserted at 3, the next Append starts at 4.
    const std::uint32_t s = SequenceOf(*this, "Append");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Append"); ch != kNone)
        AddStep(s, ch, H(s).duration);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    // Moves the end only. The last step's start stays, so a Join after an interval still starts
    // together with that step and not after the gap.
    if (const std::uint32_t s = SequenceOf(*this, "AppendInterval"); s != kNone)
        H(s).duration += std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::Join(Tween step) {
    // Starts the step together with the one added last. After an Append at 2 seconds, two Joins in
    // a row both start at 2 as well.
    const std::uint32_t s = SequenceOf(*this, "Join");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Join"); ch != kNone)
        AddStep(s, ch, C(s).lastOffset);
    return *this;
}

Tween& Tween::Insert(float atSeconds, Tween step) {
    // A negative time becomes 0 in AddStep, unlike in AddSequenceCall, where it means the end.
    const std::uint32_t s = SequenceOf(*this, "Insert");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Insert"); ch != kNone) AddStep(s, ch, atSeconds);
    return *this;
}

// ---------------------------------------------------------------- state and cancelling

bool Tween::IsActive() const {
    const std::uint32_t s = Store::SlotOf(*this);
    return s != kNone && IsLive(H(s).state);
}

// The id set by SetId, or else one packed from the slot (low bits) and part of its generation
// (above them), which Kill(int) takes apart again. 0 stands for a tween that has ended, and
// Kill(int) ignores it.
int Tween::id() const {
    const std::uint32_t s = Store::SlotOf(*this);
    if (s == kNone) return 0;
    if (C(s).userId != 0) return C(s).userId;
    return int(((H(s).generation & kIdGenerationMask) << kSlotBits) | s);
}

// The length of one play, without delay or loops; for a sequence, the length built up so far. A
// tween set by speed may not have its final value before its start value is known.
float Tween::duration() const {
    const std::uint32_t s = Store::SlotOf(*this);
    return s == kNone ? 0.0f : H(s).duration;
}

void Tween::Kill() {
    if (const std::uint32_t s = Store::SlotOf(*this); s != kNone) Retire(s);
}

int Tween::Kill(int id) {
    if (id <= 0) return 0;
    Store& l = TheStore();
    if (id > kMaxUserId) {
        const std::uint32_t s = std::uint32_t(id) & (kMaxSlots - 1);
        const std::uint32_t g = std::uint32_t(id) >> kSlotBits;
        // The number may come from anywhere, so the slot is checked against those made so far
        // before its record is read.
        if (s >= l.made) return 0;
        // The generation tells this tween from a later one in the same slot. A tween given its own
        // id since then no longer answers to its automatic one.
        const Hot& h = H(s);
        if (h.state == State::Free || h.state == State::Dead ||
            (h.generation & kIdGenerationMask) != g || C(s).userId != 0)
            return 0;
        return Retire(s) ? 1 : 0;
    }
    int count = 0;
    // Looks the id up afresh each round, because Retire changes the map and an iterator kept
    // across it could dangle. The loop ends because each retired tween leaves its id's entry.
    for (auto it = l.byUserId.find(id); it != l.byUserId.end(); it = l.byUserId.find(id)) {
        if (Retire(it->second)) ++count;
    }
    return count;
}

int Tween::KillTarget(GameObject& object) {
    Store& l = TheStore();
    const std::uint32_t slot = object.Slot();
    // Object slots are used again, so the generation must match too; otherwise the list could
    // belong to an earlier object in that slot.
    if (slot >= l.byObject.size() || l.byObject[slot].generation != object.Generation()) return 0;
    int count = 0;
    // Always takes the head, as Retire unlinks it and may take other tweens out of the list with
    // it. A saved `next` could point at one that has gone.
    while (l.byObject[slot].head != kNone) {
        if (Retire(l.byObject[slot].head)) ++count;
    }
    return count;
}

int Tween::KillTarget(Transform& transform) {
    return KillTarget(transform.gameObject());
}

// Walks the list of the component's GameObject and cancels only tweens whose target is this very
// component. Moves, scales and rotations have the GameObject as target and so are not matched
// here.
int Tween::KillTarget(Component& component) {
    Store& l = TheStore();
    const GameObject& object = component.gameObject();
    const std::uint32_t slot = object.Slot();
    if (slot >= l.byObject.size() || l.byObject[slot].generation != object.Generation()) return 0;
    const Ref<Object> wanted(&component);
    int count = 0;
    bool again = true;
    while (again) {
        again = false;
        for (std::uint32_t n = l.byObject[slot].head; n != kNone; n = C(n).indexNext) {
            if (H(n).target == wanted) {
                if (Retire(n)) ++count;
                again = true;  // the list changed under us: walk it again
                break;
            }
        }
    }
    return count;
}

int Tween::KillAll() {
    int count = 0;
    for (TweenWorld* tw :
         TheStore().worlds) {  // cancelling runs no callback: the lists stay as they are
        // A world keeps its tweens in two places, the lane and the active list, and both have to
        // be walked.
        for (const LaneRecord& rec : tw->lane) {
            if (InLane(*tw, rec.slot) && Retire(rec.slot)) ++count;
        }
        for (const Entry& e : tw->active) {
            // An entry can outlive its tween, and the generation shows whether the slot still
            // holds the one meant. Steps are passed over, so that a sequence counts as one.
            const Hot& h = H(e.slot);
            if (h.generation == e.generation && !(h.flags & kInSequence) && Retire(e.slot)) ++count;
        }
    }
    return count;
}

bool Tween::IsTweening(GameObject& object) {
    const Store& l = TheStore();
    const std::uint32_t slot = object.Slot();
    if (slot >= l.byObject.size() || l.byObject[slot].generation != object.Generation())
        return false;
    // The list also holds tweens on the object's components and sequences made with the object as
    // target, so those count as well.
    for (std::uint32_t n = l.byObject[slot].head; n != kNone; n = C(n).indexNext) {
        if (IsLive(H(n).state)) return true;
    }
    return false;
}

// Counts as KillAll does, over both lists and with a sequence as one, but asks for a live state,
// as an entry may still be listed after its tween was cancelled.
int Tween::ActiveCount() {
    int count = 0;
    for (const TweenWorld* tw : TheStore().worlds) {
        for (const LaneRecord& rec : tw->lane) count += InLane(*tw, rec.slot) ? 1 : 0;
        for (const Entry& e : tw->active) {
            const Hot& h = H(e.slot);
            if (h.generation == e.generation && IsLive(h.state) && !(h.flags & kInSequence))
                ++count;
        }
    }
    return count;
}

}  // namespace vz
