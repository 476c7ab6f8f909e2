// The scroll view and the rectangular mask: a list moved by the finger, a flick that glides
// and slows to a stop, its ends, taps on buttons inside it against drags along it, and what the
// mask clips for drawing and for the pointer.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

using Kind = PointerInput::Kind;

// A viewport 400 wide at the canvas centre over a row 1000 wide that starts at its left edge,
// with a button 100 wide at each 200 units of the row.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        viewport = AddImage("Viewport", {0, 0}, {400, 120})->gameObject().AddComponent<RectMask>();
        scroll = viewport->gameObject().AddComponent<ScrollRect>();
        GameObject* row = Add("Row", {-200, 0}, {1000, 100}, &viewport->gameObject());
        row->rectTransform()->SetPivot({0, 0.5f});
        row->rectTransform()->SetAnchoredPosition({-200, 0});
        content = row->rectTransform();
        scroll->content = content;
        for (int i = 0; i < 5; ++i) {
            Image* cell = AddImage(i == 0 ? "Cell 0" : "Cell", {100.0f + 200.0f * float(i), 0},
                                   {100, 100}, row);
            cell->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
            cell->rectTransform()->SetAnchoredPosition({100.0f + 200.0f * float(i), 0});
            auto* button = cell->gameObject().AddComponent<Button>();
            button->onClick.AddListener([this] { ++clicks; });
        }
        Frame();
    }
    glm::vec2 Screen(glm::vec2 canvas) const { return world->camera().CanvasToScreen(canvas); }
    // Presses at `from`, moves by `by` in `frames` equal steps, one a frame, and may let go.
    void Swipe(glm::vec2 from, glm::vec2 by, int frames, bool release = true) {
        events().Push({Kind::Down, Screen(from)});
        Frame();
        for (int i = 1; i <= frames; ++i) {
            events().Push({Kind::Move, Screen(from + by * (float(i) / float(frames)))});
            Frame();
        }
        if (release) {
            events().Push({Kind::Up, Screen(from + by)});
            Frame();
        }
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float X() const { return content->anchoredPosition().x; }
    EventSystem& events() { return EventSystem::For(*world); }

    RectMask* viewport = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, ADragMovesTheRowWithTheFingerAndNeverClicks) {
    // Starts on a button: the drag goes to the list, and the button gives up its press.
    Swipe({-90, 0}, {-150, 0}, 10, false);
    EXPECT_NEAR(X(), -350, 0.5f);
    EXPECT_EQ(content->anchoredPosition().y, 0);  // a horizontal list only
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FALSE(world->Find("Cell 0")->GetComponent<Button>()->isPressed());
    events().Push({Kind::Up, Screen({-240, 0})});
    Frame();
    EXPECT_EQ(clicks, 0);
    // A tap (no drag) still clicks.
    scroll->StopMovement();
    events().Push({Kind::Down, Screen({100, 0})});
    Frame();
    events().Push({Kind::Up, Screen({103, 0})});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, AFlickGlidesOnSlowingDownUntilItStops) {
    Swipe({100, 0}, {-60, 0}, 3);  // 20 units a frame
    const float released = X();
    ASSERT_LT(scroll->velocity().x, -300);
    float last = released, lastStep = 1e9f;
    int frames = 0;
    while (scroll->velocity().x != 0 && frames < 600) {
        Frame();
        ++frames;
        const float step = last - X();
        EXPECT_GE(step, 0) << "frame " << frames;  // the last frame stops it
        EXPECT_LE(step, lastStep + 1e-3f) << "frame " << frames;
        lastStep = step;
        last = X();
    }
    EXPECT_LT(frames, 600) << "never stopped";
    EXPECT_LT(X(), released - 100);  // it went on well past the release
    EXPECT_GE(X(), -800 - 1e-3f);    // and not past the end
    const float rest = X();
    RunFrames(30);
    EXPECT_EQ(X(), rest);
}

TEST_F(ScrollTest, PulledPastAnEndItGivesLessAndSpringsBack) {
    struct Case {
        glm::vec2 by;
        float end;  // where the row comes back to
    };
    for (const Case c : {Case{{300, 0}, -200}, Case{{-1200, 0}, -800}}) {
        content->SetAnchoredPosition({-200, 0});
        scroll->StopMovement();
        Swipe({0, 0}, c.by, 20, false);
        const float over = X() - c.end;
        EXPECT_NE(over, 0);
        EXPECT_LT(std::abs(over), std::abs(c.by.x) * 0.6f) << "the pull is damped";
        events().Push({Kind::Up, Screen(c.by)});
        Frame();
        RunFrames(60);
        EXPECT_NEAR(X(), c.end, 0.05f);
        EXPECT_EQ(scroll->Overshoot(), glm::vec2(0, 0));
    }
}

TEST_F(ScrollTest, TheMaskClipsDrawingAndThePointerToItsRect) {
    // The viewport spans canvas x -200..200, y -60..60: pixels 184..584 by 452..572.
    AddImage("After", {0, 300}, {50, 50});
    Frame();
    bool clippedCell = false;
    for (const auto& call : server.calls()) {
        if (!call.clipped) continue;
        clippedCell = true;
        EXPECT_EQ(call.clip, (PixelRect{184, 452, 400, 120}));
    }
    EXPECT_TRUE(clippedCell);
    EXPECT_FALSE(server.calls().front().clipped);  // the viewport's own picture
    EXPECT_FALSE(server.calls().back().clipped) << "the clip ends with the viewport";
    // The third cell sits at canvas x 300, outside: the pointer does not find it there.
    const glm::vec2 outside = Screen({300, 0});
    EXPECT_EQ(events().HandlerAt(outside), nullptr);
    content->SetAnchoredPosition({-400, 0});
    Frame();
    EXPECT_NE(events().HandlerAt(Screen({100, 0})), nullptr);
}

}  // namespace
}  // namespace vz::test
