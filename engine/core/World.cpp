// The world: frame order, objects, timers, routines, destruction and scene loading.
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <queue>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeRegistry.h"

namespace vz {
namespace {
// The constructor and Step both set this, so with several worlds the current one is whichever was
// constructed or stepped last. The destructor clears it only if it still points at the dying
// world.
World* gCurrent = nullptr;
// Due times within this of the frame's time count as reached (float steps add up unevenly).
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// ---------------------------------------------------------------- timers

struct World::Timer {
    enum class Kind { Invoke, Resume, Destroy };
    double due;
    // Push fills this in. It orders timers with the same due time by when they were scheduled, and
    // it lets RunTimers recognise timers pushed while its pass is running.
    std::uint64_t seq;
    Kind kind;
    Ref<Component> target;              // Invoke
    const OperationInfo* op = nullptr;  // Invoke
    double repeat = -1;                 // Invoke: < 0 runs once
    // A plain pointer with no liveness check, which is why DestroyTask cancels the matching Resume
    // timers before it frees a task.
    RoutineTask* task = nullptr;        // Resume
    Ref<Object> object;                 // Destroy
    // Cancelled timers stay in the heap until they come due, because taking one out of the middle
    // would break the heap order. RunTimers drops them when it pops them.
    bool cancelled = false;
};

struct World::TimerQueue {
    struct Later {
        // The standard heap functions keep the greatest element in front, so "greater" has to mean
        // "due later" for the soonest timer to come first. Given (due 2.0, seq 5), (2.0, 3) and
        // (1.5, 9), the pops come in the order seq 9, 3, 5.
        bool operator()(const Timer& a, const Timer& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    std::vector<Timer> heap;
    std::uint64_t nextSeq = 1;
    // The Invoke timer whose operation is being called. It has already left the heap, so
    // CancelInvokes needs this pointer to stop an operation that cancels its own repeat.
    Timer* dispatching = nullptr;

    // Room for a busy scene's timers from the start, so scheduling one mid-scene does not grow
    // the heap.
    TimerQueue() { heap.reserve(64); }

    // Each push hands out a new seq, also for a repeating timer going back in, so it lines up
    // behind timers already waiting for the same moment.
    void Push(Timer t) {
        t.seq = nextSeq++;
        heap.push_back(std::move(t));
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
    Timer Pop() {
        // The heap must not be empty here. pop_heap only moves the soonest timer to the back of
        // the vector; the lines below take it out.
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Timer t = std::move(heap.back());
        heap.pop_back();
        return t;
    }
};

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      settings_(std::make_unique<Settings>(options_.settingsDir)),
      resources_(options_.contentDir.empty() ? std::string(VZ_CONTENT_DIR) : options_.contentDir,
                 this),
      timers_(std::make_unique<TimerQueue>()) {
    gCurrent = this;
    SetLogClock(0);
    if (options_.loadBuildList) {
        std::vector<std::string> names;
        for (const auto& entry :
             SceneFile::ReadBuild(resources_.contentDir(), options_.developerScenes)) {
            names.push_back(entry.name);
            // Only names that differ from their file are recorded, since SceneFileOf falls back to
            // the scene name itself.
            if (entry.file != entry.name) SetSceneFile(entry.name, entry.file);
        }
        SetBuildList(std::move(names));
    }
}

World::~World() {
    // Tear down without callbacks into a half-gone world: routines first, then objects.
    for (auto& task : routines_) {
        // The coroutine frames are destroyed directly and not through DestroyTask, which erases
        // from routines_ and would upset this loop.
        if (task->root) task->root.destroy();
    }
    routines_.clear();
    std::vector<GameObject*> all;
    all.reserve(roots_.size());
    for (Transform* r : roots_) all.push_back(&r->gameObject());
    for (GameObject* g : all) {
        if (ObjectTable::Lookup(g->Slot(), g->Generation())) {
            g->MarkDestroying();
            DestroyNow(*g);
        }
    }
    objects_.clear();
    // Objects going away still reach the world's state (canvases leave the UI, bodies the
    // physics); the state in turn relies on the systems, settings and resources, gone below.
    context_.Clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() {
    return gCurrent;
}

// ---------------------------------------------------------------- frame

void World::Step(float seconds) {
    gCurrent = this;
    time_.unscaledDeltaTime = seconds;
    // Timers and Seconds waits follow the scaled clock, RealSeconds waits the unscaled one. A step
    // of 0.02 at timeScale 0.5 moves time by 0.01 and unscaledTime by 0.02.
    time_.deltaTime = seconds * time_.timeScale;
    time_.unscaledTime += seconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // The moment from which new delays are counted. It equals the frame's time except during
    // RunTimers, which sets it to the due time of the timer being run.
    logicalTime_ = time_.time;
    SetLogClock(time_.time);

    RunSystems(SystemPhase::Input);
    // Runs ahead of the update loop so that components queued since the last frame get Start
    // before their first Update.
    RunStarts();
    RunSystems(SystemPhase::FixedUpdate);

    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A component activated during this loop has not started yet, so it is passed over until
        // RunStarts reaches it in the next frame.
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    logicalTime_ = time_.time;

    RunTimers();
    // RunTimers leaves the logical time at the last due time it handled. Without this reset,
    // delays set by the systems and routines below would count from that earlier moment.
    logicalTime_ = time_.time;
    RunSystems(SystemPhase::Update);
    ResumeFrameWaits(WaitKind::NextFrame);
    ResumeFrameWaits(WaitKind::RealSeconds);

    const size_t lateCount = components_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }

    RunSystems(SystemPhase::Render);
    ResumeFrameWaits(WaitKind::EndOfFrame);
    RunSystems(SystemPhase::Present);
    RunSystems(SystemPhase::EndOfFrame);
    // Objects destroyed during the frame are freed here, after its updates, timers and systems,
    // and before a pending scene load replaces the scene.
    FlushDestroyed();
    ApplySceneLoad();
    if (systemsRemoved_) {
        std::erase_if(systems_, [](const auto& s) { return s->removed; });
        systemsRemoved_ = false;
    }
}

int World::AddSystem(SystemPhase phase, std::function<void(World&)> system) {
    systems_.push_back(std::make_unique<System>(System{nextSystemId_, phase, std::move(system)}));
    return nextSystemId_++;
}

void World::RemoveSystem(int id) {
    // Only marked here: the system may be the one running now. Swept at the end of the frame.
    for (auto& s : systems_) {
        if (s->id == id) s->removed = systemsRemoved_ = true;
    }
}

void World::RunSystems(SystemPhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        // The reference stays valid if the running system adds another, because the vector holds
        // pointers and growing it does not move the System itself. The size is read again each
        // turn, so a system added for this same phase still runs in it.
        System& s = *systems_[i];
        if (s.phase == phase && !s.removed) s.run(*this);
    }
}

void World::RunStarts() {
    // Goes by index and rereads the size because Start may create components that append to the
    // queue. Those are started in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared even when the component is inactive and gets no Start now, so that
        // ComponentActivated can queue it again later.
        c->startQueued_ = false;
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, bool rect) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), rect);
    GameObject* g = owned.get();
    // Remembers the slot so that RemoveObject can find the object without a search.
    g->objectIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    roots_.push_back(&g->transform());
    if (parent) {
        g->transform().SetParent(parent, false);
    }
    return g;
}

GameObject* World::Instantiate(std::string_view templatePath, Transform* parent) {
    auto tmpl = resources_.Load<Template>(templatePath);
    return tmpl ? Instantiate(*tmpl, parent) : nullptr;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    LoadContext ctx(*this, tmpl.file);
    // While waking is suspended, ComponentAdded does not activate anything. Awaken does so after
    // the whole tree is built, so an Awake can rely on its siblings and children being there.
    SuspendWake();
    GameObject* root = SceneFile::BuildTemplate(tmpl.root, parent, ctx);
    ResumeWake();
    for (const auto& e : ctx.errors) Log::Error(e);
    if (!root) return nullptr;
    Trace::Event("instantiate", {{"template", tmpl.path}, {"name", root->name()}});
    Awaken(*root);
    return root;
}

namespace {
// Depth first, parents before children, in list order; the first match wins. An inactive object is
// skipped together with everything below it.
GameObject* FindIn(const std::vector<Transform*>& list,
                   const std::function<bool(GameObject&)>& match) {
    for (Transform* t : list) {
        GameObject& g = t->gameObject();
        if (!g.activeInHierarchy()) continue;
        if (match(g)) return &g;
        if (GameObject* found = FindIn(t->children(), match)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
    return FindIn(roots_, [name](GameObject& g) { return g.name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindIn(roots_, [tag](GameObject& g) { return g.tag() == tag; });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& g) {
        if (g.tag() == tag) out.push_back(&g);
    });
    return out;
}

// Walks the live child lists, parents first, so the callback must not add, remove or reparent
// objects while the walk is on.
void World::ForEachObject(const std::function<void(GameObject&)>& f, bool activeOnly) const {
    std::function<void(const std::vector<Transform*>&)> walk =
        [&](const std::vector<Transform*>& list) {
            for (Transform* t : list) {
                if (activeOnly && !t->gameObject().activeInHierarchy()) continue;
                f(t->gameObject());
                walk(t->children());
            }
        };
    walk(roots_);
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentAdded(Component& c) {
    c.updateIndex_ = components_.size();
    components_.push_back(&c);
    if (wakeSuspended_ == 0 && c.gameObject().activeInHierarchy()) ComponentActivated(c);
}

// May be called repeatedly: the flags let Awake run once, OnEnable once per activation, and keep a
// component from being queued for Start twice.
void World::ComponentActivated(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off. In the second case
        // the next activation skips Awake and carries on with OnEnable.
        if (c.destroying_ || !c.gameObject().activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && !c.startQueued_ && c.enabled_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void World::ComponentDeactivated(Component& c) {
    if (c.enabledCalled_) {
        // Cleared before the callback, so a nested deactivation from inside OnDisable does not
        // call it a second time.
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    // Routines end with deactivation, but pending invokes do not: they are left in the heap, and
    // RunTimers checks only that the target is still there and not being destroyed.
    StopRoutines(c);
}

void World::Awaken(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (size_t i = 0; i < root.components_.size(); ++i) ComponentActivated(*root.components_[i]);
    // A copy, because an Awake may add, remove or reparent children while the loop runs.
    const std::vector<Transform*> children = root.transform().children();
    for (Transform* child : children) Awaken(child->gameObject());
}

// With a positive delay nothing is marked yet; a Destroy timer waits for the moment. Otherwise the
// object is marked at once but stays in memory until FlushDestroyed, so pointers held by running
// code last until then.
void World::QueueDestroy(GameObject& object, float delay) {
    if (delay > 0) {
        Timer t{};
        t.due = logicalTime_ + delay;
        t.kind = Timer::Kind::Destroy;
        t.object = &object;
        timers_->Push(std::move(t));
        return;
    }
    object.MarkDestroying();
    destroyQueue_.emplace_back(&object);
}

void World::QueueDestroy(Component& component, float delay) {
    if (delay > 0) {
        Timer t{};
        t.due = logicalTime_ + delay;
        t.kind = Timer::Kind::Destroy;
        t.object = &component;
        timers_->Push(std::move(t));
        return;
    }
    component.destroying_ = true;
    destroyQueue_.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    object.MarkDestroying();
    DestroyNow(object);
    // This also frees whatever was queued earlier in the frame, and closes the gaps that
    // DestroyNow left in components_.
    FlushDestroyed();
}

void World::FlushDestroyed() {
    // By index, because OnDisable and OnDestroy may queue further objects, which are then handled
    // in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i].Get();
        // Null when the entry was already freed, for example because it was queued twice or went
        // away with its parent.
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            DestroyNow(*g);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            StopRoutines(*c);
            CancelInvokes(*c, {});
            // The slot is emptied, not erased, so that the updateIndex_ of the other components
            // stays right until the renumbering below.
            components_[c->updateIndex_] = nullptr;
            componentsRemoved_ = true;
            auto& list = c->gameObject().components_;
            list.erase(
                std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
    }
    destroyQueue_.clear();
    if (componentsRemoved_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateIndex_ = i;
        componentsRemoved_ = false;
    }
}

// Works in separate passes over the whole tree: OnDisable everywhere, then OnDestroy everywhere,
// then freeing. Callbacks thus run before any object of the tree is freed by this function.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        tree.push_back(&g);
        for (Transform* child : g.transform().children()) collect(child->gameObject());
    };
    collect(root);
    // By index: a callback may add components to objects of the dying tree.
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            // Set before the callback, so that ComponentActivated refuses to enable the component
            // again.
            c.destroying_ = true;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
        }
    }
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_) c.OnDestroy();
            StopRoutines(c);
        }
    }
    // Detach, then free children before parents.
    Transform& t = root.transform();
    auto& siblings = t.SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parent_ = nullptr;
    // The list was collected with parents first, so walking it backwards frees children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) RemoveObject(**it);
}

void World::RemoveObject(GameObject& g) {
    for (auto& c : g.components_) {
        components_[c->updateIndex_] = nullptr;
        componentsRemoved_ = true;
    }
    const size_t index = g.objectIndex_;
    VZ_ASSERT(objects_[index].get() == &g, "an object is not where the world filed it");
    // Held in a local so that the object is freed on return, after objects_ is in order again. The
    // last object fills the gap: removing index 1 of 5 moves the one at 4 into slot 1 and updates
    // its objectIndex_ to match.
    std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->objectIndex_ = index;
    }
    objects_.pop_back();
    // Children were removed first; what is left of the hierarchy here is only this object.
    doomed->transform_->children_.clear();
}

