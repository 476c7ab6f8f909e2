// Bot: what it sees of the screen, its finger, the scene clock that catches a game that stops
// moving on, and mischief.
#include "engine/ui/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace vz {
namespace {

glm::vec2 Along(const std::vector<glm::vec2>& points, double progress) {
    if (points.size() < 2) return points.front();
    const double at = std::clamp(progress, 0.0, 1.0) * double(points.size() - 1);
    const size_t i = std::min(points.size() - 2, size_t(at));
    return points[i] + (points[i + 1] - points[i]) * float(at - double(i));
}

}  // namespace

bool SelfOrUnder(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().IsChildOf(ancestor.transform());
}

Bot::Bot(World& world, BotOptions options, std::function<void()> pressBack, Probe probe)
    : world_(world),
      events_(EventSystem::For(world)),
      options_(options),
      pressBack_(std::move(pressBack)),
      probe_(std::move(probe)),
      inspector_(world),
      random_(options.seed) {
    mischiefRound_ = options_.mischief;
    inspector_.SetFrameBudget(options_.frameBudget);
}

int Bot::exitCode() const {
    if (exitCode_ != 0) return exitCode_;
    return inspector_.failures().empty() ? 0 : 4;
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
    if (screen.x < 0 || screen.y < 0 || screen.x >= float(s.width) || screen.y >= float(s.height))
        return false;
    GameObject* handler = EventSystem::For(world).HandlerAt(screen);
    return handler && (SelfOrUnder(*handler, object) || SelfOrUnder(object, *handler));
}

bool Bot::Reaches(const GameObject& object, glm::vec2 screen) const {
    return PressReaches(world_, object, screen);
}

bool Bot::CanTouch(std::string_view path) const {
    GameObject* object = Find(path);
    if (!object) return false;
    const glm::vec2 screen = Centre(*object);
    if (!Reaches(*object, screen)) return false;
    Seen& seen = seen_[std::string(path)];
    // A sway or a pulse keeps the point the bot saw on the object; a slide takes it away.
    if (seen.frame != frame_)
        seen = {screen, frame_, seen.frame >= 0 && Reaches(*object, seen.screen)};
    return seen.still;
}

bool Bot::Settled(std::string_view path, double seconds) {
    GameObject* object = Find(path);
    if (!object) return false;
    const glm::vec2 screen = Centre(*object);
    Still& still = still_[std::string(path)];
    if (glm::length(screen - still.screen) > 0.5f || still.since == 0) still = {screen, Now()};
    return CanTouch(path) && Now() - still.since >= seconds;
}

// The press goes in at once, in the frame in which the bot looked at what lies there.
void Bot::Start(Stroke stroke) {
    stroke.startedAt = Now();
    strokes_.push_back(std::move(stroke));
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
    const std::string text =
        Cat("tap \"", path, "\" at (", std::lround(canvas.x), ",", std::lround(canvas.y), ")");
    Log::Info("Autoplay: " + text);
    inspector_.Gesture(text);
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
    const glm::vec2 centre = stroke.points.back();
    for (const glm::vec2 p : around) stroke.points.push_back(centre + p * scale);
    if (!around.empty()) names += Cat(" and on through ", around.size(), " points");
    const std::string text = Cat("drag \"", from, "\"", names, " in ", seconds, " s");
    Log::Info("Autoplay: " + text);
    inspector_.Gesture(text);
    Start(std::move(stroke));
    return true;
}

void Bot::Back() {
    Log::Info("Autoplay: back key");
    inspector_.Gesture("back key");
    if (pressBack_) pressBack_();
}

void Bot::GateAnswered(bool right) {
    Log::Info(Cat("Autoplay: gate answered ", right ? "right" : "wrong"));
    inspector_.GateAnswered(right);
}

void Bot::Pause(double seconds) {
    busyUntil_ = std::max(busyUntil_, Now() + seconds);
}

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
    strokes_.erase(strokes_.begin());
    fingerUpAt_ = Now();
}

