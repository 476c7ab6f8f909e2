// The journaling test component.
#include "tests/support/Recorder.h"

namespace vz::test {

// Built on first use, so it is ready for any caller, and shared by the whole process: entries stay
// until a test clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Names are case-sensitive here: "count" is the field, "Count" the operation.
VZ_REGISTER(Recorder, Component) {
    t.Field("label", &Recorder::label);
    t.Field("partner", &Recorder::partner);
    t.Field("peer", &Recorder::peer);
    t.Field("anchor", &Recorder::anchor);
    t.Field("onPoke", &Recorder::onPoke);
    t.Field("count", &Recorder::count);
    t.Field("logUpdates", &Recorder::logUpdates);
    t.Operation("Count", &Recorder::Count);
    t.Operation("Ping", &Recorder::Ping);
    t.Operation("Poke", &Recorder::Poke);
}

}  // namespace vz::test
