// The world runs the game: it owns the scene objects, steps the frame, keeps game time, the
// named-call timers and the routines, loads scenes, and holds the settings, the resources, the
// camera and its context (the state that lives as long as it does).
//
// One frame, in this order (World::Step):
//   1. game time advances by the step times the time scale;
//   2. Input systems run (the pointer event system delivers pointer callbacks);
//   3. Start runs for every component that is active and enabled and has not started yet,
//      also for those that such Starts create;
//   4. FixedUpdate systems run (physics steps and trigger callbacks);
//   5. Update runs for every active, enabled component, in the order they were added
//      (components added during this pass wait for the next frame);
//   6. due delayed calls and routine waits run, in the order they fall due (before the tweens
//      of step 7, so a call due at the moment a tween ends sees the tween one frame short);
//   7. Update systems run (tweens), then routines waiting for the next frame;
//   8. LateUpdate runs;
//   9. Render systems draw the frame;
//  10. routines waiting for the end of the frame resume, then Present systems run;
//  11. objects destroyed during the frame get OnDisable and OnDestroy and are removed;
//  12. a scene load asked for during the frame happens: every object that is not persistent
//      is destroyed, the scene file is instantiated (Awake, OnEnable), the scene-loaded hooks
//      run; the new components Start at the next frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/WorldContext.h"

namespace vz {

class Component;
struct OperationInfo;
struct RoutineTask;
class LoadContext;

struct WorldOptions {
    std::string contentDir;   // empty: the build's content folder
    std::string settingsDir;  // empty: settings kept in memory only
    std::uint32_t seed = 12345;
    bool loadBuildList = true;     // read Scenes/build.json
    bool developerScenes = false;  // and its developer scenes too (--developer)
};

enum class SystemPhase { Input, FixedUpdate, Update, Render, Present, EndOfFrame };

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (the last one made and not yet gone).
    static World* Current();

    // --- frame
    void Step(float seconds);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    // "Now" for anything scheduled: inside a delayed call or a resumed wait, the moment it was
    // due; otherwise the frame's game time.
    double logicalTime() const { return logicalTime_; }
    // Engine modules that run timed callbacks of their own (tweens) make "now" the moment the
    // callback was due while it runs, so what it schedules keeps the timeline exact.
    class LogicalTimeScope {
      public:
        LogicalTimeScope(World& world, double due) : world_(world), saved_(world.logicalTime_) {
            world.logicalTime_ = due;
        }
        ~LogicalTimeScope() { world_.logicalTime_ = saved_; }
        LogicalTimeScope(const LogicalTimeScope&) = delete;
        LogicalTimeScope& operator=(const LogicalTimeScope&) = delete;

