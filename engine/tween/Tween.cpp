// The tween engine: a pool of tweens in fixed chunks (a tween, and the callback it is running,
// stay where they are while callbacks make and cancel others), one list of top-level tweens
// per world advanced by its Update system, an index of tweens by the object they belong to,
// and the timelines of sequences.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/CatmullRomPath.h"

namespace vz {

struct TweenAccess {
    static Tween Make(std::uint32_t slot, std::uint32_t generation) {
        return Tween(slot, generation);
    }
    static std::uint32_t Slot(const Tween& t) { return t.slot_; }
    static std::uint32_t Generation(const Tween& t) { return t.generation_; }
};

namespace {

constexpr double kEps = 1e-5;  // as the world's timers: float frame steps add up unevenly
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kSlotBits = 19;  // ids pack a slot and the low bits of its generation
constexpr std::uint32_t kMaxSlots = 1u << kSlotBits;
constexpr std::uint32_t kIdGenerationMask = 0xFFF;
constexpr std::uint32_t kChunkBits = 10;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
// Tweens that callbacks make during one pass and that run in it; beyond this a pass stops
// (something makes tweens that take no time, without end) and the rest wait for the next frame.
constexpr size_t kMaxNewPerPass = 1000000;

enum class Kind : std::uint8_t {
    Call,
    Value,
    LocalPosition,
    Position,
    Anchored,
    Scale,
    Euler,
    Alpha,
    Spline,
    Sequence
};
enum class State : std::uint8_t { Free, Waiting, Running, Finished, Dead };
enum : std::uint8_t {
    kHasFrom = 1,
    kPingPong = 2,
    kCaptured = 4,  // the start value has been taken
    kHasStart = 8,
    kHasUpdate = 16,
    kHasComplete = 32,
    kSpeedFixed = 64,  // the duration has been worked out from the speed
    kInSequence = 128,
};
constexpr std::uint8_t kLocalSpline = 8;  // in `axes`, for spline moves

struct TweenWorld;

// What the frame pass reads for every tween: one cache line.
struct Hot {
    double begin = 0;       // game time at which the first play begins (after the delay)
    float invDuration = 0;  // 1 / the length of one play; 0 when it takes no time
    float duration = 0;     // of one play; of a sequence, its whole timeline
    std::uint32_t generation = 1;
    Kind kind = Kind::Call;
    Ease ease = Ease::Linear;
    State state = State::Free;
    std::uint8_t flags = 0;
    std::int16_t loops = 1;  // plays in all; -1 endless
    std::uint8_t fast = 0;   // running with nothing to do but change its property (see Refresh)
    std::uint8_t axes = 7;
    std::uint8_t lane = 0;   // 1 while its world's fast lane holds a record of it
    std::uint8_t world = 0;  // which world runs it (Library::worldTable)
    Ref<Object> target;      // must be alive; empty for none
    glm::vec3 from{0}, to{0};
};
static_assert(sizeof(Hot) == 64, "the per-frame part of a tween is one cache line");

// The rest: first the links and settings that cancelling and sequences need (one cache line,
// left at its defaults whenever a slot is freed, so making a tween need not touch it), then
// what sequences and callbacks need.
struct alignas(64) Cold {
    std::uint32_t parent = kNone, firstChild = kNone, lastChild = kNone, prev = kNone, next = kNone;
    std::uint32_t indexSlot = kNone, indexPrev = kNone, indexNext = kNone;  // by owning object
    int userId = 0;
    std::uint32_t idPrev = kNone, idNext = kNone;
    std::uint32_t spline = kNone;
    float delay = 0;
    float speed = 0;
    float offset = 0;      // its start in the sequence that holds it
    float lastOffset = 0;  // sequences: where Join places the next one

