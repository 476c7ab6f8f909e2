// Reading a decorated candy into the run's record of it, and dressing a plain candy from that
// record: how the candy the child made comes back when the scene it was in is gone.
#pragma once

#include "game/state/DecoratedCandy.h"

namespace vz {

class Transform;
class World;

// Every shown picture on `candy` but its stick and its body, back to front. The choices are
// not read here: the caller knows them.
[[nodiscard]] std::vector<CandyPart> RecordCandyParts(const Transform& candy);

// Lays `parts` onto `candy`: a part the candy has by name takes the picture and placement
// (shown); any other is made as a new picture on top. Pictures that do not load are logged by
// the loader and their part stays without one.
void DressCandy(Transform& candy, const std::vector<CandyPart>& parts, World& world);

}  // namespace vz
