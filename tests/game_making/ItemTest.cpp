// The draggable item: pick-up, carry under the finger, release, contacts with listed bodies,
// and the idle animations with their timings.
#include <glm/gtc/epsilon.hpp>

#include "engine/core/PointerEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Image.h"
#include "game/components/Item.h"
#include "game/components/ItemIdle.h"
#include "game/components/ItemListener.h"
#include "tests/game_making/MakingFixture.h"

namespace vz::test {

// Stands in for the scene controller: writes down the four reports as they come.
class ItemMessages : public Component, public ItemListener {
    VZ_COMPONENT(ItemMessages)
  public:
    // Kept in order of arrival. Tests compare the whole list, so an extra, missing or misplaced
    // report fails them.
    std::vector<std::string> got;
    // When set, a contact locks the item in the middle of the drag, as a controller does when it
    // takes the item over.
    bool takeOverOnContact = false;
    void SetSelectedItem(Item* i) override {
        got.push_back("SetSelectedItem " + i->gameObject().name());
    }
    void ItemReleased(Item* i) override { got.push_back("ItemReleased " + i->gameObject().name()); }
    void ItemOnTriggerEnter(GameObject* g) override {
        got.push_back("ItemOnTriggerEnter " + g->name());
        if (takeOverOnContact) {
            // Finds the item by the name MakeItem gives it, so the two must stay in step.
            for (Item* item : world().Find("Cup")->GetComponents<Item>()) item->canDrag = false;
        }
    }
    void ItemOnTriggerExit(GameObject* g) override {
        got.push_back("ItemOnTriggerExit " + g->name());
    }
};

VZ_REGISTER(ItemMessages, Component) {}

namespace {

using Strings = std::vector<std::string>;

// An item without an ItemIdle counts as not animating, so callers need no null check.
bool Animating(const Item& item) {
    const auto* idle = item.GetComponent<ItemIdle>();
    return idle && idle->playing();
}

// The fixture puts a "Cup" on a shelf inside a canvas and drives it with the pointer. Tests then
// compare the item's transform, parent and picture with its resting state, and the reports in
// messages with the expected list. Build can run again after NewWorld and replaces the pointers
// held here.
class ItemTest : public MakingFixture {
  protected:
    void SetUp() override {
        MakingFixture::SetUp();
        Build();
    }
    // The canvas with its shelf and last child, and the stand-in controller.
    void Build() {
        canvas = MakeCanvas();
        messages = world->CreateObject("SceneManager")->AddComponent<ItemMessages>();
        // The shelf sits away from the canvas's centre, so a position in shelf space differs from
        // the same place in canvas space and a mix-up between the two shows.
        shelf = AddRect("Shelf", canvas, {-100, -200}, {400, 200});
        AddRect("Last", canvas, {0, 0}, {0, 0});  // the canvas's last child stays on top
        // Two different pictures, so that a swap to the hold sprite and back can be seen.
        red = world->resources().Load<Sprite>("GameImages/Buttons/Home");
        blue = world->resources().Load<Sprite>("GameImages/Buttons/Rate");
    }
    // An item on the shelf at (50, 20), turned 10 degrees, at scale 0.9, with its picture, and
    // when asked a shadow and a front picture.
    Item* MakeItem(const std::function<void(Item&)>& configure = {}, bool withShadow = false) {
        // The resting values set below, position (50, 20), turn 10 and scale 0.9, are the numbers
        // the tests expect back after a release and measure the idle animations from.
        GameObject* g = world->CreateObject("Cup", &shelf->transform(), true);
        if (withShadow) {
            shadow = AddRect("Shadow", g, {0, -60}, {100, 30});
            AddRect("Image", g, {0, 0}, {120, 120})->AddComponent<Image>()->sprite = red;
        }
        g->rectTransform()->SetSizeDelta({120, 120});
        g->rectTransform()->SetAnchoredPosition({50, 20});
        g->transform().SetLocalEulerAngles({0, 0, 10});
        g->transform().SetLocalScale(glm::vec3(0.9f));
        g->AddComponent<Image>()->sprite = red;
        g->AddComponent<BoxCollider2D>()->isTrigger = true;
        // Fields first, as a scene file sets them, then the item wakes.
        auto item = std::make_unique<Item>();
        if (configure) configure(*item);
        // The world takes ownership of the item; the returned pointer is valid only as long as
        // that world is.
        return static_cast<Item*>(g->AddComponent(std::move(item)));
    }
    GameObject* MakeBody(const char* name, glm::vec2 at) {
        GameObject* body = AddRect(name, canvas, at, {100, 100});
        body->AddComponent<BoxCollider2D>()->isTrigger = true;
        // First among the canvas's children puts the body behind the shelf and its items, and
        // leaves "Last" in its place at the end.
        body->transform().SetSiblingIndex(0);
        return body;
    }
    // Follows the item's present position, so a press lands on it even in the middle of an
    // animation.
    glm::vec2 ScreenOfItem(const Item& item) const {
        return glm::vec2(world->camera().WorldToScreenPoint(item.transform().position()));
    }

