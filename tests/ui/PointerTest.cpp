// The pointer event system: which object gets which callbacks for taps, drags and leaves, the
// button's pressed look, and scripted gestures.
#include <optional>

#include "engine/core/PointerEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/ui/UiTest.h"

namespace vz::test {

// Feeds pointer input to the event system and compares the callbacks, in order, with an expected
// string. PointerLog components write their object's name and the callback into one journal that
// outlives a single test, so SetUp and each table row empty it first. Run pushes the input of one
// frame and then steps the world, which lets a row say what happens within a frame and what
// happens across frames. The other tests look at the quads drawn for a pressed button, at gestures
// scheduled ahead, and at the text forms of gestures.
std::vector<std::string>& PointerJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes every pointer callback of its object into the journal.
class PointerLog : public Component {
    VZ_COMPONENT(PointerLog)
  public:
    // This is what makes an object a receiver of its own. Plain has no such component, so its tap
    // climbs to Holder, which has one.
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnBeginDrag(const PointerEvent&) override { Note("beginDrag"); }
    void OnDrag(const PointerEvent& e) override {
        Note("drag");
        // Kept in screen coordinates, so tests convert their canvas points before comparing. It
        // isn't reset between table rows; only rows that drag the button should check it.
        lastDrag = e.position;
    }
    void OnEndDrag(const PointerEvent&) override { Note("endDrag"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void Note(const char* what) { PointerJournal().push_back(gameObject().name() + "." + what); }
    glm::vec2 lastDrag{0};
};

VZ_REGISTER(PointerLog, Component) {}

namespace {

using Kind = PointerInput::Kind;

struct Input {
    Kind kind;
    // Measured from the middle of the canvas; Run converts it to screen coordinates before
    // pushing.
    glm::vec2 canvas;
};

class PointerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        PointerJournal().clear();
        // Back fills the whole canvas and lies under everything else, so a press that other
        // objects let through shows up in the journal as Back's.
        Logged(AddImage("Back", {0, 0}, {768, 1024}));
        button = AddImage("Button", {0, 0}, {200, 200})->gameObject().AddComponent<Button>();
        Logged(button->GetComponent<Image>());
        button->onClick.AddListener([this] { ++clicks; });
        // Top covers x from 50 to 250 and the button x from -100 to 100. A press at x 75 therefore
        // lies on both, while one at x -50 meets only the button.
        Logged(AddImage("Top", {150, 0}, {200, 200}));
        Logged(AddImage("Hidden", {-250, 300}, {100, 100}))->gameObject().SetActive(false);
        // Off carries no PointerLog. If it swallows the tap, the journal stays empty; if it let
        // the tap through, Back would appear there.
        Button* off = AddImage("Off", {0, -300}, {200, 100})->gameObject().AddComponent<Button>();
        off->interactable = false;
        off->onClick.AddListener([this] { ++offClicks; });
        // The parent has the handler but no picture, and the child has the picture but no handler,
        // so a tap is reported only if it passes from one to the other.
        GameObject* holder = Add("Holder", {250, 300}, {100, 100});
        holder->AddComponent<PointerLog>();
        AddImage("Plain", {0, 0}, {100, 100}, holder);
        AddImage("Ghost", {-250, -300}, {100, 100})->raycastTarget = false;
    }
    Image* Logged(Image* image) {
        image->gameObject().AddComponent<PointerLog>();
        return image;
    }
    EventSystem& events() { return EventSystem::For(*world); }
    // Each inner list is pushed before one frame.
    void Run(const std::vector<std::vector<Input>>& frames) {
        for (const auto& frame : frames) {
            for (const Input& in : frame)
                events().Push({in.kind, world->camera().CanvasToScreen(in.canvas)});
            Frame();
        }
    }
    static std::string Joined() {
        std::string out;
        for (const auto& e : PointerJournal()) out += (out.empty() ? "" : " ") + e;
        return out;
    }

    Button* button = nullptr;
    int clicks = 0, offClicks = 0;
};

TEST_F(PointerTest, TapsDragsAndLeavesReachTheRightObject) {
    struct Case {
        const char* name;
        std::vector<std::vector<Input>> frames;
        // The order counts as well as the names. In the row that leaves the button, the drag and
        // the release still go to the button although the pointer is beyond its edge at y 100,
        // while the closing exit belongs to Back, which lies under the pointer by then.
        const char* expected;
        int clicks;
        // Rows that leave this out skip the position check.
        std::optional<glm::vec2> lastDrag = {};  // where the last drag step said the pointer was
    };
    const glm::vec2 onButton{-50, 0};
    const Case cases[] = {
        {"tap is click",
         {{{Kind::Down, onButton}}, {{Kind::Up, onButton}}},
         "Button.down Button.up Button.click Button.exit",
         1},
        {"tap within one frame",
         {{{Kind::Down, onButton}, {Kind::Up, onButton}}},
         "Button.down Button.up Button.click Button.exit",
         1},
        {"a wobble under the drag threshold is still a click",
         {{{Kind::Down, onButton}}, {{Kind::Move, {-45, 0}}}, {{Kind::Up, {-45, 0}}}},
         "Button.down Button.up Button.click Button.exit",
         1},
        {"press, move, release is a drag without a click",
         {{{Kind::Down, onButton}},
          {{Kind::Move, {-50, 30}}},
          {{Kind::Move, {-50, 60}}},
          {{Kind::Up, {-50, 60}}}},
         "Button.down Button.beginDrag Button.drag Button.drag Button.up Button.endDrag "
         "Button.exit",
         0,
         glm::vec2(-50, 60)},
        {"moves within a frame give one drag step",
         {{{Kind::Down, onButton}},
          {{Kind::Move, {-50, 20}}, {Kind::Move, {-50, 40}}, {Kind::Move, {-50, 60}}},
          {{Kind::Up, {-50, 60}}}},
         "Button.down Button.beginDrag Button.drag Button.up Button.endDrag Button.exit",
         0,
         glm::vec2(-50, 60)},
        {"leaving the button tells it, and the release is no click",
         {{{Kind::Down, onButton}}, {{Kind::Move, {-50, 200}}}, {{Kind::Up, {-50, 200}}}},
         "Button.down Button.exit Button.beginDrag Button.drag Button.up Button.endDrag Back.exit",
         0},
        {"topmost wins",
         {{{Kind::Down, {75, 0}}}, {{Kind::Up, {75, 0}}}},
         "Top.down Top.up Top.click Top.exit",
         0},
        {"inactive objects are not hit",
         {{{Kind::Down, {-250, 300}}}, {{Kind::Up, {-250, 300}}}},
         "Back.down Back.up Back.click Back.exit",
         0},
        {"graphics that are no raycast targets are not hit",
         {{{Kind::Down, {-250, -300}}}, {{Kind::Up, {-250, -300}}}},
         "Back.down Back.up Back.click Back.exit",
         0},
        {"a non-interactable button takes the tap and does nothing",
         {{{Kind::Down, {0, -300}}}, {{Kind::Up, {0, -300}}}},
         "",
         0},
        {"a picture without a handler passes the tap up to its parent",
         {{{Kind::Down, {250, 300}}}, {{Kind::Up, {250, 300}}}},
         "Holder.down Holder.up Holder.click Holder.exit",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerJournal().clear();
        // The rows share one scene, so counts left from the row before would be added to this one.
        clicks = offClicks = 0;
        Run(c.frames);
        EXPECT_EQ(Joined(), c.expected);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(offClicks, 0);
        // Each row must end with the pointer released, or its press would run on into the next
        // row.
        EXPECT_FALSE(events().pointerDown());
        if (c.lastDrag) {
            EXPECT_EQ(button->GetComponent<PointerLog>()->lastDrag,
                      world->camera().CanvasToScreen(*c.lastDrag));
        }
    }
}

TEST_F(PointerTest, APressedButtonLooksPressedUntilReleased) {
    // Draws a frame and finds the button by its left edge: 284 at rest and 289 when squeezed both
    // lie between 280 and 300. Off has its left edge at 284 too, so the search relies on the
    // button being drawn first; keep SetUp adding it before Off.
    auto buttonQuad = [&] {
        Frame();
        for (const auto& q : server.Quads()) {
            if (q.corners[0].x > 280 && q.corners[0].x < 300) return q;
        }
        // An ASSERT macro can't be used in a lambda that returns a value, so the failure is
        // recorded and an empty quad returned.
        ADD_FAILURE() << "the button was not drawn";
        return RecordingRenderServer::Quad{};
    };
    const glm::vec2 at = world->camera().CanvasToScreen({-50, 0});
    auto q = buttonQuad();
    // Half the canvas width of 768 less half the button's 200: 384 - 100 = 284.
    EXPECT_EQ(q.corners[0].x, 284);
    EXPECT_EQ(q.corners[0].r, 255);
    events().Push({Kind::Down, at});
    q = buttonQuad();
    EXPECT_NEAR(q.corners[0].x, 384 - 95, 1e-2);  // squeezed to 0.95 about its centre
    EXPECT_NEAR(q.corners[0].y, 512 + 95, 1e-2);
    EXPECT_EQ(q.corners[0].r, 199);  // darker
    events().Push({Kind::Up, at});
    q = buttonQuad();
    EXPECT_EQ(q.corners[0].x, 284);
    EXPECT_EQ(q.corners[0].r, 255);
    // With a pressed sprite, that picture shows instead, unsqueezed.
    button->pressedSprite = LoadSprite("GameImages/Star");
    // The image gets a picture of its own, different from the pressed one, so the checks below can
    // tell which of the two was drawn.
    button->GetComponent<Image>()->sprite = LoadSprite("GameImages/Box");
    events().Push({Kind::Down, at});
    q = buttonQuad();
    EXPECT_EQ(q.corners[0].x, 284);
    EXPECT_EQ(server.PictureOf(q.texture), button->pressedSprite->file());
    events().Push({Kind::Up, at});
    q = buttonQuad();
    EXPECT_EQ(server.PictureOf(q.texture), button->GetComponent<Image>()->sprite->file());
}

TEST_F(PointerTest, ScriptedTapsAndDragsGoThroughTheEventSystem) {
    // A target is either a canvas point or an object's name; here the point is left empty and the
    // name decides. The times are spaced so that nothing overlaps: the drag runs from 0.3 to 0.5
    // s, before the tap at 0.6 s.
    events().ScheduleTap(0.1, {{}, "Button"});
    events().ScheduleDrag(0.3, {{-50, 0}, {}}, {{-50, 90}, {}}, 0.2);
    // A tap whose object can't be found must be logged and dropped, not kept waiting, or
    // gesturesPending would still be true at the end.
    events().ScheduleTap(0.6, {{}, "Nowhere"});
    RunFor(*world, 1.0);
    EXPECT_FALSE(events().gesturesPending());
    // The click comes from the tap alone. The drag also ends on the button, at y 90 of 100, but a
    // release after a drag is no click.
    EXPECT_EQ(clicks, 1);
    const auto& j = PointerJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "Button.click"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Button.beginDrag"), 1);
    // 0.2 s is about 12 frames of 1/60 s with one drag step each; asking for 10 leaves room for
    // the frames in which the press lands and the drag threshold is passed.
    EXPECT_GE(std::count(j.begin(), j.end(), "Button.drag"), 10);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Button.endDrag"), 1);
    // The last step has to report the exact end point, not a place shortly before it.
    EXPECT_EQ(button->GetComponent<PointerLog>()->lastDrag,
              world->camera().CanvasToScreen({-50, 90}));
    EXPECT_TRUE(Log::Contains("tap at 0.6 s: no active object \"Nowhere\""));
}

TEST(PointerSpecTest, CommandLineFormsParseAndBadOnesSayWhy) {
    double at = 0, duration = 0;
    PointerTarget from, to;
    std::string error;
    ASSERT_TRUE(EventSystem::ParseTap("2.5=-100,40.5", at, from, error)) << error;
    EXPECT_EQ(at, 2.5);
    EXPECT_EQ(from.canvas, glm::vec2(-100, 40.5f));
    ASSERT_TRUE(EventSystem::ParseTap("3=@Play Button", at, from, error)) << error;
    EXPECT_EQ(from.objectName, "Play Button");
    // The start and the end may use different forms, here a name and a point; colons separate
    // start, end and duration.
    ASSERT_TRUE(EventSystem::ParseDrag("1=@Bowl:10,-20:0.5", at, from, to, duration, error))
        << error;
    EXPECT_EQ(from.objectName, "Bowl");
    EXPECT_EQ(to.canvas, glm::vec2(10, -20));
    EXPECT_EQ(duration, 0.5);
    // In order: no time, a time that is no number, a single coordinate, a second coordinate that
    // is no number, an empty name, and no target at all.
    const char* badTaps[] = {"=1,2", "x=1,2", "1=1", "1=1,y", "1=@", "1"};
    for (const char* gesture : badTaps)
        EXPECT_FALSE(EventSystem::ParseTap(gesture, at, from, error)) << gesture;
    // In order: no duration, one that is no number, a negative one, and a part too many.
    const char* badDrags[] = {"1=1,2:3,4", "1=1,2:3,4:x", "1=1,2:3,4:-1", "1=@A:@B:1:2"};
    for (const char* gesture : badDrags)
        EXPECT_FALSE(EventSystem::ParseDrag(gesture, at, from, to, duration, error)) << gesture;
    // This reads what the loop above left in error, so it depends on the rows there and on their
    // order.
    EXPECT_NE(error.find("DURATION"), std::string::npos);
}

}  // namespace
}  // namespace vz::test