    int loop = 0;  // sequences: the play under way
    InlineFn<void()> onStart, onUpdate, onComplete;
};
static_assert(offsetof(Cold, loop) == 64, "what every tween may need stays in the first line");

struct Chunk {
    Hot hot[kChunkSize];
    void* subject[kChunkSize];  // the Transform, RectTransform or Colored of the target
    InlineFn<void(float)> onValue[kChunkSize];
    Cold cold[kChunkSize];
};

struct Entry {
    std::uint32_t slot, generation;
};

// The commonest tween by far, a running value of one play with no target and nothing to call
// but its setter, is copied into a dense array of these once it runs, so that a frame reads
// only what it needs, one after the other. The tween's own record stays the truth: anything
// that changes a tween in the lane marks its world's lane stale, and the next pass checks
// every record against its tween.
struct LaneRecord {
    double begin;
    float invDuration, from, to;
    std::uint32_t slot;
    std::uint32_t epoch;  // TweenWorld::markEpoch when it was made after the last frame's end
    Ease ease;
    bool copied;  // `context` holds the callable's own bits, not where it lives
    void (*call)(void*, float);
    void* context;
};
static_assert(sizeof(LaneRecord) == 48);

struct TweenWorld {
    World* world = nullptr;
    std::uint8_t index = 0;     // in Library::worldTable
    std::vector<Entry> active;  // top-level tweens, in the order they were made
    // Where `active` stood at the end of the frame's systems: what comes before was made
    // before a scene load of this frame began, and belongs to the scene being left.
    size_t sceneMark = 0;
    std::uint32_t markEpoch = 1;  // counts frame ends, for the records of the lane
    std::vector<LaneRecord> lane;
    bool laneStale = false;  // a tween in the lane changed or ended since the last check
    // Leaving the lane for `active` at the end of this pass: made before the mark, and after.
    std::vector<Entry> returningOld, returningNew;
};

struct IndexHead {
    std::uint32_t generation = 0;  // of the object whose list this is
    std::uint32_t head = kNone;
};

struct Library {
    // Chunks never move, and neither does this table, so the pass can hold on to both while
    // callbacks make more tweens.
    Chunk* chunks[kMaxSlots / kChunkSize] = {};
    size_t chunkCount = 0;
    std::uint32_t made = 0;
    // Free slots, oldest first: a slot is reused as late as possible, so old ids stay stale.
    std::vector<std::uint32_t> ring;
    size_t ringHead = 0, ringSize = 0;
    std::vector<IndexHead> byObject;  // by Object::Slot() of the owning object
    std::unordered_map<int, std::uint32_t> byUserId;
    std::vector<std::unique_ptr<CatmullRomPath>> splines;
    std::vector<std::uint32_t> freeSplines;
    std::vector<TweenWorld*> worlds;
    TweenWorld* worldTable[256] = {};
    World* cachedWorld = nullptr;
    TweenWorld* cachedState = nullptr;
    // Callbacks run only inside a pass, and may cancel anything, the tween running them
    // included; what is cancelled during a pass is freed when the pass ends, so nothing the
    // pass or a callback is using goes away under it.
    int passDepth = 0;
    std::vector<std::uint32_t> graveyard;
    // While a callback runs: the moment it was due, which tweens it makes start from.
    TweenWorld* dispatchWorld = nullptr;
    double dispatchTime = 0;
    bool warnedRunaway = false;
};

Library& Lib() {
    static Library* library = new Library;  // never destroyed: worlds may outlive static teardown
    return *library;
}

inline Hot& H(std::uint32_t s) {
    return Lib().chunks[s >> kChunkBits]->hot[s & (kChunkSize - 1)];
}
inline Cold& C(std::uint32_t s) {
    return Lib().chunks[s >> kChunkBits]->cold[s & (kChunkSize - 1)];
}
inline void*& Subject(std::uint32_t s) {
    return Lib().chunks[s >> kChunkBits]->subject[s & (kChunkSize - 1)];
}
inline InlineFn<void(float)>& OnValue(std::uint32_t s) {
    return Lib().chunks[s >> kChunkBits]->onValue[s & (kChunkSize - 1)];
}

inline bool IsLive(State s) {
    return s == State::Waiting || s == State::Running;
}

// Works out whether the frame pass may take a short way with this tween, and how far it may
// go that way; called whenever what decides it changes. 1: a value of one play with no
// target, the commonest; 2: any other running tween that only changes its property.
constexpr std::uint8_t kFastValue = 1, kFastAny = 2;

// Called before anything the lane copies of a tween changes, or it ends.
inline void LaneChanged(const Hot& h) {
    if (!h.lane) return;
    if (TweenWorld* tw = Lib().worldTable[h.world]) tw->laneStale = true;
}

void Refresh(Hot& h) {
    LaneChanged(h);
    const bool plain = h.state == State::Running && h.kind != Kind::Call &&
                       h.kind != Kind::Sequence && !(h.flags & (kHasUpdate | kInSequence)) &&
                       h.invDuration > 0;
    const bool simplest = h.kind == Kind::Value && h.loops == 1 && h.target == Ref<Object>();
    h.fast = plain ? (simplest ? kFastValue : kFastAny) : 0;
}

// ---------------------------------------------------------------- slots

void GrowRing(size_t capacity) {
    Library& l = Lib();
    std::vector<std::uint32_t> ring(capacity);
    for (size_t i = 0; i < l.ringSize; ++i) ring[i] = l.ring[(l.ringHead + i) % l.ring.size()];
    l.ring = std::move(ring);
    l.ringHead = 0;
}

std::uint32_t AllocSlot() {
    Library& l = Lib();
    if (l.ringSize > 0) {
        const std::uint32_t s = l.ring[l.ringHead];
        if (++l.ringHead == l.ring.size()) l.ringHead = 0;
        --l.ringSize;
        return s;
    }
    if (l.made == kMaxSlots) return kNone;
    if ((l.made >> kChunkBits) == l.chunkCount) {
        l.chunks[l.chunkCount++] = new Chunk;  // kept for the life of the process, like the library
        GrowRing(l.chunkCount * kChunkSize);
    }
    return l.made++;
}

void FreeSlot(std::uint32_t s) {
    Library& l = Lib();
    VZ_ASSERT(l.ringSize < l.ring.size(), "more tween slots freed than were made");
    size_t at = l.ringHead + l.ringSize;
    if (at >= l.ring.size()) at -= l.ring.size();
    l.ring[at] = s;
    ++l.ringSize;
}

// ---------------------------------------------------------------- indexes

void DetachList(std::uint32_t head) {
    for (std::uint32_t n = head; n != kNone;) {
        Cold& c = C(n);
        n = c.indexNext;
        c.indexSlot = c.indexPrev = c.indexNext = kNone;
    }
}

void LinkOwner(std::uint32_t s, const GameObject& owner) {
    Library& l = Lib();
    const std::uint32_t slot = owner.Slot();
    if (l.byObject.size() <= slot)
        l.byObject.resize(std::max<size_t>(slot + 1, l.byObject.size() * 2));
    IndexHead& ih = l.byObject[slot];
    if (ih.generation != owner.Generation()) {
        // What is listed belongs to an object that has gone; those tweens stop on their own.
        DetachList(ih.head);
        ih.generation = owner.Generation();
        ih.head = kNone;
    }
    Cold& c = C(s);
    c.indexSlot = slot;
    c.indexPrev = kNone;
    c.indexNext = ih.head;
    if (ih.head != kNone) C(ih.head).indexPrev = s;
    ih.head = s;
}

void UnlinkOwner(std::uint32_t s) {
    Cold& c = C(s);
    if (c.indexSlot == kNone) return;
    if (c.indexPrev != kNone)
        C(c.indexPrev).indexNext = c.indexNext;
    else
        Lib().byObject[c.indexSlot].head = c.indexNext;
    if (c.indexNext != kNone) C(c.indexNext).indexPrev = c.indexPrev;
    c.indexSlot = c.indexPrev = c.indexNext = kNone;
}

void UnlinkUserId(std::uint32_t s) {
    Cold& c = C(s);
    if (c.userId == 0) return;
    Library& l = Lib();
    if (c.idNext != kNone) C(c.idNext).idPrev = c.idPrev;
    if (c.idPrev != kNone) {
        C(c.idPrev).idNext = c.idNext;
    } else if (c.idNext != kNone) {
        l.byUserId[c.userId] = c.idNext;
    } else {
        l.byUserId.erase(c.userId);
    }
    c.userId = 0;
    c.idPrev = c.idNext = kNone;
}

void UnlinkFromParent(std::uint32_t s) {
    Cold& c = C(s);
    if (c.parent == kNone) return;
    Cold& p = C(c.parent);
    if (c.prev != kNone)
        C(c.prev).next = c.next;
    else
        p.firstChild = c.next;
    if (c.next != kNone)
        C(c.next).prev = c.prev;
    else
        p.lastChild = c.prev;
    c.parent = c.prev = c.next = kNone;
    H(s).flags &= std::uint8_t(~kInSequence);
}

// ---------------------------------------------------------------- ending

void Release(std::uint32_t s);

// Cancels a tween and everything in it; it is freed at once, or at the end of the pass under
// way. True when it was waiting or running.
bool Retire(std::uint32_t s) {
    Hot& h = H(s);
    if (h.state == State::Dead || h.state == State::Free) return false;
    const bool wasLive = IsLive(h.state);
    LaneChanged(h);
    h.state = State::Dead;
    h.fast = 0;
    UnlinkOwner(s);
    UnlinkUserId(s);
    for (std::uint32_t ch = C(s).firstChild; ch != kNone;) {
        const std::uint32_t next = C(ch).next;
        Retire(ch);
        ch = next;
    }
    Library& l = Lib();
    if (l.passDepth == 0)
        Release(s);
    else
        l.graveyard.push_back(s);
    return wasLive;
}

void Release(std::uint32_t s) {
    Library& l = Lib();
    Hot& h = H(s);
    VZ_ASSERT(h.state != State::Free, "a tween slot is freed twice");
    Cold& c = C(s);
    while (c.firstChild != kNone) {
        const std::uint32_t ch = c.firstChild;
        if (H(ch).state != State::Dead)
            Retire(ch);  // outside a pass: frees it at once
        else
            Release(ch);
    }
    UnlinkFromParent(s);
    if (h.flags & kHasStart) c.onStart.Reset();
    if (h.flags & kHasUpdate) c.onUpdate.Reset();
    if (h.flags & kHasComplete) c.onComplete.Reset();
    if (h.kind == Kind::Value) OnValue(s).Reset();
    if (c.spline != kNone) {
        l.splines[c.spline].reset();
        l.freeSplines.push_back(c.spline);
        c.spline = kNone;
    }
    c.delay = c.speed = c.offset = c.lastOffset = 0;
    if (h.kind == Kind::Sequence) c.loop = 0;
    h.state = State::Free;
    h.target = {};
    h.fast = 0;
    h.lane = 0;
    Subject(s) = nullptr;
    do {
        ++h.generation;
    } while ((h.generation & kIdGenerationMask) == 0);
    FreeSlot(s);
}

// ---------------------------------------------------------------- making

double CreationTime(TweenWorld& tw) {
    const Library& l = Lib();
    return l.dispatchWorld == &tw ? l.dispatchTime : tw.world->logicalTime();
}

void ForgetWorld(TweenWorld* tw);
void Pass(TweenWorld& tw, double now);
void DropSceneTweens(TweenWorld& tw);

// Tears a world's tweens down with the world: its systems hold this, and the world drops them
// when it goes.
struct WorldGuard {
    explicit WorldGuard(TweenWorld* s) : state(s) {}
    WorldGuard(const WorldGuard&) = delete;
    WorldGuard& operator=(const WorldGuard&) = delete;
    ~WorldGuard() { ForgetWorld(state); }
    TweenWorld* state;
};

TweenWorld& StateFor(World& w) {
    Library& l = Lib();
    if (l.cachedWorld == &w) return *l.cachedState;
    TweenWorld* found = nullptr;
    for (TweenWorld* tw : l.worlds) {
        if (tw->world == &w) found = tw;
    }
    if (!found) {
        int index = 0;
        while (index < 256 && l.worldTable[index]) ++index;
        if (index == 256) {
            Log::Error("tweens cannot run in more than 256 worlds at once");
            index = 255;  // shares a slot: only the world a callback's tweens start in can be wrong
        }
        found = new TweenWorld;
        found->world = &w;
        found->index = std::uint8_t(index);
        found->active.reserve(256);
        l.graveyard.reserve(256);
        l.worlds.push_back(found);
        l.worldTable[index] = found;
        auto guard = std::make_shared<WorldGuard>(found);
        w.AddSystem(SystemPhase::Update,
                    [guard](World& world) { Pass(*guard->state, world.time().time); });
        w.AddSystem(SystemPhase::EndOfFrame, [guard](World&) {
            guard->state->sceneMark = guard->state->active.size();
            ++guard->state->markEpoch;
        });
        w.AddSceneLoadedHook([guard](const SceneInfo&) { DropSceneTweens(*guard->state); });
    }
    l.cachedWorld = &w;
    l.cachedState = found;
    return *found;
}

bool InLane(const TweenWorld& tw, std::uint32_t s) {
    const Hot& h = H(s);
    return h.lane && h.world == tw.index && h.state == State::Running;
}

void ForgetWorld(TweenWorld* tw) {
    Library& l = Lib();
    for (const LaneRecord& rec : tw->lane) {
        if (InLane(*tw, rec.slot)) Retire(rec.slot);
    }
    for (const Entry& e : tw->active) {
        if (H(e.slot).generation == e.generation && !(H(e.slot).flags & kInSequence))
            Retire(e.slot);
    }
    std::erase(l.worlds, tw);
    if (l.worldTable[tw->index] == tw) l.worldTable[tw->index] = nullptr;
    if (l.cachedState == tw) {
        l.cachedWorld = nullptr;
        l.cachedState = nullptr;
    }
    if (l.dispatchWorld == tw) l.dispatchWorld = nullptr;
    delete tw;
}

struct Owner {
    World* world = nullptr;
    GameObject* object = nullptr;  // indexed under this for KillTarget
};

Owner OwnerOf(Object* target) {
    if (!target) return {World::Current(), nullptr};
    if (auto* g = dynamic_cast<GameObject*>(target)) return {&g->world(), g};
    if (auto* c = dynamic_cast<Component*>(target)) return {&c->world(), &c->gameObject()};
    return {World::Current(), nullptr};
}

std::uint32_t NewTween(World* world, Kind kind, Object* target, GameObject* owner, void* subject,
                       bool topLevel = true) {
    if (!world) {
        Log::Error("tween made with no world to run in");
        return kNone;
    }
    TweenWorld& tw = StateFor(*world);
    const std::uint32_t s = AllocSlot();
    if (s == kNone) {
        Log::Error(Cat("tween not made: ", kMaxSlots, " tweens are running already"));
        return kNone;
    }
    Hot& h = H(s);
    h.begin = CreationTime(tw);
    h.invDuration = 0;
    h.duration = 0;
    h.loops = 1;
    h.kind = kind;
    h.ease = Ease::Linear;
    h.state = State::Waiting;
    h.flags = 0;
    h.axes = 7;
    h.world = tw.index;
    h.fast = 0;
    h.lane = 0;
    h.target = target;
    Subject(s) = subject;
    h.from = h.to = glm::vec3(0);
    if (topLevel) tw.active.push_back({s, h.generation});
    if (owner) LinkOwner(s, *owner);
    return s;
}

void SetDuration(std::uint32_t s, float seconds) {
    seconds = std::max(0.0f, seconds);
    H(s).duration = seconds;
    H(s).invDuration = seconds > 0 ? 1.0f / seconds : 0.0f;
    Refresh(H(s));
}

Tween HandleOf(std::uint32_t s) {
    if (s == kNone) return {};
    return TweenAccess::Make(s, H(s).generation);
}

// The slot of a handle's tween while it exists (waiting, running, or finished inside a
// sequence that still runs), else kNone.
std::uint32_t SlotOf(const Tween& t) {
    const std::uint32_t s = TweenAccess::Slot(t);
    const std::uint32_t g = TweenAccess::Generation(t);
    if (g == 0 || s >= Lib().made) return kNone;
    const Hot& h = H(s);
    if (h.generation != g || h.state == State::Free || h.state == State::Dead) return kNone;
    return s;
}

std::string NameOf(const Transform& t) {
    return t.gameObject().name();
}

Tween MakeTransformTween(Transform& t, Kind kind, glm::vec3 to, float time, std::uint8_t axes,
                         void* subject) {
    GameObject& g = t.gameObject();
    const std::uint32_t s = NewTween(&g.world(), kind, &g, &g, subject);
    if (s == kNone) return {};
    H(s).to = to;
    H(s).axes = axes;
    SetDuration(s, time);
    return HandleOf(s);
}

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

float Distance(std::uint32_t s, glm::vec3 from) {
    const Hot& h = H(s);
    switch (h.kind) {
        case Kind::Value:
        case Kind::Alpha:
            return std::abs(h.to.x - from.x);
        case Kind::Spline:
            return Lib().splines[C(s).spline]->length();
        default: {
            const glm::vec3 d = h.to - from;
            const float x = h.axes & 1 ? d.x : 0.0f, y = h.axes & 2 ? d.y : 0.0f,
                        z = h.axes & 4 ? d.z : 0.0f;
            return std::sqrt(x * x + y * y + z * z);
        }
    }
}

void DurationFromSpeed(std::uint32_t s, glm::vec3 from) {
    Hot& h = H(s);
    const Cold& c = C(s);
    if (c.speed <= 0 || (h.flags & kSpeedFixed)) return;
    SetDuration(s, Distance(s, from) / c.speed);
    h.flags |= kSpeedFixed;
}

inline bool TargetAlive(const Hot& h) {
    if (h.target == Ref<Object>()) return true;
    const Object* o = h.target.Get();
    return o && !o->IsDestroying();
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
            const glm::vec3 at = Lib().splines[C(s).spline]->PointAt(p);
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
    Library& l = Lib();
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

void FlushGraveyard() {
    Library& l = Lib();
    // Freeing a sequence frees its steps too; those found later here are free already.
    for (size_t i = 0; i < l.graveyard.size(); ++i) {
        if (H(l.graveyard[i]).state == State::Dead) Release(l.graveyard[i]);
    }
    l.graveyard.clear();
}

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
        std::memcpy(&rec.context, fn.Context(), sizeof(void*));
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

// The values of a block of records that share one ease: the ease is known inside the loop.
template <Ease E>
void BlockValues(const LaneRecord* __restrict block, size_t n, double now, float* __restrict values,
                 bool* __restrict mid) {
    for (size_t j = 0; j < n; ++j) {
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
            for (; j < n; ++j) {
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

void Pass(TweenWorld& tw, double now) {
    Library& l = Lib();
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

void DropSceneTweens(TweenWorld& tw) {
    const size_t mark = std::min(tw.sceneMark, tw.active.size());
    for (size_t i = 0; i < mark; ++i) {
        const Entry e = tw.active[i];
        const Hot& h = H(e.slot);
        if (h.generation != e.generation || !IsLive(h.state) || (h.flags & kInSequence)) continue;
        if (h.target == Ref<Object>()) Retire(e.slot);
    }
    for (const LaneRecord& rec : tw.lane) {  // the lane holds only tweens without a target
        if (rec.epoch != tw.markEpoch && InLane(tw, rec.slot)) Retire(rec.slot);
    }
}

// Adds `ch` to sequence `s`, starting `at` seconds into it.
void AddStep(std::uint32_t s, std::uint32_t ch, float at) {
    Hot& hc = H(ch);
    Cold& cc = C(ch);
    Cold& c = C(s);
    if (hc.loops < 0) {
        Log::Warning("an endless tween in a sequence plays once");
        hc.loops = 1;
    }
    if (cc.speed > 0 && !(hc.flags & kSpeedFixed)) {
        DurationFromSpeed(ch, (hc.flags & kHasFrom) ? hc.from : CurrentValue(ch));
    }
    const float span = cc.delay + hc.duration * float(std::max<int>(1, hc.loops));
    cc.offset = std::max(0.0f, at);
    cc.parent = s;
    hc.flags |= kInSequence;
    hc.fast = 0;
    // Keep the steps in order of their start; equal starts keep the order they were added in.
    std::uint32_t after = c.lastChild;
    while (after != kNone && C(after).offset > cc.offset) after = C(after).prev;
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
    H(s).duration = std::max(H(s).duration, cc.offset + span);
    c.lastOffset = cc.offset;
}

// The sequence of a handle, or kNone with a log line naming what was asked.
std::uint32_t SequenceOf(const Tween& t, const char* what) {
    const std::uint32_t s = SlotOf(t);
    if (s == kNone) return kNone;
    if (H(s).kind != Kind::Sequence) {
        Log::Error(Cat("Tween::", what, " on a tween that is not a sequence"));
        return kNone;
    }
    return s;
}

// Checks a step before it goes into sequence `s`.
std::uint32_t StepFor(std::uint32_t s, const Tween& step, const char* what) {
    const std::uint32_t ch = SlotOf(step);
    if (ch == kNone) {
        if (step != Tween()) Log::Warning(Cat("Tween::", what, ": the tween has ended already"));
        return kNone;
    }
    const Hot& hc = H(ch);
    if (ch == s || (hc.flags & kInSequence) || hc.state != State::Waiting ||
        hc.world != H(s).world) {
        Log::Error(Cat("Tween::", what,
                       ": the tween is already in a sequence, started, or of another world"));
        return kNone;
    }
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

Tween Tween::Spline(Transform& t, std::vector<glm::vec3> points, float time, Space space) {
    if (points.size() < 4) {
        Log::Error(Cat("spline move of \"", NameOf(t),
                       "\": a path needs four points or more, it has ", points.size()));
        return {};
    }
    Tween handle = MakeTransformTween(t, Kind::Spline, glm::vec3(0), time,
                                      space == Space::Local ? kLocalSpline : 0, &t);
    const std::uint32_t s = SlotOf(handle);
    if (s == kNone) return {};
    Library& l = Lib();
    std::uint32_t index;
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
    return HandleOf(s);
}

Tween Tween::Alpha(GameObject& object, float to, float time) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<Colored*>(c.get()) && !c->IsDestroying()) return Alpha(*c, to, time);
    }
    Log::Error(Cat("alpha tween on \"", object.name(), "\": it has nothing with a colour"));
    return {};
}

Tween Tween::Sequence(Object* target) {
    const Owner owner = OwnerOf(target);
    return HandleOf(NewTween(owner.world, Kind::Sequence, target, owner.object, nullptr));
}

namespace tween_detail {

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
    return HandleOf(s);
}

Tween MakeCall(Object* target, float delay, InlineFn<void()>*& fn) {
    const Owner owner = OwnerOf(target);
    const std::uint32_t s = NewTween(owner.world, Kind::Call, target, owner.object, nullptr);
    if (s == kNone) return {};
    Cold& c = C(s);
    c.delay = std::max(0.0f, delay);
    H(s).begin += c.delay;
    H(s).flags |= kHasComplete;
    fn = &c.onComplete;
    return HandleOf(s);
}

InlineFn<void()>* CallbackSlot(Tween t, Callback which) {
    const std::uint32_t s = SlotOf(t);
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

InlineFn<void()>* AddSequenceCall(Tween sequence, float atSeconds) {
    const std::uint32_t s = SequenceOf(sequence, "AppendCallback");
    if (s == kNone) return nullptr;
    const std::uint32_t ch =
        NewTween(Lib().worldTable[H(s).world]->world, Kind::Call, nullptr, nullptr, nullptr, false);
    if (ch == kNone) return nullptr;
    H(ch).flags |= kHasComplete;
    AddStep(s, ch, atSeconds < 0 ? H(s).duration : atSeconds);
    return &C(ch).onComplete;
}

}  // namespace tween_detail

// ---------------------------------------------------------------- options

Tween& Tween::SetEase(Ease ease) {
    if (const std::uint32_t s = SlotOf(*this); s != kNone) {
        LaneChanged(H(s));
        H(s).ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    const std::uint32_t s = SlotOf(*this);
    if (s == kNone) return *this;
    Cold& c = C(s);
    const float delay = std::max(0.0f, seconds);
    if (H(s).state == State::Waiting && !(H(s).flags & kInSequence))
        H(s).begin += double(delay) - double(c.delay);
    c.delay = delay;
    return *this;
}

Tween& Tween::SetLoops(int plays, LoopType type) {
    const std::uint32_t s = SlotOf(*this);
    if (s == kNone) return *this;
    Hot& h = H(s);
    h.loops = std::int16_t(plays < 0 ? -1 : std::clamp(plays, 1, 32767));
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
    const std::uint32_t s = SlotOf(*this);
    if (s == kNone) return *this;
    if (!(unitsPerSecond > 0)) {
        Log::Error(Cat("tween speed must be above 0, not ", unitsPerSecond));
        return *this;
    }
    Hot& h = H(s);
    C(s).speed = unitsPerSecond;
    h.flags &= std::uint8_t(~kSpeedFixed);
    // Where the whole way is known already, the duration is known now.
    if (h.kind == Kind::Spline || h.kind == Kind::Value) DurationFromSpeed(s, h.from);
    return *this;
}

Tween& Tween::From(float value) {
    const std::uint32_t s = SlotOf(*this);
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

Tween& Tween::From(glm::vec2 value) {
    return From(glm::vec3(value, 0));
}

Tween& Tween::From(glm::vec3 value) {
    const std::uint32_t s = SlotOf(*this);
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

Tween& Tween::SetId(int id) {
    const std::uint32_t s = SlotOf(*this);
    if (s == kNone) return *this;
    if (id < 1 || id > kMaxUserId) {
        Log::Error(Cat("tween id ", id, " is outside 1 to ", kMaxUserId));
        return *this;
    }
    UnlinkUserId(s);
    Library& l = Lib();
    Cold& c = C(s);
    c.userId = id;
    auto [it, added] = l.byUserId.try_emplace(id, s);
    if (!added) {
        c.idNext = it->second;
        C(it->second).idPrev = s;
        it->second = s;
    }
    return *this;
}

Tween& Tween::OnCompleteCall(GameObject& receiver, std::string operation, vz::Value argument) {
    Object* const passed = argument.AsObject();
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
    const std::uint32_t s = SequenceOf(*this, "Append");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Append"); ch != kNone)
        AddStep(s, ch, H(s).duration);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (const std::uint32_t s = SequenceOf(*this, "AppendInterval"); s != kNone)
        H(s).duration += std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::Join(Tween step) {
    const std::uint32_t s = SequenceOf(*this, "Join");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Join"); ch != kNone)
        AddStep(s, ch, C(s).lastOffset);
    return *this;
}

Tween& Tween::Insert(float atSeconds, Tween step) {
    const std::uint32_t s = SequenceOf(*this, "Insert");
    if (s == kNone) return *this;
    if (const std::uint32_t ch = StepFor(s, step, "Insert"); ch != kNone) AddStep(s, ch, atSeconds);
    return *this;
}

// ---------------------------------------------------------------- state and cancelling

bool Tween::IsActive() const {
    const std::uint32_t s = SlotOf(*this);
    return s != kNone && IsLive(H(s).state);
}

int Tween::id() const {
    const std::uint32_t s = SlotOf(*this);
    if (s == kNone) return 0;
    if (C(s).userId != 0) return C(s).userId;
    return int(((H(s).generation & kIdGenerationMask) << kSlotBits) | s);
}

float Tween::duration() const {
    const std::uint32_t s = SlotOf(*this);
    return s == kNone ? 0.0f : H(s).duration;
}

void Tween::Kill() {
    if (const std::uint32_t s = SlotOf(*this); s != kNone) Retire(s);
}

int Tween::Kill(int id) {
    if (id <= 0) return 0;
    Library& l = Lib();
    if (id > kMaxUserId) {
        const std::uint32_t s = std::uint32_t(id) & (kMaxSlots - 1);
        const std::uint32_t g = std::uint32_t(id) >> kSlotBits;
        if (s >= l.made) return 0;
        const Hot& h = H(s);
        if (h.state == State::Free || h.state == State::Dead ||
            (h.generation & kIdGenerationMask) != g || C(s).userId != 0)
            return 0;
        return Retire(s) ? 1 : 0;
    }
    int count = 0;
    for (auto it = l.byUserId.find(id); it != l.byUserId.end(); it = l.byUserId.find(id)) {
        if (Retire(it->second)) ++count;
    }
    return count;
}

int Tween::KillTarget(GameObject& object) {
    Library& l = Lib();
    const std::uint32_t slot = object.Slot();
    if (slot >= l.byObject.size() || l.byObject[slot].generation != object.Generation()) return 0;
    int count = 0;
    while (l.byObject[slot].head != kNone) {
        if (Retire(l.byObject[slot].head)) ++count;
    }
    return count;
}

int Tween::KillTarget(Transform& transform) {
    return KillTarget(transform.gameObject());
}

int Tween::KillTarget(Component& component) {
    Library& l = Lib();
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
         Lib().worlds) {  // cancelling runs no callback: the lists stay as they are
        for (const LaneRecord& rec : tw->lane) {
            if (InLane(*tw, rec.slot) && Retire(rec.slot)) ++count;
        }
        for (const Entry& e : tw->active) {
            const Hot& h = H(e.slot);
            if (h.generation == e.generation && !(h.flags & kInSequence) && Retire(e.slot)) ++count;
        }
    }
    return count;
}

bool Tween::IsTweening(GameObject& object) {
    const Library& l = Lib();
    const std::uint32_t slot = object.Slot();
    if (slot >= l.byObject.size() || l.byObject[slot].generation != object.Generation())
        return false;
    for (std::uint32_t n = l.byObject[slot].head; n != kNone; n = C(n).indexNext) {
        if (IsLive(H(n).state)) return true;
    }
    return false;
}

int Tween::ActiveCount() {
    int count = 0;
    for (const TweenWorld* tw : Lib().worlds) {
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
