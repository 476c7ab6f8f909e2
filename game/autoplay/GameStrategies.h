// How the bot of --autoplay plays this game: a strategy per scene, the scene a round starts
// from, and what a random finger must never press.
#pragma once

namespace vz {

class Bot;

void AddGameStrategies(Bot& bot);

}  // namespace vz
