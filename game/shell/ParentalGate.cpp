// The parental gate: its question, the digits typed, the pause after a miss and the link it
// holds back.
#include "game/shell/ParentalGate.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldContext.h"
#include "engine/ui/Text.h"
#include "game/shell/Sfx.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(ParentalGate, Component) {
    t.Field("gate", &ParentalGate::gate);
    t.Field("question", &ParentalGate::question);
    t.Field("entry", &ParentalGate::entry);
    t.Field("pad", &ParentalGate::pad);
    t.Field("countdown", &ParentalGate::countdown);
    t.Operation("DigitClicked", &ParentalGate::DigitClicked);
    t.Operation("StrayClicked", &ParentalGate::StrayClicked);
    t.Operation("CancelClicked", &ParentalGate::CancelClicked);
    t.Operation("OnBackKey", &ParentalGate::OnBackKey);
}

namespace {
// The misses of the whole run, not of one scene's gate: a child who leaves the scene and taps
// the next scene's link finds the gates still shut. Counted in unscaled time, since the gate
// itself holds game time still.
struct GatePause {
    int misses = 0;     // wrong answers since the last right one
    double until = -1;  // unscaled time at which the gates open again
};

Random& QuestionRandom() {
    // Not the world's seeded numbers: those repeat from launch to launch, and a child would
    // learn the first answer.
    static Random random{std::random_device{}()};
    return random;
}

void TraceGate(const std::string& link, const char* outcome,
               nlohmann::json fields = nlohmann::json::object()) {
    fields["link"] = link;
    fields["outcome"] = outcome;
    Trace::Event("gate", std::move(fields));
}

ParentalGate* Placed(World& world) {
    GameObject* placed = world.Find(ObjectName::kParentalGate);
    return placed ? placed->GetComponent<ParentalGate>() : nullptr;
}
}  // namespace

void ParentalGate::SeedQuestions(std::uint32_t seed) {
    QuestionRandom().Seed(seed);
}

ParentalGate* ParentalGate::For(World& world) {
    if (ParentalGate* placed = Placed(world)) return placed;
    GameObject* made = world.Instantiate(TemplatePath::kParentalGate);
    if (!made) return nullptr;
    made->SetName(ObjectName::kParentalGate);
    auto* gate = made->GetComponent<ParentalGate>();
    if (!gate) Log::Error(Cat(TemplatePath::kParentalGate, ": no ParentalGate on its root"));
    return gate;
}

ParentalGate* ParentalGate::Up(World& world) {
    ParentalGate* gate = Placed(world);
    return gate && gate->up() ? gate : nullptr;
}

ParentalGate* ParentalGate::Asking(World& world) {
    ParentalGate* gate = Placed(world);
    return gate && gate->asking() ? gate : nullptr;
}

bool ParentalGate::TakesBackKey(World& world) {
    const ParentalGate* gate = Placed(world);
    return gate && (gate->up_ || gate->backKeyFrame_ == world.time().frameCount);
}

void ParentalGate::Start() {
    if (!up_ && gate) gate->SetActive(false);
}

void ParentalGate::OnDestroy() {
    // The scene went with the gate up: the next scene must not inherit its freeze.
    if (up_) world().time().timeScale = heldTimeScale_;
}

double ParentalGate::PauseLeft() {
    // A hair less than what is left, so that frames of 1/60 s that add up to a whole second
    // show that second, not the one above it.
    const GatePause& pause = world().context().Get<GatePause>();
    return std::max(0.0, pause.until - world().time().unscaledTime - 1e-6);
}

void ParentalGate::Ask(std::string link, std::function<void()> onPass) {
    if (!gate || !question || !entry || !pad || !countdown) {
        // Without its parts nobody could pass it, so nothing opens: better than a free door.
        Log::Error(Cat("parental gate on \"", gameObject().name(),
                       "\" lacks its panel, question, entry, pad or countdown: ", link,
                       " not opened"));
        return;
    }
    if (up_) {
        Log::Info(Cat("parental gate: ", link_, " given up for ", link));
        TraceGate(link_, "replaced");
    } else {
        heldTimeScale_ = world().time().timeScale;
    }
    link_ = std::move(link);
    onPass_ = std::move(onPass);
    up_ = true;
    world().time().timeScale = 0;
    gate->SetActive(true);
    if (PauseLeft() > 0) {
        ShowPause();
        return;
    }
    NewQuestion();
}