    GameObject* canvas = nullptr;
    GameObject* shelf = nullptr;
    GameObject* shadow = nullptr;
    ItemMessages* messages = nullptr;
    std::shared_ptr<Sprite> red, blue;
};

TEST_F(ItemTest, HeldItIsLiftedFollowsTheFingerAndComesBackOnRelease) {
    // Each hold value differs from the resting one, so both the change on pick-up and the return
    // on release are visible.
    Item* item = MakeItem([&](Item& i) {
        i.useDefaultRotation = false;
        i.holdRotation = {0, 0, 30};
        i.useDefaultScale = false;
        i.holdScale = glm::vec3(1.2f);
        i.holdSprite = blue;
        i.holdPositionOffset = {5, 7, 0};
    });
    Frame();
    Transform& t = item->transform();
    // Compared in world space because the pick-up changes the parent, and with it the local
    // position, while the item should not visibly jump.
    const glm::vec3 worldBefore = t.position();
    Press(ScreenOfItem(*item));
    EXPECT_TRUE(item->isHoldingItem);
    EXPECT_EQ(t.parent(), &canvas->transform());
    // The count includes the lifted item: with Shelf, Cup and Last as the children, 3 - 2 = 1, the
    // place just before Last.
    EXPECT_EQ(t.GetSiblingIndex(), canvas->transform().childCount() - 2);  // under "Last"
    EXPECT_NEAR(glm::distance(t.position(), worldBefore), 0, 1e-4);        // lifted where it was
    EXPECT_FLOAT_EQ(t.localEulerAngles().z, 30);
    EXPECT_EQ(t.localScale(), glm::vec3(1.2f));
    EXPECT_EQ(item->GetComponent<Image>()->sprite, blue);
    ASSERT_NE(item->heldBody(), nullptr);
    // Forces and gravity do not move a kinematic body, so it stays with the item that the finger
    // carries.
    EXPECT_TRUE(item->heldBody()->isKinematic());
    EXPECT_EQ(messages->got, Strings{"SetSelectedItem Cup"});

    MoveTo(Screen({120, 80}));
    MoveTo(Screen({150, 90}));
    // The item is now the canvas's child, so its local position is in canvas units: 150 + 5 across
    // and 90 + 7 up.
    EXPECT_NEAR(t.localPosition().x, 155, 1e-3);  // the finger plus the hold offset
    EXPECT_NEAR(t.localPosition().y, 97, 1e-3);

    Release(Screen({150, 90}));
    EXPECT_FALSE(item->isHoldingItem);
    EXPECT_EQ(t.parent(), &shelf->transform());
    EXPECT_EQ(t.GetSiblingIndex(), 0);
    EXPECT_EQ(item->rectTransform()->anchoredPosition(), glm::vec2(50, 20));
    EXPECT_NEAR(t.localEulerAngles().z, 10, 1e-3);
    EXPECT_EQ(t.localScale(), glm::vec3(0.9f));
    EXPECT_EQ(item->GetComponent<Image>()->sprite, red);
    EXPECT_EQ(messages->got, (Strings{"SetSelectedItem Cup", "ItemReleased Cup"}));  // no contacts
    // The body is looked for after one more frame; the test does not ask for it to be gone within
    // the release itself.
    Frame();
    EXPECT_EQ(item->GetComponent<Rigidbody2D>(), nullptr);  // a body only while held
}

TEST_F(ItemTest, WithoutResetOnReleaseItStaysWhereDroppedButGetsTheRestBack) {
    Item* item = MakeItem([&](Item& i) {
        i.useDefaultScale = false;
        i.holdScale = glm::vec3(1.5f);
        i.holdSprite = blue;
    });
    // Turns off the return of the position alone. Parent, sibling place, scale, turn and picture
    // still come back, as the checks below show.
    item->SetResetPosOnPointerUp(false);
    Frame();
    Drag(ScreenOfItem(*item), Screen({100, 150}));
    Transform& t = item->transform();
    EXPECT_EQ(t.parent(), &shelf->transform());
    // 100 canvas units make one world unit, so (100, 150) is (1.0, 1.5). The item's own z is used
    // as the expected one, so only x and y are judged. The item is back under the shelf, so
    // keeping its world place means a new local position.
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(1.0f, 1.5f, t.position().z)), 0, 1e-3);
    EXPECT_EQ(t.localScale(), glm::vec3(0.9f));
    EXPECT_NEAR(t.localEulerAngles().z, 10, 1e-3);
    EXPECT_EQ(item->GetComponent<Image>()->sprite, red);
    EXPECT_EQ(t.GetSiblingIndex(), 0);
}

