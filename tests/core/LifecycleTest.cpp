// The order of component callbacks, including objects made and destroyed inside callbacks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneFile.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

using Strings = std::vector<std::string>;

// Runs a hook from a chosen callback, to make and destroy things mid-frame.
class Hooked : public Component {
    VZ_COMPONENT(Hooked)
  public:
    // Each hook is handed the component it runs on, so a lambda can reach the world without
    // capturing it. A hook left unset is skipped.
    std::function<void(Hooked&)> onStart, onUpdate, onDestroy;
    // Counted before the hook runs, so an update still counts when its hook destroys something.
    int updates = 0;
    void Start() override {
        // Written before the hook runs, so whatever the hook causes comes later in the journal.
        Journal().push_back("hooked.Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        Journal().push_back("hooked.OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};
// Registers no operations, which is what lets the message test use it as a component that does not
// answer "Count".
VZ_REGISTER(Hooked, Component) {}

// One operation name with three argument kinds.
class Overloaded : public Component {
    VZ_COMPONENT(Overloaded)
  public:
    std::vector<std::string> heard;
    void Say() { heard.push_back("none"); }
    void SayNumber(int n) { heard.push_back("int " + std::to_string(n)); }
    void SayText(std::string text) { heard.push_back("text " + text); }
};
// Three methods under one name; the type of the argument given with "Say" decides which of them
// runs.
VZ_REGISTER(Overloaded, Component) {
    t.Operation("Say", &Overloaded::Say);
    t.Operation("Say", &Overloaded::SayNumber);
    t.Operation("Say", &Overloaded::SayText);
}

// The journal is shared by the tests of the program, so it is emptied before each one. The quiet
// log is declared before the world and therefore outlives it, covering what the world logs while
// it is torn down.
class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal().clear(); }
    QuietLog quiet;
    World world{FixtureOptions()};
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateDestroyAtFrameEnd) {
    GameObject* g = world.CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    r->label = "a";
    r->logUpdates = true;
    EXPECT_EQ(Journal(), (Strings{"rec.Awake", "rec.OnEnable"}));  // label set after Awake
    Journal().clear();
    // Two frames show that Start comes once, ahead of the first Update, while Update comes in
    // both.
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
    EXPECT_EQ(Journal(), (Strings{"a.Start", "a.Update", "a.Update"}));
    Journal().clear();
    Object::Destroy(g);
    EXPECT_EQ(world.Find("A"), g);  // still answers until the frame ends
    world.Step(1 / 60.f);
    EXPECT_EQ(Journal(), (Strings{"a.OnDisable", "a.OnDestroy"}));  // no Update once destroyed
    EXPECT_EQ(world.Find("A"), nullptr);
}

// Only the parent is switched off; the child, itself never deactivated, must still wait.
TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("Child", &parent->transform());
    child->AddComponent<Recorder>()->logUpdates = true;
    world.Step(1 / 60.f);
    EXPECT_TRUE(Journal().empty());
    // Awake and OnEnable come inside SetActive, before any Step; Start and Update need the next
    // frame.
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"rec.Awake", "rec.OnEnable"}));
    world.Step(1 / 60.f);
    EXPECT_EQ(Journal(), (Strings{"rec.Awake", "rec.OnEnable", "rec.Start", "rec.Update"}));
    Journal().clear();
    parent->SetActive(false);
    world.Step(1 / 60.f);
    // Deactivating gives OnDisable alone: no Update that frame, and no OnDestroy, since the object
    // still exists.
    EXPECT_EQ(Journal(), (Strings{"rec.OnDisable"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrameAndDestroyedOnesGetNoMoreCalls) {
    GameObject* maker = world.CreateObject("Maker");
    auto* h = maker->AddComponent<Hooked>();
    Hooked* made = nullptr;
    // The hook runs each frame, so the guard keeps it from making a second object in the second
    // step.
    h->onUpdate = [&](Hooked& self) {
        if (made) return;
        made = self.world().CreateObject("Made")->AddComponent<Hooked>();
    };
    world.Step(1 / 60.f);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->updates, 0);  // added during the Update pass: waits for the next frame
    world.Step(1 / 60.f);
    EXPECT_EQ(made->updates, 1);

    // Destroyed by an earlier component in the same Update pass: skipped at once.
    h->onUpdate = [&](Hooked&) { Object::Destroy(&made->gameObject()); };
    // Taken while the object still exists. The raw pointer dangles after the step, whereas the Ref
    // can be asked whether its target is alive.
    Ref<Hooked> madeRef = made;
    world.Step(1 / 60.f);
    EXPECT_FALSE(madeRef.Alive());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "hooked.OnDestroy"), 1);
}

