// The single GameProps instance.
#include "game/flow/GameProps.h"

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