// The mark follows the pointer while it is down and stays a moment after it lifts, so a quick
// tap is seen too. It takes no presses: it is drawn over the game, not part of it.
void Bot::ShowFinger() {
    constexpr double kLinger = 0.3;
    constexpr float kSize = 110;  // canvas units
    const bool shown = events_.pointerDown() || (fingerUpAt_ >= 0 && Now() - fingerUpAt_ < kLinger);
    GameObject* mark = finger_.Get();
    if (!mark) {
        if (!shown) return;
        GameObject* root = world_.CreateObject("Bot Finger", nullptr, true);
        root->DontDestroyOnLoad();
        root->AddComponent<Canvas>()->sortingOrder = 32000;
        mark = world_.CreateObject("Mark", &root->transform(), true);
        auto* image = mark->AddComponent<Image>();
        image->raycastTarget = false;
        if (!fingerPicture_.empty())
            image->sprite = world_.resources().Load<Sprite>(fingerPicture_);
        if (!image->sprite) image->SetColor({1, 0.3f, 0.5f, 0.6f});  // a plain touch mark
        mark->rectTransform()->SetSizeDelta({kSize, kSize});
        finger_ = mark;
    }
    mark->SetActive(shown);
    if (!shown) return;
    // The hand's fingertip, at its top left, is where it presses.
    const glm::vec2 at = world_.camera().ScreenToCanvas(events_.pointerPosition());
    mark->rectTransform()->SetAnchoredPosition(at + glm::vec2(kSize * 0.35f, -kSize * 0.4f));
}