      private:
        World& world_;
        double saved_;
    };
    Random& random() { return random_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Engine modules hook into the frame here; the returned id removes the hook.
    int AddSystem(SystemPhase phase, std::function<void(World&)> system);
    void RemoveSystem(int id);

    // --- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool rect = false);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    // Destroys now, without waiting for the end of the frame (loaders and tools only).
    void DestroyImmediate(GameObject& object);
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Calls f on every object, parents before children, in sibling order.
    void ForEachObject(const std::function<void(GameObject&)>& f, bool activeOnly = true) const;

    // --- scenes
    void SetBuildList(std::vector<std::string> scenes);
    // The scene `name` of the build plays the file of the scene `fileScene` (one scene file,
    // reached by two names).
    void SetSceneFile(const std::string& name, const std::string& fileScene);
    const std::vector<std::string>& buildList() const { return buildList_; }
    // The content-relative file a scene of the build plays ("Scenes/<file>.json"); empty for a
    // scene that is not in the build.
    std::string SceneFileOf(std::string_view name) const;
    // Asks for a load at the end of the frame. An unknown scene is logged and ignored.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads right now (start-up and tests); same rules.
    [[nodiscard]] bool LoadSceneNow(std::string_view name);
    const SceneInfo& activeScene() const { return activeScene_; }
    int AddSceneLoadedHook(std::function<void(const SceneInfo&)> hook);
    // While `held()` says so, a scene asked for waits, and loads at the end of the first frame
    // after it stops (a page whose later files are still on their way); the scene showing plays
    // on meanwhile. Empty holds nothing.
    void HoldSceneLoads(std::function<bool()> held) { sceneLoadsHeld_ = std::move(held); }

    // --- services
    Settings& settings() { return *settings_; }
    Resources& resources() { return resources_; }
    Camera& camera() { return camera_; }
    // Per-world state of engine modules and the game (the UI, the physics, the run): a new
    // world starts afresh. It survives scene loads; it goes after the objects, before the rest.
    WorldContext& context() { return context_; }

    // --- used by components and the loader
    void ScheduleInvoke(Component& target, const OperationInfo& op, double delay, double repeat);
    void CancelInvokes(const Component& target, std::string_view op);  // empty op: all
    bool IsInvoking(const Component& target, std::string_view op) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    void ScheduleWait(RoutineTask& task, WaitKind kind, double seconds);
    void RoutineFinished(RoutineTask& task);
    void QueueDestroy(GameObject& object, float delay);
    void QueueDestroy(Component& component, float delay);
    void Awaken(GameObject& root);  // wakes a freshly built tree (Awake, OnEnable)
    // While suspended, added components wait; the loader builds a whole tree, then wakes it.
    void SuspendWake() { ++wakeSuspended_; }
    void ResumeWake() { --wakeSuspended_; }
    void ComponentAdded(Component& component);
    void ComponentActivated(Component& component);  // OnEnable delivered
    void ComponentDeactivated(Component& component);
    std::vector<Transform*>& rootList() { return roots_; }

  private:
    struct Timer;
    struct TimerQueue;
    void RunStarts();
    void RunTimers();
    void ResumeFrameWaits(WaitKind kind);
    void RunSystems(SystemPhase phase);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void ApplySceneLoad(bool evenIfHeld = false);  // LoadSceneNow loads even while held
    void DoLoadScene(int index);
    void RemoveObject(GameObject& object);
    friend class GameObject;

    WorldOptions options_;
    GameTime time_;
    double logicalTime_ = 0;
    Random random_;
    bool quitRequested_ = false;
    Camera camera_;
    std::unique_ptr<Settings> settings_;
    Resources resources_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // update order; nulls are removed at frame end
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    bool componentsRemoved_ = false;
    int wakeSuspended_ = 0;

    std::unique_ptr<TimerQueue> timers_;
    std::vector<std::unique_ptr<RoutineTask>> routines_;
    struct FrameWaiter {
        RoutineTask* task;
        std::int64_t frame;  // registered in this frame
        double until;        // real-time waits only
    };
    std::vector<FrameWaiter> frameWaiters_;
    std::vector<FrameWaiter> endOfFrameWaiters_;
    std::vector<FrameWaiter> realtimeWaiters_;
    void ResumeTask(RoutineTask& task);
    void DestroyTask(RoutineTask& task);
    std::uint64_t nextRoutineId_ = 1;

    struct System {
        int id;
        SystemPhase phase;
        std::function<void(World&)> run;
        bool removed = false;
    };
    // Held by pointer: a system may add or remove systems while it runs.
    std::vector<std::unique_ptr<System>> systems_;
    bool systemsRemoved_ = false;
    int nextSystemId_ = 1;

    std::vector<std::string> buildList_;
    std::map<std::string, std::string, std::less<>> sceneFiles_;  // names playing another's file
    SceneInfo activeScene_;
    int pendingScene_ = -1;
    std::function<bool()> sceneLoadsHeld_;
    std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> sceneHooks_;
    WorldContext context_{*this};  // last, so it goes first should ~World not have emptied it
};

// The running task behind a routine: its owner, its outermost coroutine, and the innermost
// one that is waiting.
struct RoutineTask {
    std::uint64_t id = 0;
    World* world = nullptr;
    Ref<Component> owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    double clock = 0;  // the moment the last wait was due
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

}  // namespace vz
