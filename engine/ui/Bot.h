// A bot that plays a game as a child's finger does: every frame it looks at what is on screen
// (active objects by name, where they are, whether a press there would reach them) and, when
// its finger is free, asks the strategy of the scene that is showing for the next gesture. The
// gestures go into the event system as pointer input, the path a real finger takes. It keeps
// count of rounds, and stops the run when a scene is never left within a bounded time.
//
// The game gives the strategies, one per scene name; the App makes the bot and steps it.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace vz {

class World;
class GameObject;
class EventSystem;

// The active object at `path` ("Name" or "Name/Child/...", the first name searched among all
// active objects), or null.
GameObject* FindByPath(World& world, std::string_view path);
// Whether a press at that screen point, inside the screen, would reach the object (or one of
// its own): what takes the press there is it, under it or over it.
bool PressReaches(World& world, const GameObject& object, glm::vec2 screen);

struct BotOptions {
    bool enabled = false;
    std::uint32_t seed = 1;
    // Random taps, drags and back presses anywhere, at any time, between the strategy's moves,
    // on every other round (the first one included).
    bool mischief = false;
    int rounds = 0;               // stop with success after this many rounds; 0 plays on
    double sceneBound = 60;       // run seconds a scene may last before the run is stuck
    double roundBound = 600;      // run seconds a round may last
    double mischiefShare = 0.35;  // chance, each free frame of a mischief round, of a random move
};

class Bot {
  public:
    using Strategy = std::function<void(Bot&)>;
    // Fills in what only the App can measure (memory, textures, voices) for the visit report.
    using Probe = std::function<void(nlohmann::json&)>;

    Bot(World& world, BotOptions options, std::function<void()> pressBack, Probe probe = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // --- set up by the game
    void AddStrategy(std::string scene, Strategy strategy);
    // A scene a round starts from: the main menu, or the first choice of a new round. A round
    // the strategies finished counts once one of these shows, and each visit is reported.
    void AddRoundStart(std::string scene) { roundStarts_.push_back(std::move(scene)); }
    // Objects that a random gesture must never press (leaving the game, opening a link).
    void Avoid(std::string path) { avoided_.push_back(std::move(path)); }

    // --- run by the App once a frame, before the world steps
    void Update();
    // The game asked to quit: a bot never leaves on purpose, so that is a fault when it was
    // to play on (exit code 3).
    void GameQuit();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

    // --- for strategies
    World& world() const { return world_; }
    // The active object at `path` (see FindByPath), or null.
    GameObject* Find(std::string_view path) const { return FindByPath(world_, path); }
    // Whether a press at the middle of that object, on screen, would reach it now: it is
    // active, inside the screen, nothing that takes the pointer lies over it, and the middle
    // the bot saw at its last look, in an earlier frame, is still on it (a finger misses what
    // slides away).
    bool CanTouch(std::string_view path) const;
    // These start a gesture when the object can be touched and return true; otherwise they
    // note what the bot waits for and return false.
    bool Tap(std::string_view path);
    // A tap `offset` canvas units from the middle of `from` (the object itself when empty),
    // when a press there reaches the object at `path`.
    bool TapNear(std::string_view path, glm::vec2 offset, std::string_view from = {});
    // Presses `from`, moves through the middles of `via` (objects that need only be active)
    // and the canvas points of `around` (relative to the last of them), and lets go.
    bool Drag(std::string_view from, const std::vector<std::string>& via, double seconds,
              const std::vector<glm::vec2>& around = {});
    void Back();
    // Nothing more for this long (run seconds), as a child looks before touching again.
    void Pause(double seconds);
    // Says what the bot waits for, for the stall report.
    void WaitFor(std::string what) { waitingFor_ = std::move(what); }
    // The round is over once a round's start shows.
    void FinishRound() { roundFinishing_ = true; }

    int Random(int count);     // 0 .. count-1
    bool Chance(double p);     // true with probability p
    double sceneTime() const;  // run seconds since this scene showed
    // Notes a strategy keeps for the scene that is showing (0 until set); a new scene clears them.
    double Note(const std::string& key) const;
    void SetNote(const std::string& key, double value) { notes_[key] = value; }

  private:
    struct Stroke {
        std::vector<glm::vec2> points;  // screen pixels
        double seconds = 0;
        double startedAt = 0;
        bool pressed = false;
    };

    bool SceneChanged();
    void SceneShown();
    void RunStroke();
    void Mischief();
    void Stuck(const std::string& why);
    void ReportHomeVisit();
    glm::vec2 Centre(const GameObject& object) const;  // on screen
    bool Reaches(const GameObject& object, glm::vec2 screen) const;
    void TapAt(std::string_view path, glm::vec2 screen);
    bool Avoided(glm::vec2 screen) const;
    glm::vec2 RandomScreenPoint();
    double Now() const;
    void Start(Stroke stroke);

    World& world_;
    EventSystem& events_;
    BotOptions options_;
    std::function<void()> pressBack_;
    Probe probe_;
    std::map<std::string, Strategy, std::less<>> strategies_;
    std::vector<std::string> roundStarts_;
    std::vector<std::string> avoided_;
    std::mt19937 random_;

    std::string scene_;
    // An object of the scene that is showing: gone once any scene loads, the same one again too.
    Ref<GameObject> sceneMarker_;
    double sceneShownAt_ = 0, roundStartedAt_ = 0, busyUntil_ = 0, mischiefAt_ = 0;
    std::map<std::string, double, std::less<>> notes_;
    std::string waitingFor_;
    std::vector<Stroke> strokes_;
    struct Seen {
        glm::vec2 screen{0};
        std::int64_t frame = -1;  // of the last look; -1 before the first
        bool still = false;
    };
    mutable std::map<std::string, Seen, std::less<>> seen_;  // where CanTouch saw each object
    std::int64_t frame_ = 0;
    bool roundFinishing_ = false, finished_ = false, mischiefRound_ = false;
    int rounds_ = 0, homeVisits_ = 0, exitCode_ = 0;
};

}  // namespace vz