TEST_F(ItemTest, ItCannotBeCarriedIntoTheTopOfTheScreen) {
    Item* item = MakeItem();
    Frame();
    // The limit is 78% of the screen's height, in pixels from the bottom, and applies to the item
    // and not to the finger.
    const float ceiling = 0.78f * kHeight;
    struct Case {
        float fingerY;  // pixels from the bottom
        float itemY;
    };
    // One pixel below the limit and the limit itself pass unchanged, and 5 pixels above is held at
    // the limit. The last case puts the finger far outside the screen.
    for (const Case c :
         {Case{300, 300}, Case{ceiling - 1, ceiling - 1}, Case{ceiling, ceiling},
          Case{ceiling + 5, ceiling}, Case{float(kHeight), ceiling}, Case{5000, ceiling}}) {
        SCOPED_TRACE(c.fingerY);
        // One item serves all the cases, because each release returns it to the shelf, where the
        // next press finds it.
        Press(ScreenOfItem(*item));
        MoveTo({200, 400});
        MoveTo({270, c.fingerY});
        EXPECT_NEAR(ScreenOfItem(*item).y, c.itemY, 0.01);
        // The limit holds back the height only; the item still follows the finger sideways.
        EXPECT_NEAR(ScreenOfItem(*item).x, 270, 0.01);
        Release({270, c.fingerY});
    }
}

TEST_F(ItemTest, ALockedItemIgnoresTheFingerButItsReleaseStillDropsTheBody) {
    Item* item = MakeItem([](Item& i) { i.canDrag = false; });
    Frame();
    const glm::vec3 before = item->transform().position();
    Drag(ScreenOfItem(*item), Screen({200, 100}));
    EXPECT_TRUE(messages->got.empty());
    EXPECT_EQ(item->transform().position(), before);
    EXPECT_EQ(item->GetComponent<Rigidbody2D>(), nullptr);

    // Taken over while held: the release leaves it as the controller put it and sends nothing.
    item->canDrag = true;
    Press(ScreenOfItem(*item));
    MoveTo(Screen({0, 0}));
    // Set after the pick-up, so the item is already lifted and has its body when it is locked.
    item->canDrag = false;
    // A place the release would not choose by itself, so any attempt to restore or move the item
    // shows.
    item->transform().SetLocalPosition({33, 44, 0});
    Release(Screen({0, 0}));
    Frame();
    EXPECT_EQ(item->transform().parent(), &canvas->transform());
    EXPECT_EQ(item->transform().localPosition(), glm::vec3(33, 44, 0));
    EXPECT_EQ(item->GetComponent<Rigidbody2D>(), nullptr);
    // The pick-up was reported before the lock; the release adds no ItemReleased.
    EXPECT_EQ(messages->got, Strings{"SetSelectedItem Cup"});
}

