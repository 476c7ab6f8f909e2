// The one way out of the game to a web page or a store page. Every button that leaves the game
// calls LinkOut and nothing else: the settings menu's rate and like, the rate dialog, the main
// menu's more-games button, the more-games panel's game links and the privacy policy link.
//
//   LinkOut(world(), "https://example.com/page");
//
// While the game's configuration keeps the parental gate on (Config/Game.json "parentalGate",
// on unless false), the link opens only after a grown-up has answered the gate; a wrong answer
// or the cross opens nothing, and after a wrong answer the gates stay shut for a while. Off, the
// link opens at once. Either way the trace records a "gate" event with the link and its outcome
// ("asked", "locked", "passed", "wrong", "cancelled", "replaced", "off"),
// and when no program on this machine can open links the player is told so by a toast.
#pragma once

#include <string>

namespace vz {

class World;

void LinkOut(World& world, std::string link);

}  // namespace vz
