// Every link out: through the parental gate, then to the platform's opener.
#include "game/shell/LinkOut.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "game/shell/ParentalGate.h"
#include "game/state/GameConfig.h"
#include "game/state/Names.h"

namespace vz {

namespace {
// The opener may fail and say so with a toast; a scene that places no toast of its own gets
// one, so that the player sees the message and not nothing.
void OpenNow(World& world, const std::string& link) {
    if (!world.Find(ObjectName::kToast)) {
        if (GameObject* toast = world.Instantiate(TemplatePath::kToast))
            toast->SetName(ObjectName::kToast);
    }
    (void)Links::Open(link);  // refusals and failures are logged (and told) by the opener
}
}  // namespace

void LinkOut(World& world, std::string link) {
    if (!GameConfig::For(world).parentalGate) {
        Trace::Event("gate", {{"link", link}, {"outcome", "off"}});
        OpenNow(world, link);
        return;
    }
    ParentalGate* gate = ParentalGate::For(world);
    if (!gate) {
        Log::Error(Cat("link out: no parental gate in this scene, ", link, " not opened"));
        return;
    }
    gate->Ask(link, [&world, link] { OpenNow(world, link); });
}

}  // namespace vz