TEST_F(ItemTest, ContactsAreReportedForListedBodiesOnly) {
    struct Case {
        const char* body;
        Strings expected;
    };
    const Case cases[] = {
        {"Machine",
         {"SetSelectedItem Cup", "ItemOnTriggerEnter Machine", "ItemOnTriggerExit Machine",
          "ItemReleased Cup"}},
        {"Table", {"SetSelectedItem Cup", "ItemReleased Cup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        NewWorld();
        Build();
        MakeBody(c.body, {200, 200});
        // Contacts are matched by the object's name. "Table" is missing from the list, so touching
        // it leaves just the pick-up and the release.
        Item* item = MakeItem([](Item& i) { i.itemsToInteractWith = {"Machine", "Oven"}; });
        Frame();
        // The false keeps the item held at the end of the drag, so that it can be carried off the
        // body before the release.
        Drag(ScreenOfItem(*item), Screen({200, 200}), 10, false);
        Frame();
        // Moves left from 160 to -200 at a height of -300, well clear of the 100-unit body at
        // (200, 200). The exit therefore comes before the release, which fixes the order of the
        // last two reports.
        for (int i = 1; i <= 10; ++i) MoveTo(Screen({200.0f - 40.0f * float(i), -300}));
        Release(Screen({-200, -300}));
        EXPECT_EQ(messages->got, c.expected);
    }
}

TEST_F(ItemTest, ContactWhileHeldCanTakeTheItemOverSoTheReleaseSendsNothing) {
    messages->takeOverOnContact = true;
    MakeBody("Machine", {200, 200});
    Item* item = MakeItem([](Item& i) { i.itemsToInteractWith = {"Machine"}; });
    Frame();
    // This drag ends with a release. By then the contact has locked the item, so no ItemReleased
    // follows and the item stays under the canvas instead of going back to the shelf.
    Drag(ScreenOfItem(*item), Screen({200, 200}));
    Frame();
    EXPECT_EQ(messages->got,
              (Strings{"SetSelectedItem Cup", "ItemOnTriggerEnter Machine",
                       "ItemOnTriggerExit Machine"}));  // the body went with the release
    EXPECT_EQ(item->transform().parent(), &canvas->transform());
}

TEST_F(ItemTest, ResetBringsATakenOverItemBackAndBeforeAnyPickUpKeepsItsPlace) {
    // Takes the shelf's first place, so the item's own place is 1 and a reset that put it at 0
    // would fail.
    AddRect("Spoon", shelf, {0, 0}, {10, 10});
    Item* item = MakeItem();  // the shelf's second child
    // No pick-up has recorded a home yet, so the reset must leave the parent and the sibling place
    // as they are.
    item->Reset();
    EXPECT_EQ(item->transform().parent(), &shelf->transform());
    EXPECT_EQ(item->transform().GetSiblingIndex(), 1);
    Press(ScreenOfItem(*item));
    MoveTo(Screen({0, 0}));
    // Locking the item before the release keeps that release from restoring it, which leaves the
    // whole return to Reset below.
    item->EnableDrag(false);  // taken over
    item->transform().SetLocalScale(glm::vec3(2));
    Release(Screen({0, 0}));
    item->Reset();
    EXPECT_EQ(item->transform().parent(), &shelf->transform());
    EXPECT_EQ(item->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(item->rectTransform()->anchoredPosition(), glm::vec2(50, 20));
    EXPECT_EQ(item->transform().localScale(), glm::vec3(0.9f));
}

TEST_F(ItemTest, ResetOriginalSpriteOnlyRecordsWhileAHoldSpriteIsSet) {
    Item* plain = MakeItem();
    Item* holding = MakeItem([&](Item& i) { i.holdSprite = blue; });
    // Both items record the new picture. The one without a hold sprite shows it at once, while the
    // other goes on showing red.
    for (Item* item : {plain, holding}) item->ResetOriginalSprite(blue);
    EXPECT_EQ(plain->origionalSprite, blue);
    EXPECT_EQ(plain->GetComponent<Image>()->sprite, blue);
    EXPECT_EQ(holding->origionalSprite, blue);
    EXPECT_EQ(holding->GetComponent<Image>()->sprite, red);
}

// ---------------------------------------------------------------- idle animations

class IdleTest : public ItemTest {
  protected:
    // Samples the item's scale x, y offset and turn at `times` (seconds after creation).
    struct Sample {
        // The time is in seconds from the call to Watch, dy is the height gained since then, and
        // turn is in degrees, brought below 180 so that a small turn to the other side reads as
        // negative.
        double t;
        float scaleX, scaleY, dy, turn;
    };
    // The times must be in ascending order, because the world only runs forward. Timings count
    // from creation only if this is called straight after MakeItem, with no frame between.
    std::vector<Sample> Watch(Item* item, std::vector<double> times) {
        std::vector<Sample> out;
        const double start = Now();
        const float y0 = item->transform().localPosition().y;
        for (double at : times) {
            while (Now() - start < at - 1e-9) Frame();
            const Transform& t = item->transform();
            float turn = t.localEulerAngles().z;
            // An angle of 357.5 becomes -2.5, so it can be compared with a small expected turn.
            if (turn > 180) turn -= 360;
            out.push_back({at, t.localScale().x, t.localScale().y, t.localPosition().y - y0, turn});
        }
        return out;
    }
};

TEST_F(IdleTest, EachKindMovesAtItsTimesAndRepeats) {
    struct Case {
        AnimationType type;
        Sample expected;
    };
    // The item's scale is 0.9: up 1.0, down 0.8. It is turned 10 degrees. Times fall on
    // whole frames.
    const Case cases[] = {
        {AnimationType::Scale, {1.0, 0.9f, 0.9f, 0, 10}},
        {AnimationType::Scale, {1.25, 0.8f, 1.0f, 0, 10}},
        {AnimationType::Scale, {1.3, 0.8f, 1.0f, 0, 10}},
        {AnimationType::Scale, {1.5, 0.9f, 0.9f, 0, 10}},
        {AnimationType::Scale, {3.25, 0.8f, 1.0f, 0, 10}},  // the next cycle, 2 s later
        {AnimationType::Bounce, {1.25, 0.8f, 1.0f, 50, 10}},
        {AnimationType::Bounce, {1.3, 0.8f, 1.0f, 50, 10}},
        {AnimationType::Bounce, {1.5, 0.9f, 0.9f, 0, 10}},
        {AnimationType::Bounce, {1.75, 0.8f, 1.0f, 0, 10}},  // the second squash
        {AnimationType::Bounce, {3.25, 0.8f, 1.0f, 50, 10}},
        {AnimationType::Wave, {1.2, 0.88f, 0.92f, 40, 10}},
        {AnimationType::Wave, {1.6, 0.9f, 0.9f, 40, 7.5f}},
        {AnimationType::Wave, {2.95, 1.0f, 0.8f, 0, 0}},
        {AnimationType::Wave, {5.3, 0.88f, 0.92f, 40, 0}},  // the next jump, 4.1 s after the last
    };
    // The Scale rows trace one cycle: at rest at 1.0 s, squashed to 0.8 by 1.0 at 1.25, at rest
    // again at 1.5, and the same squash at 3.25. In the Wave rows the turn goes from 10 to 0, and
    // it is still 0 at the next jump, so that kind does not go back to the starting turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(Cat(int(c.type), " at ", c.expected.t));
        // A new world for each row, since each time is measured from the creation of its own item.
        NewWorld();
        Build();
        Item* item = MakeItem([&](Item& i) {
            i.canAnimate = true;
            i.animType = c.type;
        });
        const Sample s = Watch(item, {c.expected.t})[0];
        EXPECT_NEAR(s.scaleX, c.expected.scaleX, 1e-3);
        EXPECT_NEAR(s.scaleY, c.expected.scaleY, 1e-3);
        EXPECT_NEAR(s.dy, c.expected.dy, 1e-2);
        EXPECT_NEAR(s.turn, c.expected.turn, 1e-2);
        // Compared exactly: the animations stretch x and y and must not write z at all.
        EXPECT_EQ(item->transform().localScale().z, 0.9f);  // the depth of the scale stays
    }
}

TEST_F(IdleTest, TheShadowDipsWithTheHopAndHidesDuringTheJump) {
    struct Case {
        AnimationType type;
        double t;
        bool shown;
        float dy, scale;
    };
    const Case cases[] = {
        {AnimationType::Bounce, 1.0, true, 0, 1}, {AnimationType::Bounce, 1.25, true, -40, 0.8f},
        {AnimationType::Bounce, 1.5, true, 0, 1}, {AnimationType::Wave, 1.05, true, 0, 1},
        {AnimationType::Wave, 1.15, false, 0, 1}, {AnimationType::Wave, 2.95, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Cat(int(c.type), " at ", c.t));
        NewWorld();
        Build();
        // The returned item is not needed: MakeItem stores the shadow in the fixture, and this
        // test reads nothing else.
        MakeItem(
            [&](Item& i) {
                i.canAnimate = true;
                i.animType = c.type;
            },
            true);
        const double start = Now();
        while (Now() - start < c.t - 1e-9) Frame();
        EXPECT_EQ(shadow->activeSelf(), c.shown);
        // The shadow rests at y = -60, so adding 60 gives its shift from rest: at the bottom of
        // the dip it stands at -100, which reads as -40.
        EXPECT_NEAR(shadow->transform().localPosition().y + 60, c.dy, 1e-2);
        EXPECT_NEAR(shadow->transform().localScale().x, c.scale, 1e-3);
    }
}

TEST_F(IdleTest, NoneSchedulesNothingAndStartsAreNotDoubled) {
    Item* still = MakeItem([](Item& i) {
        i.canAnimate = true;
        i.animType = AnimationType::None;
    });
    EXPECT_FALSE(Animating(*still));
    // 1.125 s lies inside the first squash of the Scale and Bounce kinds, so an animation started
    // by mistake would already show in the scale.
    const auto s = Watch(still, {1.125, 2.5});
    EXPECT_EQ(s[0].scaleX, 0.9f);
    EXPECT_EQ(s[1].scaleY, 0.9f);

    // No kind is set here, so this relies on the item's default kind being one that moves.
    Item* moving = MakeItem([](Item& i) { i.canAnimate = true; });
    // Enabling an item that is already enabled must leave this count as it is; a second set of
    // tweens would fight the first over the same transform.
    const int tweens = Tween::ActiveCount();
    moving->EnableDrag(true);  // already draggable: nothing changes
    EXPECT_EQ(Tween::ActiveCount(), tweens);
    // Locking stops the idle animation and unlocking starts it again, so the switch controls more
    // than the finger.
    moving->EnableDrag(false);
    EXPECT_FALSE(Animating(*moving));
    moving->EnableDrag(true);
    EXPECT_TRUE(Animating(*moving));
}

TEST_F(IdleTest, PickUpStopsTheAnimationAndReleaseStartsItAgain) {
    Item* item = MakeItem([](Item& i) {
        i.canAnimate = true;
        i.animType = AnimationType::Wave;
    });
    // At 1.6 s the wave has the item 40 units up and turned to 7.5 degrees, which is not its
    // resting pose.
    Watch(item, {1.6});  // mid-jump, mid-turn
    Press(ScreenOfItem(*item));
    EXPECT_FALSE(Animating(*item));
    EXPECT_FALSE(Tween::IsTweening(item->gameObject()));
    Release(ScreenOfItem(*item));
    // The release returns to the pose from before the animation, height 20 and turn 10, and not to
    // the raised and turned pose in which the item was picked up.
    EXPECT_EQ(item->rectTransform()->anchoredPosition(), glm::vec2(50, 20));
    EXPECT_NEAR(item->transform().localEulerAngles().z, 10, 1e-3);
    EXPECT_TRUE(Animating(*item));
    // Watch starts counting here, at the release. A rise of 40 after 1.2 s matches the Wave row
    // for 1.2 s after creation, so the cycle begins afresh, with its first wait, and does not
    // carry on from 1.6.
    const auto s = Watch(item, {1.2});
    EXPECT_NEAR(s[0].dy, 40, 1e-2);  // a whole new cycle from the release
}

}  // namespace
}  // namespace vz::test
