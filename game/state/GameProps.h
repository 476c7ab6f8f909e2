// The player's choices for the current candy, held for the whole run: the numbers that
// every later scene appends to its resource paths.
#pragma once

namespace vz {

class GameProps {
  public:
    // The one instance of the run, made on the first call.
    static GameProps& GetInstance();

    int flavorNum = 2;
    int stickNum = 2;
    int shapeNum = 2;
    int shape = 0;  // kept for scene content; nothing reads it

    // Back to a fresh run's choices (tests start each case from a new run).
    static void ResetForNewRun();

  private:
    GameProps() = default;
    static GameProps* shareInstance;
};

}  // namespace vz
