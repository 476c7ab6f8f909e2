// The inspector's checks, each on a screen with one fault planted in it, and on the screens
// that look like faults and are not (a dialog over the scene, a list scrolled to its edge,
// a right answer before a link).
#include <functional>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Inspector.h"
#include "engine/ui/RectMask.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

// The cases plant their faults through these, so they are open to them.
class InspectorTest : public UiTest {
  public:
    using UiTest::Add;
    using UiTest::AddImage;
    using UiTest::world;
    GameObject* AddButton(const char* name, glm::vec2 position, glm::vec2 size,
                          GameObject* parent = nullptr) {
        GameObject* g = &AddImage(name, position, size, parent)->gameObject();
        g->AddComponent<Button>();
        return g;
    }
    // Frames as the bot plays them: a look at what the last frame left, then a step.
    void Play(Inspector& inspector, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            inspector.Look();
            Frame();
        }
    }
};

struct Case {
    const char* name;
    const char* check;  // the check that must fail; null: none may
    std::function<void(InspectorTest&, Inspector&)> plant;
};

class InspectorChecks : public InspectorTest, public ::testing::WithParamInterface<Case> {};

// The screen is 768 x 1024 pixels, the canvas's units are pixels, and (0,0) is its middle.
const Case kCases[] = {
    {"a calm scene", nullptr,
     [](InspectorTest& t, Inspector& i) {
         t.AddButton("Next", {300, 450}, {120, 120});
         i.AddWayForward("Next");
     }},
    {"the next button moved off the window", InspectorCheck::kWayForward,
     [](InspectorTest& t, Inspector& i) {
         GameObject* next = t.AddButton("Next", {300, 450}, {120, 120});
         i.AddWayForward("Next");
         t.Play(i, 0.5);  // seen where a press reaches it
         next->rectTransform()->SetAnchoredPosition({600, 450});
     }},
    {"the next button under a dialog", nullptr,
     [](InspectorTest& t, Inspector& i) {
         t.AddButton("Next", {300, 450}, {120, 120});
         i.AddWayForward("Next");
         t.Play(i, 0.5);
         t.AddImage("Dim", {0, 0}, {768, 1024});
         t.AddButton("Yes", {0, 0}, {200, 100});
     }},
    {"a button half out of the window", InspectorCheck::kControlInWindow,
     [](InspectorTest& t, Inspector&) { t.AddButton("Edge", {390, 0}, {120, 120}); }},
    {"a button shown again where it was last seen on its way out", nullptr,
     [](InspectorTest& t, Inspector& i) {
         // A slide back mirrors the slide out: hidden a while, it passes the same place again.
         GameObject* b = t.AddButton("Sliding", {390, 0}, {120, 120});
         t.Play(i, 0.1);
         b->SetActive(false);
         t.Play(i, 1.5);
         b->SetActive(true);
         t.Play(i, 0.1);
         b->rectTransform()->SetAnchoredPosition({300, 0});
     }},
    {"a button frozen mid-slide while a dialog holds the game still", nullptr,
     [](InspectorTest& t, Inspector& i) {
         GameObject* b = t.AddButton("Sliding", {390, 0}, {120, 120});
         Tween::MoveAnchoredX(*b->rectTransform(), 300, 1);
         t.world->time().timeScale = 0;
         t.Play(i, 1.5);
         t.world->time().timeScale = 1;
     }},
    {"a button waiting wholly out of view", nullptr,
     [](InspectorTest& t, Inspector&) { t.AddButton("Parked", {600, 0}, {120, 120}); }},
    {"a button scrolled to its list's edge", nullptr,
     [](InspectorTest& t, Inspector&) {
         GameObject* list = t.Add("List", {0, -400}, {768, 150});
         list->AddComponent<RectMask>();
         t.AddButton("Cut", {390, 0}, {120, 120}, list);
     }},
    {"a button covered by a picture that takes its press", InspectorCheck::kControlCovered,
     [](InspectorTest& t, Inspector&) {
         t.AddButton("Play", {0, 0}, {200, 200});
         t.AddImage("Sticker", {20, 20}, {120, 120});
     }},
    {"a button covered by a menu that is up by design", nullptr,
     [](InspectorTest& t, Inspector& i) {
         t.AddButton("Play", {0, 0}, {200, 200});
         GameObject* menu = t.Add("Menu", {0, 0}, {10, 10});
         t.AddButton("Item", {20, 20}, {120, 120}, menu);
         i.AddCover("Menu");
     }},
    {"a piece to drag parked across the window's side", InspectorCheck::kParkedInView,
     [](InspectorTest& t, Inspector&) {
         t.AddImage("Bowl", {-384, -300}, {200, 150})->gameObject().AddComponent<EventTrigger>();
     }},
    {"scenery across the window's side", nullptr,
     [](InspectorTest& t, Inspector&) { t.AddImage("Cloud", {-384, 300}, {200, 100}); }},
    {"an error line", InspectorCheck::kErrorLine,
     [](InspectorTest&, Inspector&) { Log::Error("sprite not found: GameImages/Missing"); }},
    {"a slow frame", InspectorCheck::kFrameBudget,
     [](InspectorTest& t, Inspector& i) {
         i.SetFrameBudget(0.05);
         t.Play(i, 2.5);  // past the driver's first frames
         i.FrameTook(0.02);
         i.FrameTook(0.2);
     }},
    {"a gate that passes on a wrong answer", InspectorCheck::kGateAnswer,
     [](InspectorTest&, Inspector& i) {
         i.GateAnswered(false);
         i.LinkOpened("https://example.com/store");
     }},
    {"a link with no gate before it", InspectorCheck::kLinkWithoutGate,
     [](InspectorTest&, Inspector& i) { i.LinkOpened("https://example.com/store"); }},
    {"a link after a right answer", nullptr,
     [](InspectorTest&, Inspector& i) {
         i.GateAnswered(true);
         i.LinkOpened("https://example.com/store");
     }},
    {"two links after one right answer", InspectorCheck::kLinkWithoutGate,
     [](InspectorTest&, Inspector& i) {
         i.GateAnswered(true);
         i.LinkOpened("https://example.com/store");
         i.LinkOpened("https://example.com/other");
     }},
};

