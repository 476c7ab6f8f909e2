// The tween store: slots and their reuse, the indexes by owning object and by id, cancelling
// and freeing, and the record of each world that runs tweens.
#include "engine/tween/internal/TweenStore.h"

#include "engine/core/GameObject.h"
#include "engine/tween/internal/TweenStep.h"

namespace vz::tween_detail {
namespace {

// Keeps the tween pool consistent while tweens are indexed, cancelled and freed. Ending takes two
// steps: Retire marks a tween Dead and takes it off the owner and id lists, then Release resets
// its fields, moves its generation on and returns the slot to the ring. While passDepth is above
// zero Retire only queues the slot in the graveyard, and FlushGraveyard releases it later.
// LookUpWorld makes a world's record and hooks it into the world, and a guard shared by those
// hooks retires the world's tweens through ForgetWorld.
void DetachList(std::uint32_t head) {
    for (std::uint32_t n = head; n != kNone;) {
        Cold& c = C(n);
        n = c.indexNext;
        c.indexSlot = c.indexPrev = c.indexNext = kNone;
    }
}

void UnlinkOwner(std::uint32_t s) {
    Cold& c = C(s);
    // indexSlot doubles as the mark of being listed, so a second call, or one after DetachList,
    // changes nothing.
    if (c.indexSlot == kNone) return;
    if (c.indexPrev != kNone)
        C(c.indexPrev).indexNext = c.indexNext;
    else
        TheStore().byObject[c.indexSlot].head = c.indexNext;
    if (c.indexNext != kNone) C(c.indexNext).indexPrev = c.indexPrev;
    c.indexSlot = c.indexPrev = c.indexNext = kNone;
}

void UnlinkUserId(std::uint32_t s) {
    Cold& c = C(s);
    if (c.userId == 0) return;
    Store& l = TheStore();
    if (c.idNext != kNone) C(c.idNext).idPrev = c.idPrev;
    // The map holds only the head of each id's list. With 7 then 4 listed under id 3, unlinking 7
    // points the entry at 4, and unlinking 4 after that erases it.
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

void ForgetWorld(TweenWorld* tw) {
    Store& l = TheStore();
    for (const LaneRecord& rec : tw->lane) {
        if (InLane(*tw, rec.slot)) Retire(rec.slot);
    }
    // Entries can be stale, hence the generation check. Steps are passed over because retiring
    // their sequence takes them along.
    for (const Entry& e : tw->active) {
        if (H(e.slot).generation == e.generation && !(H(e.slot).flags & kInSequence))
            Retire(e.slot);
    }
    std::erase(l.worlds, tw);
    // This comes after the retiring, which finds the world through this table in LaneChanged. The
    // comparison matters for index 255, which a later world may have taken over.
    if (l.worldTable[tw->index] == tw) l.worldTable[tw->index] = nullptr;
    // A cache left behind would hand the deleted record to StateFor if a new World came to lie at
    // the same address.
    if (l.cachedState == tw) {
        l.cachedWorld = nullptr;
        l.cachedState = nullptr;
    }
    if (l.dispatchWorld == tw) l.dispatchWorld = nullptr;
    delete tw;
}

// Tears a world's tweens down with the world: its systems hold this, and the world drops them
// when it goes.
struct WorldGuard {
    // Not copyable, because each destruction deletes the state.
    explicit WorldGuard(TweenWorld* s) : state(s) {}
    WorldGuard(const WorldGuard&) = delete;
    WorldGuard& operator=(const WorldGuard&) = delete;
    ~WorldGuard() { ForgetWorld(state); }
    TweenWorld* state;
};

}  // namespace

// ---------------------------------------------------------------- slots

void GrowRing(size_t capacity) {
    Store& l = TheStore();
    std::vector<std::uint32_t> ring(capacity);
    // Unrolls the ring so that the oldest slot lands at 0: with size 4, head 3 and two entries,
    // indexes 3 and 0 become 0 and 1. An empty ring skips the loop, and so the modulo by zero.
    for (size_t i = 0; i < l.ringSize; ++i) ring[i] = l.ring[(l.ringHead + i) % l.ring.size()];
    l.ring = std::move(ring);
    l.ringHead = 0;
}

// ---------------------------------------------------------------- indexes

void LinkOwner(std::uint32_t s, const GameObject& owner) {
    Store& l = TheStore();
    const std::uint32_t slot = owner.Slot();
    if (l.byObject.size() <= slot)
        l.byObject.resize(std::max<size_t>(slot + 1, l.byObject.size() * 2));
    IndexHead& ih = l.byObject[slot];
    // A slot reused by a new object shows here as another generation. The old list is detached
    // first, so that a later UnlinkOwner on one of its tweens cannot alter the new object's list.
    if (ih.generation != owner.Generation()) {
        // What is listed belongs to an object that has gone; those tweens stop on their own.
        DetachList(ih.head);
        ih.generation = owner.Generation();
        ih.head = kNone;
    }
    Cold& c = C(s);
    // The links are overwritten without unlinking, so the tween must not be in an owner list
    // already.
    c.indexSlot = slot;
    c.indexPrev = kNone;
    c.indexNext = ih.head;
    if (ih.head != kNone) C(ih.head).indexPrev = s;
    ih.head = s;
}

void LinkUserId(std::uint32_t s, int id) {
    UnlinkUserId(s);
    Store& l = TheStore();
    Cold& c = C(s);
    c.userId = id;
    // One lookup both finds and inserts. A new id needs no links, since UnlinkUserId left them at
    // kNone; otherwise the tween becomes the head in front of the old one.
    auto [it, added] = l.byUserId.try_emplace(id, s);
    if (!added) {
        c.idNext = it->second;
        C(it->second).idPrev = s;
        it->second = s;
    }
}

// ---------------------------------------------------------------- ending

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
        // Read before the child is retired: outside a pass that frees the child and resets its
        // links.
        const std::uint32_t next = C(ch).next;
        Retire(ch);
        ch = next;
    }
    Store& l = TheStore();
    if (l.passDepth == 0)
        Release(s);
    else
        l.graveyard.push_back(s);
    return wasLive;
}

