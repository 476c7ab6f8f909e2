// The tween store, for the tween library's own files (game code includes Tween.h only): tweens
// live in a pool of fixed chunks, so a tween, and the callback it is running, stay where they are
// while callbacks make and cancel others; a handle names a slot and its generation. Beside the
// pool: the indexes by owning object and by id, and one record a world (its top-level tweens,
// the mark a scene load drops them by, and its lane). Making a tween is inline here, so that
// the factories compile it in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace vz::tween_detail {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kSlotBits = 19;  // ids pack a slot and the low bits of its generation
constexpr std::uint32_t kMaxSlots = 1u << kSlotBits;
constexpr std::uint32_t kIdGenerationMask = 0xFFF;
constexpr std::uint32_t kChunkBits = 10;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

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
    std::uint8_t world = 0;  // which world runs it (Store::worldTable)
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
static_assert(sizeof(LaneRecord) == 32 + 2 * sizeof(void*));  // 48 bytes on 64-bit

struct TweenWorld {
    World* world = nullptr;
    std::uint8_t index = 0;     // in Store::worldTable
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

struct Store {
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

    // Handles are made and read here only.
    static Tween HandleOf(std::uint32_t s);
    // The slot of a handle's tween while it exists (waiting, running, or finished inside a
    // sequence that still runs), else kNone.
    static std::uint32_t SlotOf(const Tween& t);
};

inline Store& TheStore() {
    static Store* store = new Store;  // never destroyed: worlds may outlive static teardown
    return *store;
}

inline Hot& H(std::uint32_t s) {
    return TheStore().chunks[s >> kChunkBits]->hot[s & (kChunkSize - 1)];
}
inline Cold& C(std::uint32_t s) {
    return TheStore().chunks[s >> kChunkBits]->cold[s & (kChunkSize - 1)];
}
inline void*& Subject(std::uint32_t s) {
    return TheStore().chunks[s >> kChunkBits]->subject[s & (kChunkSize - 1)];
}
inline InlineFn<void(float)>& OnValue(std::uint32_t s) {
    return TheStore().chunks[s >> kChunkBits]->onValue[s & (kChunkSize - 1)];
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
    if (TweenWorld* tw = TheStore().worldTable[h.world]) tw->laneStale = true;
}

inline void Refresh(Hot& h) {
    LaneChanged(h);
    const bool plain = h.state == State::Running && h.kind != Kind::Call &&
                       h.kind != Kind::Sequence && !(h.flags & (kHasUpdate | kInSequence)) &&
                       h.invDuration > 0;
    const bool simplest = h.kind == Kind::Value && h.loops == 1 && h.target == Ref<Object>();
    h.fast = plain ? (simplest ? kFastValue : kFastAny) : 0;
}

// ---------------------------------------------------------------- slots

void GrowRing(size_t capacity);

inline std::uint32_t AllocSlot() {
    Store& l = TheStore();
    if (l.ringSize > 0) {
        const std::uint32_t s = l.ring[l.ringHead];
        if (++l.ringHead == l.ring.size()) l.ringHead = 0;
        --l.ringSize;
        return s;
    }
    if (l.made == kMaxSlots) return kNone;
    if ((l.made >> kChunkBits) == l.chunkCount) {
        l.chunks[l.chunkCount++] = new Chunk;  // kept for the life of the process, like the store
        GrowRing(l.chunkCount * kChunkSize);
    }
    return l.made++;
}

inline void FreeSlot(std::uint32_t s) {
    Store& l = TheStore();
    VZ_ASSERT(l.ringSize < l.ring.size(), "more tween slots freed than were made");
    size_t at = l.ringHead + l.ringSize;
    if (at >= l.ring.size()) at -= l.ring.size();
    l.ring[at] = s;
    ++l.ringSize;
}

// ---------------------------------------------------------------- indexes

// Lists the tween under the object it belongs to, for KillTarget and IsTweening.
void LinkOwner(std::uint32_t s, const GameObject& owner);
// Lists the tween under a caller-chosen id (from 1 to Tween::kMaxUserId), in place of its own.
void LinkUserId(std::uint32_t s, int id);

// ---------------------------------------------------------------- ending

// Cancels a tween and everything in it; it is freed at once, or at the end of the pass under
// way. True when it was waiting or running.
bool Retire(std::uint32_t s);
// Frees a tween's slot, and its steps'.
void Release(std::uint32_t s);
// Frees what was cancelled during a pass, once the outermost pass ends.
void FlushGraveyard();

// ---------------------------------------------------------------- worlds

// The record of a world that is not the one asked for last. It is made the first time a tween
// is made in that world, and hooks the world's Update systems (the frame's pass), its end of
// frame (the scene mark) and its scene loads; it goes with the world.
TweenWorld& LookUpWorld(World& w);

inline TweenWorld& StateFor(World& w) {
    const Store& l = TheStore();
    if (l.cachedWorld == &w) return *l.cachedState;
    return LookUpWorld(w);
}

inline double CreationTime(TweenWorld& tw) {
    const Store& l = TheStore();
    return l.dispatchWorld == &tw ? l.dispatchTime : tw.world->logicalTime();
}

inline bool InLane(const TweenWorld& tw, std::uint32_t s) {
    const Hot& h = H(s);
    return h.lane && h.world == tw.index && h.state == State::Running;
}

// Cancels the tweens of the scene being left: those without a target made before the mark.
void DropSceneTweens(TweenWorld& tw);

// ---------------------------------------------------------------- making

inline std::uint32_t NewTween(World* world, Kind kind, Object* target, GameObject* owner,
                              void* subject, bool topLevel = true) {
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

inline void SetDuration(std::uint32_t s, float seconds) {
    seconds = std::max(0.0f, seconds);
    H(s).duration = seconds;
    H(s).invDuration = seconds > 0 ? 1.0f / seconds : 0.0f;
    Refresh(H(s));
}

inline Tween Store::HandleOf(std::uint32_t s) {
    if (s == kNone) return {};
    return Tween(s, H(s).generation);
}

inline std::uint32_t Store::SlotOf(const Tween& t) {
    const std::uint32_t s = t.slot_;
    const std::uint32_t g = t.generation_;
    if (g == 0 || s >= TheStore().made) return kNone;
    const Hot& h = H(s);
    if (h.generation != g || h.state == State::Free || h.state == State::Dead) return kNone;
    return s;
}

}  // namespace vz::tween_detail