TEST_P(InspectorChecks, FailsOnlyOnThePlantedFault) {
    const Case& c = GetParam();
    Inspector inspector(*world);
    inspector.SceneShown("Check Scene");
    inspector.Gesture("tap \"Play\" at (0,0)");
    Frame();
    c.plant(*this, inspector);
    Play(inspector, Inspector::kStranded + 1);
    const auto& failures = inspector.failures();
    if (!c.check) {
        EXPECT_TRUE(failures.empty()) << failures.front().text;
        return;
    }
    ASSERT_EQ(failures.size(), 1u) << (failures.empty() ? "" : failures.back().text);
    EXPECT_EQ(failures[0].check, c.check);
    // The line names the check, the scene and the moment, and is in the log as an error.
    const std::string& text = failures[0].text;
    EXPECT_EQ(text.rfind(Cat("Inspector: ", c.check, " failed in \"Check Scene\" at "), 0), 0u)
        << text;
    EXPECT_NE(text.find(" after tap \"Play\" at (0,0): "), std::string::npos) << text;
    EXPECT_TRUE(Log::Contains(text));
}

INSTANTIATE_TEST_SUITE_P(Faults, InspectorChecks, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// A window that changes shape gives the layout a moment before anything is held against it.
TEST_F(InspectorTest, AWindowChangeGivesTheLayoutAMoment) {
    GameObject* next = AddButton("Next", {300, 450}, {120, 120});
    Inspector inspector(*world);
    inspector.AddWayForward("Next");
    inspector.SceneShown("Check Scene");
    Play(inspector, 0.5);
    next->rectTransform()->SetAnchoredPosition({600, 450});
    inspector.WindowChanged();
    Play(inspector, Inspector::kStranded - 0.5);
    next->rectTransform()->SetAnchoredPosition({300, 450});  // the layout followed
    Play(inspector, Inspector::kStranded + 1);
    EXPECT_TRUE(inspector.failures().empty()) << inspector.failures().front().text;
}

}  // namespace
}  // namespace vz::test
