// Event lists: listeners added and removed while the list is being raised, and bound operations
// that take the pointer event beside those that take nothing.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestWorld.h"

namespace vz::test {
namespace {

class DragReader : public Component {
    VZ_COMPONENT(DragReader)
  public:
    std::vector<glm::vec2> heard;
    void Dragged(const PointerEvent& e) { heard.push_back(e.position); }
};
VZ_REGISTER(DragReader, Component) {
    t.Operation("Dragged", &DragReader::Dragged);
}

TEST(EventsTest, ListenersChangedDuringARaiseCountFromTheNextOne) {
    EventList list;
    std::vector<std::string> heard;
    EventList::ListenerId second = 0, added = 0;
    list.AddListener([&] {
        heard.push_back("first");
        list.RemoveListener(second);
        if (!added) added = list.AddListener([&] { heard.push_back("added"); });
    });
    second = list.AddListener([&] { heard.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
    list.RemoveListener(added);
    list.RemoveListener(12345);  // never given
    EXPECT_EQ(list.size(), 1u);
}

TEST(EventsTest, ABoundOperationGetsThePointerEventAndOneWithoutArgumentStillRuns) {
    QuietLog quiet;
    World world(FixtureOptions());
    GameObject* g = world.CreateObject("Reader");
    auto* reader = g->AddComponent<DragReader>();
    auto* recorder = g->AddComponent<Recorder>();
    Journal().clear();
    EventList list;
    list.AddBinding({reader, DragReader::StaticType().FindOperation("Dragged"), {}});
    list.AddBinding({recorder, Recorder::StaticType().FindOperation("Ping"), {}});

    PointerEvent e;
    e.position = {12, 34};
    list.Invoke(e);
    list.Invoke();  // raised without an event: the operation gets an empty one
    EXPECT_EQ(reader->heard, (std::vector<glm::vec2>{{12, 34}, {0, 0}}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rec.Ping", "rec.Ping"}));
}

}  // namespace
}  // namespace vz::test
