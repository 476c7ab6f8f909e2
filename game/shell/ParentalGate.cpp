// The parental gate: its question, its answers and the link it holds back.
#include "game/shell/ParentalGate.h"

#include <algorithm>
#include <array>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/shell/Sfx.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(ParentalGate, Component) {
    t.Field("gate", &ParentalGate::gate);
    t.Field("question", &ParentalGate::question);
    t.Field("answers", &ParentalGate::answers);
    t.Operation("AnswerClicked", &ParentalGate::AnswerClicked);
    t.Operation("CancelClicked", &ParentalGate::CancelClicked);
    t.Operation("OnBackKey", &ParentalGate::OnBackKey);
}

namespace {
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

ParentalGate* ParentalGate::For(World& world) {
    if (ParentalGate* placed = Placed(world)) return placed;
    GameObject* made = world.Instantiate(TemplatePath::kParentalGate);
    if (!made) return nullptr;
    made->SetName(ObjectName::kParentalGate);
    auto* gate = made->GetComponent<ParentalGate>();
    if (!gate) Log::Error(Cat(TemplatePath::kParentalGate, ": no ParentalGate on its root"));
    return gate;
}

ParentalGate* ParentalGate::Asking(World& world) {
    ParentalGate* gate = Placed(world);
    return gate && gate->asking() ? gate : nullptr;
}

bool ParentalGate::TakesBackKey(World& world) {
    const ParentalGate* gate = Placed(world);
    return gate && (gate->asking_ || gate->backKeyFrame_ == world.time().frameCount);
}

void ParentalGate::Start() {
    if (!asking_ && gate) gate->SetActive(false);
}

void ParentalGate::OnDestroy() {
    // The scene went with the gate up: the next scene must not inherit its freeze.
    if (asking_) world().time().timeScale = heldTimeScale_;
}

void ParentalGate::Ask(std::string link, std::function<void()> onPass) {
    if (!gate || !question || answers.size() < 2) {
        // Without its parts nobody could pass it, so nothing opens: better than a free door.
        Log::Error(Cat("parental gate on \"", gameObject().name(),
                       "\" lacks its panel, question or answers: ", link, " not opened"));
        return;
    }
    if (asking_) {
        Log::Info(Cat("parental gate: ", link_, " given up for ", link));
        TraceGate(link_, "replaced");
    } else {
        heldTimeScale_ = world().time().timeScale;
    }
    link_ = std::move(link);
    onPass_ = std::move(onPass);
    asking_ = true;
    NewQuestion();
    world().time().timeScale = 0;
    gate->SetActive(true);
    Log::Info(Cat("parental gate: asked before ", link_));
    // The trace shows what the grown-up sees, so a run driven from outside (the browser test)
    // can answer as one would.
    nlohmann::json shown = nlohmann::json::array();
    for (const Ref<Text>& answer : answers) shown.push_back(answer.Get() ? answer.Get()->text : "");
    TraceGate(link_, "asked", {{"question", question->text}, {"answers", std::move(shown)}});
}

void ParentalGate::NewQuestion() {
    // Two numbers of two digits: a sum that takes a grown-up a moment, and whose wrong choices
    // sit next to the right one (ten off, one off). Not from the world's seeded numbers: those
    // repeat from launch to launch, and a child would learn where the first answer sits.
    static Random random{std::random_device{}()};
    const int a = random.Range(12, 50), b = random.Range(12, 50);
    const int sum = a + b;
    std::array<int, 6> near = {sum - 10, sum + 10, sum - 1, sum + 1, sum + 11, sum - 9};
    for (int i = int(near.size()) - 1; i > 0; --i) std::swap(near[i], near[random.Range(0, i + 1)]);
    rightChoice_ = random.Range(0, int(answers.size()));
    size_t next = 0;
    for (int i = 0; i < int(answers.size()); ++i) {
        const int shown = i == rightChoice_ ? sum : near[next++ % near.size()];
        if (Text* label = answers[i].Get()) label->text = std::to_string(shown);
    }
    question->text = Cat(a, " + ", b, " = ?");
}

void ParentalGate::AnswerClicked(int choice) {
    if (!asking_) return;
    Click();
    if (choice != rightChoice_) {
        Close("wrong");
        return;
    }
    std::function<void()> pass = std::move(onPass_);
    Close("passed");
    if (pass) pass();
}

void ParentalGate::CancelClicked() {
    if (!asking_) return;
    Click();
    Close("cancelled");
}

void ParentalGate::OnBackKey() {
    if (!asking_) return;
    backKeyFrame_ = world().time().frameCount;
    Close("cancelled");
}

void ParentalGate::Close(const char* outcome) {
    asking_ = false;
    onPass_ = nullptr;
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