// ---------------------------------------------------------------- named calls

void World::ScheduleInvoke(Component& target, const OperationInfo& op, double delay,
                           double repeat) {
    Timer t{};
    t.due = logicalTime_ + std::max(0.0, delay);
    t.kind = Timer::Kind::Invoke;
    t.target = &target;
    // Kept by address, so the OperationInfo must outlive the timer.
    t.op = &op;
    t.repeat = repeat;
    timers_->Push(std::move(t));
}

// An empty op matches all invokes of the target. Destroy and Resume timers are left alone.
void World::CancelInvokes(const Component& target, std::string_view op) {
    auto matches = [&](const Timer& t) {
        return t.kind == Timer::Kind::Invoke && t.target.Get() == &target &&
               (op.empty() || t.op->name == op);
    };
    for (Timer& t : timers_->heap) {
        if (matches(t)) t.cancelled = true;
    }
    if (timers_->dispatching && matches(*timers_->dispatching))
        timers_->dispatching->cancelled = true;
}

// Looks only at the heap, so the call being dispatched right now is not counted.
bool World::IsInvoking(const Component& target, std::string_view op) const {
    for (const Timer& t : timers_->heap) {
        if (!t.cancelled && t.kind == Timer::Kind::Invoke && t.target.Get() == &target &&
            (op.empty() || t.op->name == op)) {
            return true;
        }
    }
    return false;
}