void Release(std::uint32_t s) {
    Store& l = TheStore();
    Hot& h = H(s);
    VZ_ASSERT(h.state != State::Free, "a tween slot is freed twice");
    Cold& c = C(s);
    // Freeing a child unlinks it, which moves firstChild on and ends the loop. A live child can be
    // freed here only while passDepth is 0; during a pass Retire would just queue it.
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
    // NewTween does not reset these, so they must go back to their defaults here.
    c.delay = c.speed = c.offset = c.lastOffset = 0;
    if (h.kind == Kind::Sequence) c.loop = 0;
    h.state = State::Free;
    h.target = {};
    h.fast = 0;
    h.lane = 0;
    Subject(s) = nullptr;
    // Makes old handles stale. Generations whose low 12 bits are zero are skipped, so 4095 is
    // followed by 4097, and 0, which SlotOf takes for no tween, never comes up.
    do {
        ++h.generation;
    } while ((h.generation & kIdGenerationMask) == 0);
    FreeSlot(s);
}

void FlushGraveyard() {
    Store& l = TheStore();
    // Freeing a sequence frees its steps too; those found later here are free already.
    for (size_t i = 0; i < l.graveyard.size(); ++i) {
        // Releasing a slot a second time would put it in the ring twice, and two tweens could then
        // share it.
        if (H(l.graveyard[i]).state == State::Dead) Release(l.graveyard[i]);
    }
    l.graveyard.clear();
}

// ---------------------------------------------------------------- worlds

TweenWorld& LookUpWorld(World& w) {
    Store& l = TheStore();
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
        // The three hooks share this guard, so the record lives until the last of them is dropped.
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

void DropSceneTweens(TweenWorld& tw) {
    const size_t mark = std::min(tw.sceneMark, tw.active.size());
    for (size_t i = 0; i < mark; ++i) {
        const Entry e = tw.active[i];
        const Hot& h = H(e.slot);
        // Passes over reused slots, tweens that have ended and steps, which go with their
        // sequence.
        if (h.generation != e.generation || !IsLive(h.state) || (h.flags & kInSequence)) continue;
        if (h.target == Ref<Object>()) Retire(e.slot);
    }
    for (const LaneRecord& rec : tw.lane) {  // the lane holds only tweens without a target
        if (rec.epoch != tw.markEpoch && InLane(tw, rec.slot)) Retire(rec.slot);
    }
}

}  // namespace vz::tween_detail