void ParentalGate::ShowPause() {
    pausing_ = true;
    question->text.clear();
    pad->SetActive(false);
    entry->gameObject().SetActive(false);
    countdown->gameObject().SetActive(true);
    shownSeconds_ = int(std::ceil(PauseLeft()));
    countdown->text = std::to_string(shownSeconds_);
    Log::Info(Cat("parental gate: shut for ", shownSeconds_, " s more, ", link_, " waits"));
    TraceGate(link_, "locked", {{"seconds", shownSeconds_}});
}

void ParentalGate::NewQuestion() {
    // Two numbers of two digits whose sum has three: a moment's sum for a grown-up, and a
    // thousand ways to type three digits for a child who guesses. The sum's digits differ, so a
    // child who taps one key, or two in turn, never types it.
    Random& random = QuestionRandom();
    int a = 0, b = 0;
    do {
        a = random.Range(51, 100);
        b = random.Range(51, 100);
        answer_ = std::to_string(a + b);
    } while (answer_[0] == answer_[1] || answer_[1] == answer_[2] || answer_[0] == answer_[2]);
    typed_.clear();
    pausing_ = false;
    pad->SetActive(true);
    entry->gameObject().SetActive(true);
    countdown->gameObject().SetActive(false);
    question->text = Cat(a, " + ", b, " = ?");
    ShowEntry();
    Log::Info(Cat("parental gate: asked before ", link_));
    // The trace shows what the grown-up sees, so a run driven from outside (the browser test)
    // can answer as one would.
    TraceGate(link_, "asked", {{"question", question->text}});
}

void ParentalGate::ShowEntry() {
    std::string shown;
    for (size_t i = 0; i < answer_.size(); ++i) {
        if (i) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    entry->text = shown;
}

void ParentalGate::Update() {
    if (!pausing()) return;
    const double left = PauseLeft();
    if (left <= 0) {
        NewQuestion();
        return;
    }
    if (const int seconds = int(std::ceil(left)); seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown->text = std::to_string(seconds);
    }
}

void ParentalGate::DigitClicked(int digit) {
    if (!asking() || digit < 0 || digit > 9) return;
    Click();
    typed_ += char('0' + digit);
    ShowEntry();
    if (typed_.size() < answer_.size()) return;
    GatePause& pause = world().context().Get<GatePause>();
    if (typed_ != answer_) {
        pause.until =
            world().time().unscaledTime +
            std::min(kLongestPause, kFirstPause * std::pow(2.0, std::min(pause.misses, 30)));
        ++pause.misses;
        Close("wrong");
        return;
    }
    pause = {};
    std::function<void()> pass = std::move(onPass_);
    Close("passed");
    if (pass) pass();
}

void ParentalGate::StrayClicked() {
    // A grown-up aims at the keys; taps anywhere else on the gate are a child's.
    if (!asking()) return;
    Log::Info("parental gate: tapped beside the keys");
    Miss();
}

void ParentalGate::Miss() {
    GatePause& pause = world().context().Get<GatePause>();
    pause.until = world().time().unscaledTime +
                  std::min(kLongestPause, kFirstPause * std::pow(2.0, std::min(pause.misses, 30)));
    ++pause.misses;
    Close("wrong");
}

void ParentalGate::CancelClicked() {
    if (!up_) return;
    Click();
    Close("cancelled");
}

void ParentalGate::OnBackKey() {
    if (!up_) return;
    backKeyFrame_ = world().time().frameCount;
    Close("cancelled");
}

void ParentalGate::Close(const char* outcome) {
    up_ = false;
    pausing_ = false;
    onPass_ = nullptr;
    typed_.clear();
    world().time().timeScale = heldTimeScale_;
    if (gate) gate->SetActive(false);
    Log::Info(std::string_view(outcome) == "passed"
                  ? Cat("parental gate: passed, opening ", link_)
                  : Cat("parental gate: ", outcome, ", ", link_, " not opened"));
    TraceGate(link_, outcome);
}

void ParentalGate::Click() {
    if (Sfx* sfx = Sfx::Find(world())) sfx->PlayButtonSound();
}

}  // namespace vz