void World::RunTimers() {
    // Only timers that existed when the pass began run now; those they schedule for the same
    // moment wait for the next frame, so a zero-delay repeat cannot stall a frame.
    const std::uint64_t limit = timers_->nextSeq;
    std::vector<Timer> later;
    while (!timers_->heap.empty() && timers_->heap.front().due <= time_.time + kTimeEpsilon) {
        Timer t = timers_->Pop();
        if (t.cancelled) continue;
        if (t.seq >= limit) {
            // Set aside and not pushed back, or this loop would pop the same timer again without
            // end.
            later.push_back(std::move(t));
            continue;
        }
        // Delays set from the callback count from the due time, not from the frame. If a timer due
        // at 1.00 runs in a frame at 1.016, an invoke it schedules 0.5 later is due at 1.50.
        logicalTime_ = t.due;
        switch (t.kind) {
            case Timer::Kind::Invoke: {
                Component* c = t.target.Get();
                if (!c || c->IsDestroying()) break;
                timers_->dispatching = &t;
                t.op->call(*c, Value{});
                timers_->dispatching = nullptr;
                // The target is looked up again before c is used, since the operation may have
                // freed its own component.
                if (t.repeat >= 0 && !t.cancelled && t.target.Get() && !c->IsDestroying()) {
                    // Counting from the previous due time keeps a repeat from drifting with the
                    // frame length. A repeat of 0 becomes 0.0001, so the due time still moves
                    // forward.
                    t.due += std::max(t.repeat, 1e-4);
                    timers_->Push(std::move(t));
                }
                break;
            }
            case Timer::Kind::Resume:
                ResumeTask(*t.task);
                break;
            case Timer::Kind::Destroy:
                Object::Destroy(t.object.Get());
                break;
        }
    }
    for (Timer& t : later) {
        // Goes straight into the heap, because Push would give a new seq and lose the order in
        // which these were scheduled.
        timers_->heap.push_back(std::move(t));
        std::push_heap(timers_->heap.begin(), timers_->heap.end(), TimerQueue::Later{});
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Release hands the coroutine over, so from here it must be either destroyed, as on the early
    // return below, or given to a task.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.IsDestroying()) {
        Log::Warning(Cat("routine not started: \"", owner.gameObject().name(), "\" is inactive"));
        h.destroy();
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextRoutineId_++;
    task->world = this;
    task->owner = &owner;
    task->root = h;
    task->leaf = h;
    task->clock = logicalTime_;
    h.promise().task = task.get();
    RoutineTask& ref = *task;
    routines_.push_back(std::move(task));
    // Copied before the first resume, because a routine that finishes without waiting is freed
    // inside ResumeTask and ref is then dangling.
    const RoutineHandle handle{ref.id};
    ResumeTask(ref);
    return handle;
}

// May free the task before returning, so callers must not touch it afterwards.
void World::ResumeTask(RoutineTask& task) {
    if (task.done) return;
    const double saved = logicalTime_;
    // While this is set, stopping the routine only raises stopRequested. Destroying a coroutine
    // that is not suspended is undefined behaviour, so the real removal waits until resume has
    // returned.
    task.running = true;
    task.leaf.resume();
    task.running = false;
    logicalTime_ = saved;
    if (task.root.done() || task.stopRequested) DestroyTask(task);
}

void World::ScheduleWait(RoutineTask& task, WaitKind kind, double seconds) {
    if (task.stopRequested) return;
    switch (kind) {
        case WaitKind::Seconds: {
            // Chained waits count from when the previous one was due.
            const double from = std::max(task.clock, logicalTime_);
            Timer t{};
            t.due = from + std::max(0.0, seconds);
            t.kind = Timer::Kind::Resume;
            t.task = &task;
            // Two waits of 0.1 started at 1.00 end at 1.10 and 1.20, even if the frame that
            // handles the first is already at 1.112.
            task.clock = t.due;
            timers_->Push(std::move(t));
            break;
        }
        case WaitKind::RealSeconds:
            realtimeWaiters_.push_back({&task, time_.frameCount, time_.unscaledTime + seconds});
            break;
        case WaitKind::NextFrame:
            // The frame number keeps a wait from ending in the frame it began in: one made in
            // frame 10 is ready once frameCount is 11.
            frameWaiters_.push_back({&task, time_.frameCount, 0});
            break;
        case WaitKind::EndOfFrame:
            endOfFrameWaiters_.push_back({&task, time_.frameCount, 0});
            break;
    }
}

void World::ResumeFrameWaits(WaitKind kind) {
    auto& list = kind == WaitKind::NextFrame    ? frameWaiters_
                 : kind == WaitKind::EndOfFrame ? endOfFrameWaiters_
                                                : realtimeWaiters_;
    if (list.empty()) return;
    std::vector<FrameWaiter> due;
    std::vector<FrameWaiter> keep;
    for (const FrameWaiter& w : list) {
        const bool ready = kind == WaitKind::NextFrame ? w.frame < time_.frameCount
                           : kind == WaitKind::EndOfFrame
                               ? true
                               : w.until <= time_.unscaledTime + kTimeEpsilon;
        (ready ? due : keep).push_back(w);
    }
    // Put back before anything resumes, because resumed routines append their next waits to this
    // same list.
    list = std::move(keep);
    for (const FrameWaiter& w : due) {
        RoutineTask* task = w.task;
        // A routine resumed earlier in this loop may have stopped this one. DestroyTask cannot
        // reach the local due list, so the pointer is only compared with the live tasks before it
        // is used.
        if (std::none_of(routines_.begin(), routines_.end(),
                         [task](auto& p) { return p.get() == task; }))
            continue;
        task->clock = logicalTime_;
        ResumeTask(*task);
    }
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& task : routines_) {
        if (task->id == handle.id && !task->done) {
            if (task->running)
                task->stopRequested = true;
            else
                DestroyTask(*task);
            return;
        }
    }
}

