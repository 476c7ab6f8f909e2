// The advancing pass: once a frame, each world's tweens move on to the frame's game time. The
// commonest tweens go through the lane, a dense copy of what they need; the others one by one,
// sequences with their timelines; callbacks run at the moment they were due.
#include "engine/tween/internal/TweenStep.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Colored.h"
#include "engine/tween/internal/TweenStore.h"

namespace vz::tween_detail {
namespace {

constexpr double kEps = 1e-5;  // as the world's timers: float frame steps add up unevenly
// Tweens that callbacks make during one pass and that run in it; beyond this a pass stops
// (something makes tweens that take no time, without end) and the rest wait for the next frame.
constexpr size_t kMaxNewPerPass = 1000000;

inline bool TargetAlive(const Hot& h) {
    if (h.target == Ref<Object>()) return true;
    const Object* o = h.target.Get();
    return o && !o->IsDestroying();
}

float Distance(std::uint32_t s, glm::vec3 from) {
    const Hot& h = H(s);
    switch (h.kind) {
        case Kind::Value:
        case Kind::Alpha:
            return std::abs(h.to.x - from.x);
        case Kind::Spline:
            return TheStore().splines[C(s).spline]->length();
        default: {
            const glm::vec3 d = h.to - from;
            const float x = h.axes & 1 ? d.x : 0.0f, y = h.axes & 2 ? d.y : 0.0f,
                        z = h.axes & 4 ? d.z : 0.0f;
            return std::sqrt(x * x + y * y + z * z);
        }
    }
}

inline glm::vec3 Mixed(glm::vec3 current, const Hot& h, float p) {
    const float q = 1.0f - p;
    const glm::vec3 v = h.from * q + h.to * p;  // exact at both ends
    if (h.axes == 7) return v;
    if (h.axes & 1) current.x = v.x;
    if (h.axes & 2) current.y = v.y;
    if (h.axes & 4) current.z = v.z;
    return current;
}

void Apply(std::uint32_t s, const Hot& h, float tau) {
    const float p = EaseValue(h.ease, tau);
    void* const subject = Subject(s);
    switch (h.kind) {
        case Kind::Value: {
            InlineFn<void(float)>& fn = OnValue(s);
            if (fn) fn(h.from.x * (1.0f - p) + h.to.x * p);
            break;
        }
        case Kind::LocalPosition: {
            auto* t = static_cast<Transform*>(subject);
            t->SetLocalPosition(Mixed(t->localPosition(), h, p));
            break;
        }
        case Kind::Position: {
            auto* t = static_cast<Transform*>(subject);
            t->SetPosition(Mixed(h.axes == 7 ? glm::vec3(0) : t->position(), h, p));
            break;
        }
        case Kind::Anchored: {
            auto* r = static_cast<RectTransform*>(subject);
            r->SetAnchoredPosition(glm::vec2(Mixed(glm::vec3(r->anchoredPosition(), 0), h, p)));
            break;
        }
        case Kind::Scale: {
            auto* t = static_cast<Transform*>(subject);
            t->SetLocalScale(Mixed(t->localScale(), h, p));
            break;
        }
        case Kind::Euler: {
            auto* t = static_cast<Transform*>(subject);
            t->SetLocalEulerAngles(Mixed(t->localEulerAngles(), h, p));
            break;
        }
        case Kind::Alpha: {
            auto* colored = static_cast<Colored*>(subject);
            Color c = colored->color();
            c.a = h.from.x * (1.0f - p) + h.to.x * p;
            colored->SetColor(c);
            break;
        }
        case Kind::Spline: {
            auto* t = static_cast<Transform*>(subject);
            const glm::vec3 at = TheStore().splines[C(s).spline]->PointAt(p);
            if (h.axes & kLocalSpline)
                t->SetLocalPosition(at);
            else
                t->SetPosition(at);
            break;
        }
        case Kind::Call:
        case Kind::Sequence:
            break;
    }
}

// ---------------------------------------------------------------- advancing

void Dispatch(std::uint32_t s, InlineFn<void()>& fn, double due) {
    if (!fn) return;
    Store& l = TheStore();
    TweenWorld* const savedWorld = l.dispatchWorld;
    const double savedTime = l.dispatchTime;
    l.dispatchWorld = l.worldTable[H(s).world];
    l.dispatchTime = due;
    World::LogicalTimeScope now(*l.dispatchWorld->world, due);
    fn();
    l.dispatchWorld = savedWorld;
    l.dispatchTime = savedTime;
}

// Where a tween that has played all its plays ends: a ping-pong of an even count is back home.
inline float EndProgress(const Hot& h) {
    return (h.flags & kPingPong) && h.loops > 0 && h.loops % 2 == 0 ? 0.0f : 1.0f;
}

void Advance(std::uint32_t s, double now);

void AdvanceLeaf(std::uint32_t s, double now) {
    Hot& h = H(s);
    const double elapsed = now - h.begin;
    if (h.state == State::Waiting) {
        if (elapsed < -kEps) return;
        if (!TargetAlive(h)) {
            Retire(s);
            return;
        }
        if (!(h.flags & kCaptured)) {
            if (!(h.flags & kHasFrom)) h.from = CurrentValue(s);
            h.flags |= kCaptured;
            DurationFromSpeed(s, h.from);
        }
        h.state = State::Running;
        Refresh(h);
        if (h.flags & kHasStart) {
            Dispatch(s, C(s).onStart, h.begin);
            if (h.state != State::Running) return;
            if (!TargetAlive(h)) {
                Retire(s);
                return;
            }
        }
    } else if (!TargetAlive(h)) {
        Retire(s);
        return;
    }

    float tau;
    bool done;
    if (h.invDuration <= 0) {
        done = true;
        tau = EndProgress(h);
    } else {
        const double p = std::max(0.0, elapsed * double(h.invDuration));
        if (h.loops > 0 && p >= double(h.loops) - kEps * double(h.invDuration)) {
            done = true;
            tau = EndProgress(h);
        } else {
            const std::int64_t played = std::int64_t(p);  // p >= 0: this is its floor
            tau = float(p - double(played));
            if ((h.flags & kPingPong) && (played & 1)) tau = 1.0f - tau;
            done = false;
        }
    }
    if (h.kind != Kind::Call) {
        Apply(s, h, tau);
        if (h.state != State::Running) return;  // its own value callback cancelled it
    }
    if (h.flags & kHasUpdate) {
        Dispatch(s, C(s).onUpdate, now);
        if (h.state != State::Running) return;
    }
    if (done) {
        h.state = State::Finished;
        h.fast = 0;
        if (h.flags & kHasComplete) {
            Dispatch(s, C(s).onComplete, h.begin + double(h.duration) * std::max<int>(1, h.loops));
        }
    }
}

void ResetChildren(std::uint32_t s) {
    for (std::uint32_t ch = C(s).firstChild; ch != kNone; ch = C(ch).next) {
        Hot& hc = H(ch);
        if (hc.state == State::Finished || hc.state == State::Running) hc.state = State::Waiting;
        if (hc.kind == Kind::Sequence) {
            C(ch).loop = 0;
            ResetChildren(ch);
        }
    }
}

// Advances the steps of one play of a sequence that began at `playBegin`, up to time `t`.
void AdvanceChildren(std::uint32_t s, double playBegin, double t) {
    for (std::uint32_t ch = C(s).firstChild; ch != kNone;) {
        Hot& hc = H(ch);
        Cold& cc = C(ch);
        if (playBegin + cc.offset > t + kEps) break;  // steps are kept in order of their start
        std::uint32_t next;
        if (IsLive(hc.state)) {
            hc.begin = playBegin + cc.offset + cc.delay;
            Advance(ch, t);
            next = cc.next;  // read after: callbacks may have added steps after this one
        } else {
            next = cc.next;
        }
        if (H(s).state != State::Running) return;
        ch = next;
    }
}

void AdvanceSequence(std::uint32_t s, double now) {
    Hot& h = H(s);
    Cold& c = C(s);
    if (h.state == State::Waiting) {
        if (now - h.begin < -kEps) return;
        if (!TargetAlive(h)) {
            Retire(s);
            return;
        }
        h.state = State::Running;
        c.loop = 0;
        if (h.flags & kHasStart) {
            Dispatch(s, c.onStart, h.begin);
            if (h.state != State::Running) return;
        }
    } else if (!TargetAlive(h)) {
        Retire(s);
        return;
    }
    const double length = h.duration;
    for (int plays = 0;; ++plays) {
        const double playBegin = h.begin + double(c.loop) * length;
        const double playEnd = playBegin + length;
        AdvanceChildren(s, playBegin, std::min(now, playEnd));
        if (h.state != State::Running) return;
        if (now < playEnd - kEps) break;
        if (h.loops > 0 && c.loop + 1 >= h.loops) {
            if (h.flags & kHasUpdate) {
                Dispatch(s, c.onUpdate, now);
                if (h.state != State::Running) return;
            }
            h.state = State::Finished;
            if (h.flags & kHasComplete) Dispatch(s, c.onComplete, playEnd);
            return;
        }
        ++c.loop;
        ResetChildren(s);
        if (length < 1e-6 || plays > 10000) break;  // a timeline without length plays once a frame
    }
    if (h.flags & kHasUpdate) Dispatch(s, c.onUpdate, now);
}

void Advance(std::uint32_t s, double now) {
    if (H(s).kind == Kind::Sequence)
        AdvanceSequence(s, now);
    else
        AdvanceLeaf(s, now);
}

// ---------------------------------------------------------------- the lane

// Copies a running value tween into the lane; false when it has no setter to call.
bool JoinLane(TweenWorld& tw, std::uint32_t s, bool madeAfterMark) {
    Hot& h = H(s);
    InlineFn<void(float)>& fn = OnValue(s);
    if (!fn) return false;
    LaneRecord rec;
    rec.begin = h.begin;
    rec.invDuration = h.invDuration;
    rec.from = h.from.x;
    rec.to = h.to.x;
    rec.slot = s;
    rec.epoch = madeAfterMark ? tw.markEpoch : tw.markEpoch - 1;
    rec.ease = h.ease;
    rec.call = fn.Invoker();
    rec.copied = fn.IsWordCopyable();
    if (rec.copied)
        std::memcpy(static_cast<void*>(&rec.context), fn.Context(), sizeof(void*));
    else
        rec.context = fn.Context();
    h.lane = 1;
    tw.lane.push_back(rec);
    return true;
}

// After a tween of the lane has had its turn the general way, or has changed: keeps its
// record (up to date) when it still belongs in the lane, else hands it back to `active`.
bool StaysInLane(TweenWorld& tw, LaneRecord& rec) {
    Hot& h = H(rec.slot);
    if (!InLane(tw, rec.slot)) return false;
    if (h.fast != kFastValue || (h.flags & kInSequence)) {
        h.lane = 0;
        (rec.epoch != tw.markEpoch ? tw.returningOld : tw.returningNew)
            .push_back({rec.slot, h.generation});
        return false;
    }
    rec.begin = h.begin;
    rec.invDuration = h.invDuration;
    rec.from = h.from.x;
    rec.to = h.to.x;
    rec.ease = h.ease;
    return true;
}

// A lane tween's value at `now`; false near the end of its play, where the general way takes
// over to land it exactly and complete it.
inline bool LaneValue(const LaneRecord& rec, double now, float& value) {
    const float p = float(now - rec.begin) * rec.invDuration;
    const float eased = rec.ease == Ease::Linear ? p : EaseValue(rec.ease, p);
    value = rec.from * (1.0f - eased) + rec.to * eased;
    return p < 1.0f - float(2 * kEps) * rec.invDuration;
}

// A copied callable runs on its bits in the record: it does not change when called, and the
// record stays where it is until the call returns.
inline void CallSetter(LaneRecord& rec, float value) {
    rec.call(rec.copied ? static_cast<void*>(&rec.context) : rec.context, value);
}

// The loops a frame spends its time in start on a cache line (kHotLoop), so that code laid out
// ahead of them, here or in any library linked before this one, cannot make one straddle two
// lines: the setters' loop doing so cost several per cent of a frame's time per tween.
constexpr int kHotLoop = 64;

// The values of a block of records that share one ease: the ease is known inside the loop.
template <Ease E>
void BlockValues(const LaneRecord* __restrict block, size_t n, double now, float* __restrict values,
                 bool* __restrict mid) {
    [[clang::code_align(kHotLoop)]] for (size_t j = 0; j < n; ++j) {
        const LaneRecord& rec = block[j];
        const float p = float(now - rec.begin) * rec.invDuration;
        const float eased = EaseValue(E, p);
        values[j] = rec.from * (1.0f - eased) + rec.to * eased;
        mid[j] = p < 1.0f - float(2 * kEps) * rec.invDuration;
    }
}

void MixedBlockValues(const LaneRecord* block, size_t n, double now, float* values, bool* mid) {
    for (size_t j = 0; j < n; ++j) mid[j] = LaneValue(block[j], now, values[j]);
}

template <size_t... I>
constexpr auto BlockValueTable(std::index_sequence<I...>) {
    using Fn = void (*)(const LaneRecord*, size_t, double, float*, bool*);
    return std::array<Fn, sizeof...(I) + 1>{&BlockValues<Ease(I)>..., &MixedBlockValues};
}
constexpr auto kBlockValues = BlockValueTable(std::make_index_sequence<kEaseCount>());

// True when every record of the block is in the middle of its play.
bool WorkOutBlock(const LaneRecord* block, size_t n, double now, float* values, bool* mid) {
    const Ease first = block[0].ease;
    bool same = true;
    for (size_t j = 1; j < n; ++j) same &= block[j].ease == first;
    kBlockValues[same ? size_t(first) : size_t(kEaseCount)](block, n, now, values, mid);
    bool all = true;
    for (size_t j = 0; j < n; ++j) all &= mid[j];
    return all;
}

// One record the careful way: checked against its tween first (something in the lane changed).
// True when it stays in the lane; `rec` is then up to date.
bool PassLaneRecord(TweenWorld& tw, LaneRecord& rec, double now, bool checked) {
    if (checked) {
        if (!InLane(tw, rec.slot)) return false;  // cancelled
        if (H(rec.slot).fast != kFastValue) {
            Advance(rec.slot, now);  // changed: its turn the general way
            if (H(rec.slot).state == State::Finished) Retire(rec.slot);
            return StaysInLane(tw, rec);
        }
        StaysInLane(tw, rec);
    }
    float value;
    if (!LaneValue(rec, now, value)) {
        Advance(rec.slot, now);
        if (H(rec.slot).state == State::Finished) Retire(rec.slot);
        return StaysInLane(tw, rec);
    }
    CallSetter(rec, value);
    return !tw.laneStale || StaysInLane(tw, rec);  // its setter may have cancelled or changed it
}

void PassLane(TweenWorld& tw, double now) {
    std::vector<LaneRecord>& lane = tw.lane;
    bool check = tw.laneStale;
    tw.laneStale = false;  // what callbacks change from here on marks it again, for next time
    // Values are worked out a block at a time, with no call in between to hold the arithmetic
    // up, then handed to the setters. A setter that changes the lane sends the rest the
    // careful way, since the values worked out for them may be out of date.
    constexpr size_t kBlock = 64;
    float values[kBlock];
    bool mid[kBlock];
    size_t kept = 0;
    const size_t count = lane.size();
    for (size_t b = 0; b < count; b += kBlock) {
        const size_t n = std::min(kBlock, count - b);
        size_t j = 0;
        if (!check && !tw.laneStale && WorkOutBlock(lane.data() + b, n, now, values, mid) &&
            kept == b) {
            // The usual frame: every record stays where it is. Setters make and cancel tweens
            // but never add to the lane, so the block does not move under them.
            LaneRecord* const block = lane.data() + b;
            [[clang::code_align(kHotLoop)]] for (; j < n; ++j) {
                CallSetter(block[j], values[j]);
                if (tw.laneStale) break;
            }
            if (j == n) {
                kept += n;
                continue;
            }
            check = true;  // record j's setter changed something: the rest go the careful way
            kept = b + j;
            LaneRecord rec = block[j];
            if (StaysInLane(tw, rec)) lane[kept++] = rec;
            ++j;
        }
        for (; j < n; ++j) {
            const size_t r = b + j;
            if (check || tw.laneStale) {
                check = true;
                LaneRecord rec = lane[r];
                if (PassLaneRecord(tw, rec, now, true)) lane[kept++] = rec;
                continue;
            }
            if (!mid[j]) {
                LaneRecord rec = lane[r];
                if (PassLaneRecord(tw, rec, now, false)) lane[kept++] = rec;
                continue;
            }
            CallSetter(lane[r], values[j]);
            if (tw.laneStale) {
                check = true;
                LaneRecord rec = lane[r];
                if (StaysInLane(tw, rec)) lane[kept++] = rec;
                continue;
            }
            if (kept != r)
                lane[kept] = lane[r];  // most frames nothing moves, and nothing is written
            ++kept;
        }
    }
    lane.erase(lane.begin() + std::ptrdiff_t(kept), lane.end());
}

}  // namespace

// ---------------------------------------------------------------- values

glm::vec3 CurrentValue(std::uint32_t s) {
    const Hot& h = H(s);
    void* subject = Subject(s);
    switch (h.kind) {
        case Kind::LocalPosition:
            return static_cast<Transform*>(subject)->localPosition();
        case Kind::Position:
            return static_cast<Transform*>(subject)->position();
        case Kind::Anchored:
            return glm::vec3(static_cast<RectTransform*>(subject)->anchoredPosition(), 0);
        case Kind::Scale:
            return static_cast<Transform*>(subject)->localScale();
        case Kind::Euler:
            return static_cast<Transform*>(subject)->localEulerAngles();
        case Kind::Alpha:
            return glm::vec3(static_cast<Colored*>(subject)->color().a);
        default:
            return h.from;
    }
}

void DurationFromSpeed(std::uint32_t s, glm::vec3 from) {
    Hot& h = H(s);
    const Cold& c = C(s);
    if (c.speed <= 0 || (h.flags & kSpeedFixed)) return;
    SetDuration(s, Distance(s, from) / c.speed);
    h.flags |= kSpeedFixed;
}

// ---------------------------------------------------------------- the pass

void Pass(TweenWorld& tw, double now) {
    Store& l = TheStore();
    ++l.passDepth;
    PassLane(tw, now);
    std::vector<Entry>& active = tw.active;
    const size_t limit = active.size() + kMaxNewPerPass;
    size_t kept = 0, r = 0;
    for (; r < active.size() && r < limit; ++r) {
        // The commonest case in a loop of its own: a running value of one play, in the middle
        // of it, with nothing to call but its setter.
        for (; r < active.size() && r < limit; ++r) {
            const Entry e = active[r];
            Chunk& chunk = *l.chunks[e.slot >> kChunkBits];
            const std::uint32_t i = e.slot & (kChunkSize - 1);
            const Hot& h = chunk.hot[i];
            if (h.generation != e.generation || h.fast != kFastValue) break;
            // A running tween has begun, and game time never goes back: p >= 0.
            const float p = float(now - h.begin) * h.invDuration;
            if (!(p < 1.0f - float(2 * kEps) * h.invDuration)) break;  // near the end: the slow way
            const float eased = h.ease == Ease::Linear ? p : EaseValue(h.ease, p);
            chunk.onValue[i](h.from.x * (1.0f - eased) + h.to.x * eased);
            if (h.state != State::Running) continue;  // its setter cancelled it
            if (h.fast == kFastValue && JoinLane(tw, e.slot, r >= tw.sceneMark)) continue;
            if (kept != r) active[kept] = e;
            ++kept;
        }
        if (r >= active.size() || r >= limit) break;
        const Entry e = active[r];
        Chunk& chunk = *l.chunks[e.slot >> kChunkBits];
        const std::uint32_t i = e.slot & (kChunkSize - 1);
        Hot& h = chunk.hot[i];
        if (h.generation != e.generation) continue;
        // The short way for the others that only change their property this frame.
        if (h.fast == kFastAny && (h.target == Ref<Object>() || TargetAlive(h))) {
            const double p = (now - h.begin) * double(h.invDuration);
            if (h.loops < 0 || p < double(h.loops) - 2 * kEps * double(h.invDuration)) {
                const std::int64_t played = std::int64_t(p);
                float tau = float(p - double(played));
                if ((h.flags & kPingPong) && (played & 1)) tau = 1.0f - tau;
                Apply(e.slot, h, tau);
                if (h.state == State::Running) active[kept++] = e;
                continue;
            }
        }
        if (!IsLive(h.state) || (h.flags & kInSequence)) continue;
        Advance(e.slot, now);
        if (h.state == State::Finished) Retire(e.slot);
        if (h.generation == e.generation && IsLive(h.state) && !(h.flags & kInSequence)) {
            if (h.fast == kFastValue && h.state == State::Running &&
                JoinLane(tw, e.slot, r >= tw.sceneMark))
                continue;
            active[kept++] = e;
        }
    }
    if (r < active.size()) {
        if (!l.warnedRunaway) {
            Log::Warning(
                "tween callbacks keep making tweens that take no time; the rest wait a frame");
            l.warnedRunaway = true;
        }
        for (; r < active.size(); ++r) active[kept++] = active[r];
    }
    active.resize(kept);
    // Those that left the lane keep their place in time: one made before the last frame's end
    // goes before the mark, where a scene load finds it.
    if (!tw.returningOld.empty()) {
        active.insert(active.begin(), tw.returningOld.begin(), tw.returningOld.end());
        tw.sceneMark += tw.returningOld.size();
        tw.returningOld.clear();
    }
    active.insert(active.end(), tw.returningNew.begin(), tw.returningNew.end());
    tw.returningNew.clear();
    if (--l.passDepth == 0) FlushGraveyard();
}

}  // namespace vz::tween_detail
