// The player's choices for the current candy, held for the whole run: the numbers that
// every later scene appends to its resource paths.
#pragma once

namespace vz {

class World;

class GameProps {
  public:
    // The run's choices: kept in the world's context, so a new world is a new run.
    static GameProps& For(World& world);

    int flavorNum = 2;
    int stickNum = 2;
    int shapeNum = 2;
    int shape = 0;  // kept for scene content; nothing reads it
};

}  // namespace vz