void World::StopRoutines(const Component& owner) {
    // Collected first, since DestroyTask erases from routines_ and would invalidate a loop over
    // it.
    std::vector<RoutineTask*> doomed;
    for (auto& task : routines_) {
        if (!task->done && task->owner.Get() == &owner) doomed.push_back(task.get());
    }
    for (RoutineTask* task : doomed) {
        if (task->running)
            task->stopRequested = true;
        else
            DestroyTask(*task);
    }
}

void World::RoutineFinished(RoutineTask& task) {
    // Only marks the task. ResumeTask frees it once the coroutine has returned control.
    task.done = true;
}

void World::DestroyTask(RoutineTask& task) {
    // Set first, so that a stop or resume triggered by destructors in the coroutine frame finds
    // the task already finished.
    task.done = true;
    for (Timer& t : timers_->heap) {
        if (t.kind == Timer::Kind::Resume && t.task == &task) t.cancelled = true;
    }
    for (auto* list : {&frameWaiters_, &endOfFrameWaiters_, &realtimeWaiters_}) {
        std::erase_if(*list, [&](const FrameWaiter& w) { return w.task == &task; });
    }
    if (task.root) task.root.destroy();
    task.root = {};
    auto it =
        std::find_if(routines_.begin(), routines_.end(), [&](auto& p) { return p.get() == &task; });
    if (it != routines_.end()) routines_.erase(it);
}

