// Trigger contacts: which pairs make them, enter and exit once each, and exits when a body, a
// collider or an object goes away during an overlap.
#include <gtest/gtest.h>

#include "tests/physics/Support.h"
#include "tests/support/TestWorld.h"

namespace vz::test {

// ContactLog is declared in a header that other tests can include, so its registration stands
// once, here in a source file. It sits outside the unnamed namespace because the class belongs to
// vz::test itself.
VZ_REGISTER(ContactLog, Component) {}

namespace {

using Strings = std::vector<std::string>;

enum class Shape { Box, Circle, Edge };
enum class Body { None, Static, Kinematic, Dynamic };

// One object of a pair: its collider's shape, whether that collider is a trigger, and the body
// that goes with it, if any.
struct Side {
    Shape shape;
    bool trigger;
    Body body;
};

// Adds the collider first and then the body, if one is asked for. The ASSERT inside leaves this
// function alone, so a failure here does not stop the calling test.
void Equip(GameObject& g, const Side& side) {
    Collider2D* c = nullptr;
    switch (side.shape) {
        case Shape::Box:
            c = g.AddComponent<BoxCollider2D>();
            break;
        case Shape::Circle:
            c = g.AddComponent<CircleCollider2D>();
            // In canvas units: half of the default 100-unit picture, or 0.5 world units under the
            // canvas's 0.01 scale.
            static_cast<CircleCollider2D*>(c)->radius = 50;
            break;
        case Shape::Edge:
            c = g.AddComponent<EdgeCollider2D>();
            // A level line through the object's middle, 120 units long, so it reaches 10 units
            // past a 100-unit picture on both sides.
            static_cast<EdgeCollider2D*>(c)->SetPoints({{-60, 0}, {60, 0}});
            break;
    }
    c->isTrigger = side.trigger;
    // Without a body the collider stands alone; this is the half of the pair that needs its
    // partner to bring one.
    if (side.body == Body::None) return;
    Rigidbody2D* rb = Physics2D::AddBody(g);
    ASSERT_NE(rb, nullptr);
    rb->gravityScale = 0;  // so a dynamic one stays where the test puts it
    rb->bodyType = side.body == Body::Static      ? RigidbodyType2D::Static
                   : side.body == Body::Kinematic ? RigidbodyType2D::Kinematic
                                                  : RigidbodyType2D::Dynamic;
}

// `contact` holds for both sides at once: either both logs hear of the overlap or neither does.
struct PairCase {
    const char* name;
    Side mover;
    Side still;
    bool contact;
};

// The trigger and the body may be on different objects: a trigger without a body meets a dynamic
// collider and still makes contact. The kind of body does not matter either, as two static ones
// show. The four failing pairs lack a body on both sides or a trigger on both sides.
TEST(TriggerContactTest, PairsMakeContactsOnlyWithATriggerAndABodyOnEitherSide) {
    const PairCase cases[] = {
        {"kinematic trigger, collider without body",
         {Shape::Box, true, Body::Kinematic},
         {Shape::Box, false, Body::None},
         true},
        {"collider without body, kinematic trigger",
         {Shape::Box, false, Body::None},
         {Shape::Box, true, Body::Kinematic},
         true},
        {"static trigger, collider without body",
         {Shape::Circle, true, Body::Static},
         {Shape::Box, false, Body::None},
         true},
        {"static trigger, static collider",
         {Shape::Box, true, Body::Static},
         {Shape::Circle, false, Body::Static},
         true},
        {"dynamic trigger, static collider",
         {Shape::Circle, true, Body::Dynamic},
         {Shape::Box, false, Body::Static},
         true},
        {"trigger without body, kinematic trigger",
         {Shape::Box, true, Body::None},
         {Shape::Circle, true, Body::Kinematic},
         true},
        {"trigger without body, dynamic collider",
         {Shape::Box, true, Body::None},
         {Shape::Circle, false, Body::Dynamic},
         true},
        {"kinematic trigger, kinematic collider",
         {Shape::Box, true, Body::Kinematic},
         {Shape::Box, false, Body::Kinematic},
         true},
        {"kinematic trigger, edge without body",
         {Shape::Box, true, Body::Kinematic},
         {Shape::Edge, false, Body::None},
         true},
        {"kinematic edge trigger, collider without body",
         {Shape::Edge, true, Body::Kinematic},
         {Shape::Box, false, Body::None},
         true},
        {"trigger without body, collider without body",
         {Shape::Box, true, Body::None},
         {Shape::Box, false, Body::None},
         false},
        {"collider without body, trigger without body",
         {Shape::Box, false, Body::None},
         {Shape::Box, true, Body::None},
         false},
        {"kinematic collider, collider without body",
         {Shape::Box, false, Body::Kinematic},
         {Shape::Box, false, Body::None},
         false},
        {"dynamic collider, static collider",
         {Shape::Circle, false, Body::Dynamic},
         {Shape::Box, false, Body::Static},
         false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        // A new world for each pair, so no contact or body carries over from the case before.
        World world{FixtureOptions()};
        RectTransform& canvas = MakeCanvas(world);
        // The pictures are 100 wide, so the mover's right edge is at -350 and the still one's left
        // edge at -50. They start well apart, and any enter must come from the move below.
        GameObject* mover = MakePicture(world, canvas, "Mover", {-400, 0});
        GameObject* still = MakePicture(world, canvas, "Still", {0, 0});
        Equip(*mover, c.mover);
        Equip(*still, c.still);
        auto* moverLog = mover->AddComponent<ContactLog>();
        auto* stillLog = still->AddComponent<ContactLog>();
        RunFor(world, 0.1);
        EXPECT_TRUE(moverLog->events.empty());

        // The mover now spans x from -30 to 70 and overlaps the still picture from -30 to 50. Both
        // moves are jumps, so the contact depends on where the mover rests at a step, not on a
        // path swept between.
        mover->rectTransform()->SetAnchoredPosition({20, 10});
        RunFor(world, 0.1);
        mover->rectTransform()->SetAnchoredPosition({400, 0});
        RunFor(world, 0.1);
        if (c.contact) {
            // Whole lists are compared, so a repeated enter, a missing exit or a wrong order fails
            // as well.
            EXPECT_EQ(moverLog->events, (Strings{"enter Still", "exit Still"}));
            EXPECT_EQ(stillLog->events, (Strings{"enter Mover", "exit Mover"}));
            // Stays repeat while the overlap lasts. The count has a floor, not an exact value, but
            // the two sides must agree on it.
            EXPECT_GE(moverLog->stays, 5);
            EXPECT_EQ(stillLog->stays, moverLog->stays);
        } else {
            EXPECT_TRUE(moverLog->events.empty());
            EXPECT_TRUE(stillLog->events.empty());
            EXPECT_EQ(moverLog->stays + stillLog->stays, 0);
        }
    }
}

// Both objects overlap from the start: the held one spans x from -20 to 80, the machine from -100
// to 100. With no bodies there is no contact yet, so each test decides when it begins.
class OverlapTest : public ::testing::Test {
  protected:
    // The order of these members matters: each initializer uses ones declared above it, and the
    // world is destroyed before the quiet log.
    QuietLog quiet;
    World world{FixtureOptions()};
    RectTransform& canvas = MakeCanvas(world);
    // The held item (a trigger) over the machine (a collider without a body).
    GameObject* held = MakePicture(world, canvas, "Held", {30, 0});
    GameObject* machine = MakePicture(world, canvas, "Machine", {0, 0}, {200, 150});
    ContactLog* heldLog = held->AddComponent<ContactLog>();
    ContactLog* machineLog = machine->AddComponent<ContactLog>();

    void SetUp() override {
        held->AddComponent<BoxCollider2D>()->isTrigger = true;
        machine->AddComponent<BoxCollider2D>();
    }
};

TEST_F(OverlapTest, ABodyRemovedDuringAnOverlapEndsItAndASecondBodyIsRefused) {
    RunFor(world, 0.1);
    EXPECT_TRUE(heldLog->events.empty());  // neither has a body yet

    // Nothing moves here. Adding the body to objects that already overlap is enough for an enter
    // at the next step.
    Rigidbody2D* rb = Physics2D::AddBody(*held);
    ASSERT_NE(rb, nullptr);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    world.Step(1 / 60.f);
    EXPECT_EQ(heldLog->events, (Strings{"enter Machine"}));
    EXPECT_EQ(machineLog->events, (Strings{"enter Held"}));

    // A second body is refused whichever way it is asked for; the first one keeps working.
    EXPECT_EQ(Physics2D::AddBody(*held), nullptr);
    // Unlike AddBody, this gives back a component even when refused, so the refusal is read from
    // the component itself.
    Rigidbody2D* second = held->AddComponent<Rigidbody2D>();
    EXPECT_TRUE(second->refused());
    EXPECT_TRUE(Log::Contains("\"Held\" has a Rigidbody2D already"));
    RunFor(world, 0.1);
    EXPECT_EQ(held->GetComponents<Rigidbody2D>(), (std::vector<Rigidbody2D*>{rb}));
    // Still the one enter: the refused body neither ended the contact nor began it again.
    EXPECT_EQ(heldLog->events.size(), 1u);

    // Just the body goes; the object and its collider stay in place over the machine, so the exit
    // comes from losing the body alone.
    Object::Destroy(rb);
    world.Step(1 / 60.f);
    RunFor(world, 0.1);
    EXPECT_EQ(heldLog->events, (Strings{"enter Machine", "exit Machine"}));
    EXPECT_EQ(machineLog->events, (Strings{"enter Held", "exit Held"}));

    // Picked up again: a new body, a new contact.
    ASSERT_NE(Physics2D::AddBody(*held), nullptr);
    world.Step(1 / 60.f);
    EXPECT_EQ(machineLog->events.back(), "enter Held");
}

// The exit handler reads the other object's name, so even a destroyed item must still be readable
// when its exit is delivered.
TEST_F(OverlapTest, AnObjectDeactivatedOrDestroyedDuringAnOverlapGetsOneExit) {
    struct Removal {
        const char* name;
        bool fromCallback;  // done by the machine's enter callback, in the middle of delivery
        std::function<void(GameObject&)> remove;
    };
    const Removal removals[] = {
        {"deactivated", false, [](GameObject& g) { g.SetActive(false); }},
        {"destroyed", false, [](GameObject& g) { Object::Destroy(g); }},
        {"collider disabled", false,
         [](GameObject& g) { g.GetComponent<Collider2D>()->SetEnabled(false); }},
        {"deactivated by the other's enter", true, [](GameObject& g) { g.SetActive(false); }},
        {"destroyed by the other's enter", true, [](GameObject& g) { Object::Destroy(g); }},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        // The item spans x from -80 to 20 and so lies over the held item too. The checks read the
        // machine's log, where that other contact does not appear.
        GameObject* item = MakePicture(world, canvas, "Item", {-30, 0});
        Ref<GameObject> itemRef = item;
        item->AddComponent<BoxCollider2D>()->isTrigger = true;
        Physics2D::AddBody(*item)->SetBodyType(RigidbodyType2D::Kinematic);
        // The machine outlives each round, so its log and callback are reset before the new item
        // can touch it.
        machineLog->events.clear();
        machineLog->onEnter = nullptr;
        if (r.fromCallback) {
            machineLog->onEnter = [&](Collider2D& other) {
                if (other.gameObject().name() == "Item") r.remove(other.gameObject());
            };
        }
        world.Step(1 / 60.f);
        // When the callback does the removing, it happens inside the step above, and the exit may
        // already be logged. The enter alone is therefore checked just for the other cases.
        if (!r.fromCallback) {
            EXPECT_EQ(machineLog->events, (Strings{"enter Item"}));
            r.remove(*item);
        }
        RunFor(world, 0.1);
        EXPECT_EQ(machineLog->events, (Strings{"enter Item", "exit Item"}));
        // A deactivated item, or one with its collider disabled, still exists and is removed here.
        // A destroyed one has left the reference empty.
        if (GameObject* left = itemRef.Get()) world.DestroyImmediate(*left);
    }
}

TEST_F(OverlapTest, MovingAnObjectByItsTransformIsSeenByTheSameFramesStep) {
    // The held item moves with its parent (the finger); the machine, without a body, is moved
    // directly. Both are still for a while first, long enough for bodies to fall asleep.
    GameObject* finger = MakePicture(world, canvas, "Finger", {-500, 0});
    held->transform().SetParent(&finger->transform(), false);
    // With no offset of its own, the held item sits where the finger is, 500 units left of the
    // machine.
    held->rectTransform()->SetAnchoredPosition({0, 0});
    Physics2D::AddBody(*held)->SetBodyType(RigidbodyType2D::Kinematic);
    RunFor(world, 2.0);
    ASSERT_TRUE(heldLog->events.empty());

    // Only the parent moves; the held item's own anchored position stays at zero. It now spans x
    // from 10 to 110 and y from -10 to 90, over the machine.
    finger->rectTransform()->SetAnchoredPosition({60, 40});
    world.Step(1 / 60.f);
    EXPECT_EQ(heldLog->events, (Strings{"enter Machine"}));
    // The machine is 150 high, so its lower edge is now at 325, well above the held item's top at
    // 90.
    machine->rectTransform()->SetAnchoredPosition({0, 400});
    world.Step(1 / 60.f);
    EXPECT_EQ(heldLog->events, (Strings{"enter Machine", "exit Machine"}));
    machine->rectTransform()->SetAnchoredPosition({60, 40});
    world.Step(1 / 60.f);
    EXPECT_EQ(machineLog->events, (Strings{"enter Held", "exit Held", "enter Held"}));
}

}  // namespace
}  // namespace vz::test
