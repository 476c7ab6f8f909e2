// The single GameProps instance.
#include "game/state/GameProps.h"

namespace vz {

GameProps* GameProps::shareInstance = nullptr;

GameProps& GameProps::GetInstance() {
    if (!shareInstance) shareInstance = new GameProps();  // lives until the process ends
    return *shareInstance;
}

void GameProps::ResetForNewRun() {
    GetInstance() = GameProps();
}

}  // namespace vz