// ---------------------------------------------------------------- scenes

void World::SetBuildList(std::vector<std::string> scenes) {
    buildList_ = std::move(scenes);
}

void World::SetSceneFile(const std::string& name, const std::string& fileScene) {
    sceneFiles_[name] = fileScene;
}

bool World::LoadScene(std::string_view name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    if (it == buildList_.end()) {
        Log::Error(Cat("scene \"", name, "\" is not in the build; staying in \"", activeScene_.name,
                       "\""));
        return false;
    }
    // Only noted here and applied by ApplySceneLoad. A second request before then replaces the
    // first.
    pendingScene_ = int(it - buildList_.begin());
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error(Cat("scene index ", buildIndex, " is not in the build; staying in \"",
                       activeScene_.name, "\""));
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

// Loads at once, even when scene loads are held. True means the name is in the build; DoLoadScene
// reports a file it cannot parse in the log.
bool World::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    ApplySceneLoad(true);
    return true;
}

int World::AddSceneLoadedHook(std::function<void(const SceneInfo&)> hook) {
    sceneHooks_.emplace_back(nextSystemId_, std::move(hook));
    return nextSystemId_++;
}

void World::ApplySceneLoad(bool evenIfHeld) {
    // A held load stays pending, and the question is asked again at the end of the next frame.
    if (!evenIfHeld && pendingScene_ >= 0 && sceneLoadsHeld_ && sceneLoadsHeld_()) return;
    while (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before loading, so that a request made by an Awake or a hook of the new scene
        // survives and the loop takes it up.
        pendingScene_ = -1;
        DoLoadScene(index);
    }
}