bool Bot::SceneChanged() {
    if (sceneMarker_.Get() && world_.activeScene().name == scene_) return false;
    sceneMarker_ = nullptr;
    for (Transform* root : world_.roots()) {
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
    notes_.clear();
    seen_.clear();
    still_.clear();
    Pause(0.3 + 0.1 * Random(5));  // a look at the new scene before the first move
    waitingFor_ = "the scene to move on";
    Log::Info(Cat("Autoplay: scene \"", scene_, "\"", mischiefRound_ ? " (mischief)" : ""));
    inspector_.SceneShown(scene_);
    if (std::find(roundStarts_.begin(), roundStarts_.end(), scene_) == roundStarts_.end()) return;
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
    if (probe_) probe_(counts);
    std::string text = "Autoplay: home";
    for (const auto& [key, value] : counts.items()) text += Cat(" ", key, "=", value.dump());
    Log::Info(text);
}

void Bot::GameQuit() {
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
    return {std::uniform_real_distribution<float>(0, float(s.width))(random_),
            std::uniform_real_distribution<float>(0, float(s.height))(random_)};
}

bool Bot::Avoided(glm::vec2 screen) const {
    GameObject* handler = events_.HandlerAt(screen);
    if (!handler) return false;
    return std::any_of(avoided_.begin(), avoided_.end(), [&](const std::string& path) {
        GameObject* object = Find(path);
        return object && SelfOrUnder(*handler, *object);
    });
}

// A child who does not wait: anywhere, during slides and fades too.
void Bot::Mischief() {
    const int kind = Random(10);
    if (kind == 0) {
        Log::Info("Autoplay: mischief back key");
        inspector_.Gesture("mischief back key");
        if (pressBack_) pressBack_();
    } else {
        Stroke stroke;
        stroke.points.push_back(RandomScreenPoint());
        if (kind >= 7) {
            stroke.points.push_back(RandomScreenPoint());
            stroke.seconds = 0.1 + 0.9 * Random(10) / 10.0;
        }
        if (Avoided(stroke.points.front())) return;
        const glm::vec2 a = world_.camera().ScreenToCanvas(stroke.points.front());
        const glm::vec2 b = world_.camera().ScreenToCanvas(stroke.points.back());
        const std::string text =
            kind >= 7 ? Cat("mischief drag (", std::lround(a.x), ",", std::lround(a.y), ") to (",
                            std::lround(b.x), ",", std::lround(b.y), ")")
                      : Cat("mischief tap at (", std::lround(a.x), ",", std::lround(a.y), ")");
        Log::Info("Autoplay: " + text);
        inspector_.Gesture(text);
        Start(std::move(stroke));
    }
    mischiefAt_ = Now() + 0.05 * Random(12);
}

// A turned tablet, a window dragged to another shape, full screen and back, the game sent to
// the background: what a window system does to a game at any moment. The shapes run from a
// tall phone's 9:21 to a wide 21:9, each of about the area the window started with.
void Bot::WindowMischief() {
    const Screen& s = world_.camera().screen();
    if (baseArea_ <= 0) baseArea_ = double(s.width) * double(s.height);
    const int kind = Random(10);
    std::string text;
    if (fullscreen_ || (kind == 0 && host_.toggleFullscreen)) {
        fullscreen_ = !fullscreen_;
        text = fullscreen_ ? "window to full screen" : "window back from full screen";
        Log::Info("Autoplay: " + text);
        inspector_.Gesture(text);
        host_.toggleFullscreen();
    } else if (kind == 1 && host_.minimise) {
        const double seconds = 0.3 + 0.1 * Random(8);
        text = Cat("window minimised for ", seconds, " s");
        Log::Info("Autoplay: " + text);
        inspector_.Gesture(text);
        host_.minimise(seconds);
    } else if (host_.resize) {
        static constexpr double kShapes[] = {9 / 21.0, 9 / 19.5, 9 / 16.0, 3 / 4.0,
                                             1.0,      4 / 3.0,  16 / 9.0, 21 / 9.0};
        const double shape = kShapes[Random(int(std::size(kShapes)))];
        const int width = int(std::lround(std::sqrt(baseArea_ * shape)));
        const int height = int(std::lround(std::sqrt(baseArea_ / shape)));
        text = Cat("window to ", width, "x", height);
        Log::Info("Autoplay: " + text);
        inspector_.Gesture(text);
        host_.resize(width, height);
    }
    inspector_.WindowChanged();
}

void Bot::LookForLinks() {
    if (!host_.linksOpened) return;
    const std::vector<std::string> links = host_.linksOpened();
    for (; linksSeen_ < links.size(); ++linksSeen_) {
        Log::Info(Cat("Autoplay: link opened: ", links[linksSeen_]));
        inspector_.LinkOpened(links[linksSeen_]);
    }
}

void Bot::Update() {
    ++frame_;
    if (finished_) return;
    if (SceneChanged()) SceneShown();
    if (finished_) return;
    LookForLinks();
    inspector_.Look();
    if (options_.showFinger) ShowFinger();
    if (mischiefRound_ && options_.windowEvery > 0 &&
        (host_.resize || host_.toggleFullscreen || host_.minimise)) {
        if (windowAt_ < 0) windowAt_ = Now() + options_.windowEvery * (0.2 + 1.6 * Random(10) / 10);
        if (Now() >= windowAt_) {
            windowAt_ = -1;
            WindowMischief();
        }
    }
    // A child who does not wait, and a window that keeps changing, slow every scene down.
    const double sceneBound = options_.sceneBound * (mischiefRound_ ? 2 : 1);
    if (sceneTime() > sceneBound) {
        Stuck(Cat("for ", sceneBound, " s"));
        return;
    }
    if (!roundStarts_.empty() && Now() - roundStartedAt_ > options_.roundBound) {
        Stuck(Cat("with round ", rounds_ + 1, " unfinished after ", options_.roundBound, " s"));
        return;
    }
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
    it->second(*this);
    // A finger lifted, a look, and the next move: as quick as a child, never in the same frame.
    if (!strokes_.empty()) Pause(0.15 + 0.05 * Random(8));
}

}  // namespace vz
