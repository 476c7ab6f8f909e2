// Bot: what it sees of the screen, its finger, the scene clock that catches a game that stops
// moving on, and mischief.
#include "engine/ui/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace vz {
namespace {

glm::vec2 Along(const std::vector<glm::vec2>& points, double progress) {
    // Needs at least one point. A lone point has no segment, and the early return also keeps
    // size() - 2 from wrapping around below zero.
    if (points.size() < 2) return points.front();
    const double at = std::clamp(progress, 0.0, 1.0) * double(points.size() - 1);
    // Each segment takes an equal share of the time, whatever its length. With three points,
    // progress 0.75 gives at = 1.5, so i = 1 and the result is halfway along the second segment.
    // Progress 1 gives at = 2, but i is held to 1, so points[i + 1] stays in range and the last
    // point comes out.
    const size_t i = std::min(points.size() - 2, size_t(at));
    return points[i] + (points[i + 1] - points[i]) * float(at - double(i));
}

bool Under(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().IsChildOf(ancestor.transform());
}

}  // namespace

Bot::Bot(World& world, BotOptions options, std::function<void()> pressBack, Probe probe)
    : world_(world),
      events_(EventSystem::For(world)),
      options_(options),
      pressBack_(std::move(pressBack)),
      probe_(std::move(probe)),
      random_(options.seed) {
    // Rounds alternate from here on, and SceneShown flips this flag after each finished round, so
    // with mischief on, rounds 1, 3 and 5 have it.
    mischiefRound_ = options_.mischief;
}

Bot::~Bot() = default;

void Bot::AddStrategy(std::string scene, Strategy strategy) {
    strategies_[std::move(scene)] = std::move(strategy);
}

double Bot::Now() const {
    return world_.time().unscaledTime;
}

double Bot::sceneTime() const {
    return Now() - sceneShownAt_;
}

int Bot::Random(int count) {
    // A count of 1 or less gives 0 without drawing from the generator, and also keeps the
    // distribution's upper bound from falling below its lower one.
    return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random_);
}

bool Bot::Chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

double Bot::Note(const std::string& key) const {
    const auto it = notes_.find(key);
    return it == notes_.end() ? 0 : it->second;
}

GameObject* FindByPath(World& world, std::string_view path) {
    // "Menu/Play/Icon" looks up "Menu" in the world and then "Play/Icon" below it. Without a
    // slash, substr takes the whole path and the first object found is the answer.
    const size_t slash = path.find('/');
    GameObject* first = world.Find(path.substr(0, slash));
    if (!first || slash == std::string_view::npos) return first;
    Transform* child = first->transform().Find(path.substr(slash + 1));
    return child && child->gameObject().activeInHierarchy() ? &child->gameObject() : nullptr;
}

glm::vec2 Bot::Centre(const GameObject& object) const {
    return ScriptedGestures::ScreenCentre(object, world_.camera());
}

bool PressReaches(World& world, const GameObject& object, glm::vec2 screen) {
    const Screen& s = world.camera().screen();
    // The far edges are exclusive: on a screen 1920 wide, x = 1920 is already outside.
    if (screen.x < 0 || screen.y < 0 || screen.x >= float(s.width) || screen.y >= float(s.height))
        return false;
    GameObject* handler = EventSystem::For(world).HandlerAt(screen);
    // Either direction counts, since the press may be taken by a child of the object or by an
    // ancestor that handles it for the object.
    return handler && (Under(*handler, object) || Under(object, *handler));
}

bool Bot::Reaches(const GameObject& object, glm::vec2 screen) const {
    return PressReaches(world_, object, screen);
}

bool Bot::CanTouch(std::string_view path) const {
    GameObject* object = Find(path);
    if (!object) return false;
    const glm::vec2 screen = Centre(*object);
    if (!Reaches(*object, screen)) return false;
    // The first look at an object in a scene always answers false, because frame is still -1. If
    // frame 10 stores a point, frame 11 tests that old point against the object's present place,
    // then stores the new one. Further calls in the same frame reuse the stored answer, so asking
    // twice does not count as two looks.
    Seen& seen = seen_[std::string(path)];
    // A sway or a pulse keeps the point the bot saw on the object; a slide takes it away.
    if (seen.frame != frame_)
        seen = {screen, frame_, seen.frame >= 0 && Reaches(*object, seen.screen)};
    return seen.still;
}

// The press goes in at once, in the frame in which the bot looked at what lies there.
void Bot::Start(Stroke stroke) {
    stroke.startedAt = Now();
    strokes_.push_back(std::move(stroke));
    // Only a stroke that finds the queue empty is pressed here; a later one waits until RunStroke
    // has removed those before it.
    if (strokes_.size() == 1) RunStroke();
}

bool Bot::Tap(std::string_view path) {
    if (!CanTouch(path)) {
        WaitFor(Cat("\"", path, "\" to take a tap"));
        return false;
    }
    TapAt(path, Centre(*Find(path)));
    return true;
}