std::string World::SceneFileOf(std::string_view name) const {
    if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) return {};
    const auto played = sceneFiles_.find(name);
    return SceneFile::ScenePath(played == sceneFiles_.end() ? std::string(name) : played->second);
}

void World::DoLoadScene(int index) {
    const std::string& name = buildList_[index];
    const std::string file = SceneFileOf(name);
    nlohmann::json doc;
    std::string error;
    // Parsed before anything is destroyed, so a bad file leaves the running scene untouched.
    if (!SceneFile::ParseFile(resources_.contentDir() + "/" + file, file, doc, error)) {
        Log::Error(Cat("scene \"", name, "\" cannot be loaded: ", error, "; staying in \"",
                       activeScene_.name, "\""));
        return;
    }
    // Everything but the persistent roots goes.
    std::vector<GameObject*> doomed;
    for (Transform* r : roots_) {
        // The flag is read on roots only, so a persistent object below a root that is not
        // persistent goes with that root.
        if (!r->gameObject().persistent()) doomed.push_back(&r->gameObject());
    }
    for (GameObject* g : doomed) g->MarkDestroying();
    for (GameObject* g : doomed) {
        if (ObjectTable::Lookup(g->Slot(), g->Generation())) DestroyNow(*g);
    }
    FlushDestroyed();
    frameWaiters_.clear();
    endOfFrameWaiters_.clear();

    activeScene_ = {name, index};
    LoadContext ctx(*this, file);
    SuspendWake();
    std::vector<GameObject*> made = SceneFile::BuildScene(doc, ctx);
    ResumeWake();
    for (const auto& e : ctx.errors) Log::Error(e);
    Trace::Event("scene",
                 {{"name", name}, {"file", file}, {"index", index}, {"objects", made.size()}});
    Log::Info(Cat("scene loaded: \"", name, "\""));
    // Held as references because the Awake of one object may destroy another that is still waiting
    // its turn.
    std::vector<Ref<GameObject>> refs(made.begin(), made.end());
    for (auto& r : refs) {
        if (GameObject* g = r.Get()) Awaken(*g);
    }
    // A copy, so that a hook may add further hooks during the loop; those are first called for the
    // next scene. Hooks run after Awake but before Start, which waits for the next Step.
    const auto hooks = sceneHooks_;
    for (auto& [id, hook] : hooks) hook(activeScene_);
}

}  // namespace vz
