// A scene's plan for the bot: moves taken in order, each with its chance (rolled once a scene
// visit), a move that cannot be made yet waiting for what it needs to show.
#pragma once

#include <functional>
#include <vector>

namespace vz {

class Bot;

struct Move {
    const char* name;
    double chance;
    std::function<bool(Bot&)> act;  // true once the move is made
};

// The plan's next move, one a call; the step and whether a move is taken live in the scene's
// notes, so a scene shown again (a restart) plays its plan from the start.
void Plan(Bot& bot, const std::vector<Move>& moves);

}  // namespace vz