bool Bot::TapNear(std::string_view path, glm::vec2 offset, std::string_view from) {
    GameObject* object = Find(path);
    GameObject* aim = from.empty() ? object : Find(from);
    // The offset is in canvas units and is scaled to pixels: at a scale of 2, an offset of 10
    // moves the point 20 pixels. The zero point stands in only when aim is null, and the check
    // below then returns before using it.
    const glm::vec2 screen =
        aim ? Centre(*aim) + offset * world_.camera().CanvasScale() : glm::vec2(0);
    if (!object || !aim || !Reaches(*object, screen)) {
        WaitFor(Cat("\"", path, "\" to take a tap beside its middle"));
        return false;
    }
    TapAt(path, screen);
    return true;
}

void Bot::TapAt(std::string_view path, glm::vec2 screen) {
    const glm::vec2 canvas = world_.camera().ScreenToCanvas(screen);
    Log::Info(Cat("Autoplay: tap \"", path, "\" at (", std::lround(canvas.x), ",",
                  std::lround(canvas.y), ")"));
    // One point and zero seconds make a tap: Down goes in now, or when its turn comes, and Up on
    // the next RunStroke.
    Start({{screen}, 0});
}

bool Bot::Drag(std::string_view from, const std::vector<std::string>& via, double seconds,
               const std::vector<glm::vec2>& around) {
    Stroke stroke;
    stroke.seconds = seconds;
    if (!CanTouch(from)) {
        WaitFor(Cat("\"", from, "\" to take a drag"));
        return false;
    }
    // The route is fixed as the drag begins; objects that move later are not followed.
    stroke.points.push_back(Centre(*Find(from)));
    std::string names;
    for (const std::string& name : via) {
        GameObject* object = Find(name);
        if (!object) {
            WaitFor(Cat("\"", name, "\" to show, to drag \"", from, "\" there"));
            return false;
        }
        stroke.points.push_back(Centre(*object));
        names += Cat(" to \"", name, "\"");
    }
    const float scale = world_.camera().CanvasScale();
    // Copied, not referenced, because the loop below appends to the same vector. With an empty
    // `via`, this is the middle of `from`.
    const glm::vec2 centre = stroke.points.back();
    for (const glm::vec2 p : around) stroke.points.push_back(centre + p * scale);
    if (!around.empty()) names += Cat(" and on through ", around.size(), " points");
    Log::Info(Cat("Autoplay: drag \"", from, "\"", names, " in ", seconds, " s"));
    Start(std::move(stroke));
    return true;
}

void Bot::Back() {
    Log::Info("Autoplay: back key");
    if (pressBack_) pressBack_();
}

void Bot::Pause(double seconds) {
    // Taking the later time means a short pause cannot cut a longer one short.
    busyUntil_ = std::max(busyUntil_, Now() + seconds);
}

// Pushes one event per call: Down first, then Move while time remains, then Up at the last point.
// The queue must not be empty.
void Bot::RunStroke() {
    Stroke& s = strokes_.front();
    if (!s.pressed) {
        events_.Push({PointerInput::Kind::Down, s.points.front()});
        s.pressed = true;
        return;
    }
    const double progress = s.seconds > 0 ? (Now() - s.startedAt) / s.seconds : 1;
    if (progress < 1) {
        events_.Push({PointerInput::Kind::Move, Along(s.points, progress)});
        return;
    }
    events_.Push({PointerInput::Kind::Up, s.points.back()});
    // Must come last, since s refers to the element being erased.
    strokes_.erase(strokes_.begin());
}

bool Bot::SceneChanged() {
    if (sceneMarker_.Get() && world_.activeScene().name == scene_) return false;
    sceneMarker_ = nullptr;
    for (Transform* root : world_.roots()) {
        // The marker has to be an object that goes away with its scene, which a persistent one
        // does not.
        if (!root->gameObject().persistent()) {
            sceneMarker_ = &root->gameObject();
            break;
        }
    }
    return true;
}

void Bot::SceneShown() {
    scene_ = world_.activeScene().name;
    sceneShownAt_ = Now();
    // Clearing seen_ as well makes every object need two looks again, even if the new scene reuses
    // a path.
    notes_.clear();
    seen_.clear();
    // Between 0.3 and 0.7 s. This holds back the strategy but not mischief.
    Pause(0.3 + 0.1 * Random(5));  // a look at the new scene before the first move
    waitingFor_ = "the scene to move on";
    Log::Info(Cat("Autoplay: scene \"", scene_, "\"", mischiefRound_ ? " (mischief)" : ""));
    if (std::find(roundStarts_.begin(), roundStarts_.end(), scene_) == roundStarts_.end()) return;
    // Arriving at a start scene counts a round only after a strategy called FinishRound; otherwise
    // just the round clock restarts.
    if (roundFinishing_) {
        roundFinishing_ = false;
        ++rounds_;
        Log::Info(Cat("Autoplay: round ", rounds_, " done"));
        if (options_.mischief) mischiefRound_ = !mischiefRound_;
    }
    roundStartedAt_ = Now();
    ReportHomeVisit();
    if (options_.rounds > 0 && rounds_ >= options_.rounds) {
        Log::Info(Cat("Autoplay: ", rounds_, " rounds played"));
        finished_ = true;
    }
}

