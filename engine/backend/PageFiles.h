// In a page, the files the splash does not need arrive after its first frame, as a second
// package (web/shell.html asks for it once the game runs); until all of them are in, a scene
// asked for waits and the splash plays on. Nothing outside a page.
#pragma once

namespace vz {
class World;
}

namespace vz::backend {

void HoldScenesForLaterFiles(World& world);

}  // namespace vz::backend