// A's OnDestroy destroys B while the frame's destructions are already under way, and one Step must
// remove both. The three Starts are A's, B's and that of "FromStart", which has no hooks of its
// own and so ends the chain.
TEST_F(LifecycleTest, DestroyInsideOnDestroyAndCreateInsideStartAreSafe) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    auto* ha = a->AddComponent<Hooked>();
    ha->onDestroy = [b](Hooked&) { Object::Destroy(b); };
    ha->onStart = [](Hooked& self) {
        self.world().CreateObject("FromStart")->AddComponent<Hooked>();
    };
    b->AddComponent<Hooked>();
    world.Step(1 / 60.f);
    // Both Starts ran in the same frame, including the one created by a Start.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "hooked.Start"), 3);
    Object::Destroy(a);
    world.Step(1 / 60.f);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", &parent->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef = child;
    world.Step(1 / 60.f);
    Object::Destroy(parent);
    world.Step(1 / 60.f);
    EXPECT_FALSE(childRef.Alive());
    // Only the child carries a Recorder, so this entry can have come from the child alone.
    EXPECT_EQ(Journal().back(), "rec.OnDestroy");
}

TEST_F(LifecycleTest, MessagesReachEveryComponentThatOffersTheOperation) {
    GameObject* g = world.CreateObject("Target");
    auto* a = g->AddComponent<Recorder>();
    auto* b = g->AddComponent<Recorder>();
    g->AddComponent<Hooked>();  // has no "Count": skipped
    // SendMessage returns true when something received the message; both recorders get the 3, so
    // delivery does not stop at the first.
    EXPECT_TRUE(g->SendMessage("Count", 3));
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);
    // With requireReceiver set, a message nobody takes is also logged, naming the operation and
    // the object.
    EXPECT_FALSE(g->SendMessage("NoSuchOperation", {}, /*requireReceiver=*/true));
    EXPECT_TRUE(Log::Contains("message \"NoSuchOperation\" to \"Target\" has no receiver"));
}

TEST_F(LifecycleTest, OverloadedOperationsAreChosenByTheirArgument) {
    GameObject* g = world.CreateObject("Speaker");
    auto* o = g->AddComponent<Overloaded>();
    g->SendMessage("Say", 3);
    g->SendMessage("Say", std::string("hi"));
    g->SendMessage("Say");
    // Invoke calls by name after a delay, here 0.1 s, and carries no argument. Running 0.2 s
    // leaves time for it, and it adds the second "none" at the end of the list.
    o->Invoke("Say", 0.1f);
    RunFor(world, 0.2);
    EXPECT_EQ(o->heard, (std::vector<std::string>{"int 3", "text hi", "none", "none"}));

    // Scene-file bindings pick the overload their argument fits.
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "S", "id": "s", "components": [{"type": "Overloaded"}]},
        {"name": "R", "components": [{"type": "Recorder", "onPoke": [
            {"target": "#s", "op": "Say", "arg": 7}, {"target": "#s", "op": "Say", "arg": "yo"},
            {"target": "#s", "op": "Say"}]}]}]})");
    // The context gathers errors during the build, so the check on ctx.errors shows that all three
    // bindings found a fitting overload.
    LoadContext ctx(world, "t.json");
    SceneFile::BuildScene(doc, ctx);
    EXPECT_TRUE(ctx.errors.empty());
    // Poke raises onPoke, whose bindings run in the order the file lists them: 7, "yo", then no
    // argument.
    world.Find("R")->GetComponent<Recorder>()->Poke();
    EXPECT_EQ(world.Find("S")->GetComponent<Overloaded>()->heard,
              (std::vector<std::string>{"int 7", "text yo", "none"}));
}

}  // namespace
}  // namespace vz::test