// What piles up if something leaks from round to round, counted where it should be the same.
void Bot::ReportHomeVisit() {
    ++homeVisits_;
    nlohmann::json counts = nlohmann::json::object();
    counts["round"] = rounds_;
    counts["visit"] = homeVisits_;
    counts["objects"] = world_.objectCount();
    counts["tweens"] = Tween::ActiveCount();
    // Runs before the text is built, so whatever the probe adds is logged too.
    if (probe_) probe_(counts);
    std::string text = "Autoplay: home";
    for (const auto& [key, value] : counts.items()) text += Cat(" ", key, "=", value.dump());
    Log::Info(text);
}

void Bot::GameQuit() {
    // A quit after the bot has finished is expected and leaves the exit code as it was.
    if (finished_) return;
    Log::Error(Cat("Autoplay: the game quit in \"", scene_, "\" after ", rounds_, " rounds"));
    finished_ = true;
    exitCode_ = 3;
}

void Bot::Stuck(const std::string& why) {
    Log::Error(Cat("Autoplay: stuck in \"", scene_, "\" ", why, ", waiting for ", waitingFor_));
    finished_ = true;
    exitCode_ = 3;
}

glm::vec2 Bot::RandomScreenPoint() {
    const Screen& s = world_.camera().screen();
    // Braces evaluate left to right, so x is drawn before y and a seed gives the same points.
    return {std::uniform_real_distribution<float>(0, float(s.width))(random_),
            std::uniform_real_distribution<float>(0, float(s.height))(random_)};
}

bool Bot::Avoided(glm::vec2 screen) const {
    GameObject* handler = events_.HandlerAt(screen);
    if (!handler) return false;
    return std::any_of(avoided_.begin(), avoided_.end(), [&](const std::string& path) {
        GameObject* object = Find(path);
        return object && Under(*handler, *object);
    });
}

// A child who does not wait: anywhere, during slides and fades too.
void Bot::Mischief() {
    // Of ten equal outcomes, 0 is the back key, 1 to 6 are taps and 7 to 9 are drags.
    const int kind = Random(10);
    if (kind == 0) {
        Log::Info("Autoplay: mischief back key");
        if (pressBack_) pressBack_();
    } else {
        Stroke stroke;
        stroke.points.push_back(RandomScreenPoint());
        if (kind >= 7) {
            stroke.points.push_back(RandomScreenPoint());
            stroke.seconds = 0.1 + 0.9 * Random(10) / 10.0;
        }
        // Only the pressed point matters, not where a drag ends. Returning here leaves mischiefAt_
        // alone, so another try may come in the next free frame.
        if (Avoided(stroke.points.front())) return;
        const glm::vec2 a = world_.camera().ScreenToCanvas(stroke.points.front());
        const glm::vec2 b = world_.camera().ScreenToCanvas(stroke.points.back());
        Log::Info(
            kind >= 7
                ? Cat("Autoplay: mischief drag (", std::lround(a.x), ",", std::lround(a.y),
                      ") to (", std::lround(b.x), ",", std::lround(b.y), ")")
                : Cat("Autoplay: mischief tap at (", std::lround(a.x), ",", std::lround(a.y), ")"));
        Start(std::move(stroke));
    }
    mischiefAt_ = Now() + 0.05 * Random(12);
}

void Bot::Update() {
    // CanTouch tells one look from the next by this number, so it advances before any strategy
    // runs.
    ++frame_;
    if (finished_) return;
    if (SceneChanged()) SceneShown();
    // SceneShown may just have reached the round limit.
    if (finished_) return;
    if (sceneTime() > options_.sceneBound) {
        Stuck(Cat("for ", options_.sceneBound, " s"));
        return;
    }
    if (!roundStarts_.empty() && Now() - roundStartedAt_ > options_.roundBound) {
        Stuck(Cat("with round ", rounds_ + 1, " unfinished after ", options_.roundBound, " s"));
        return;
    }
    // The time limits above are checked even during a gesture, but no new move is chosen until the
    // queue is empty.
    if (!strokes_.empty()) {
        RunStroke();
        return;
    }
    // Mischief does not wait for the strategy's pauses: it strikes during slides and fades.
    if (mischiefRound_ && Now() >= mischiefAt_ && Chance(options_.mischiefShare)) {
        Mischief();
        return;
    }
    if (Now() < busyUntil_) return;
    const auto it = strategies_.find(scene_);
    if (it == strategies_.end()) {
        WaitFor("a strategy for this scene");
        return;
    }
    // The pause below runs from the start of the gesture, 0.15 to 0.5 s; a longer drag outlasts
    // it, and the strategy is then asked again in the frame after the release.
    it->second(*this);
    // A finger lifted, a look, and the next move: as quick as a child, never in the same frame.
    if (!strokes_.empty()) Pause(0.15 + 0.05 * Random(8));
}

}  // namespace vz
