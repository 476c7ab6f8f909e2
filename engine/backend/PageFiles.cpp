// The page says whether its later package is still on its way (Module.vzLaterPending).
#include "engine/backend/PageFiles.h"

#include "engine/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace vz::backend {

void HoldScenesForLaterFiles([[maybe_unused]] World& world) {
#ifdef __EMSCRIPTEN__
    world.HoldSceneLoads(
        [] { return EM_ASM_INT({ return Module['vzLaterPending'] ? 1 : 0; }) != 0; });
#endif
}

}  // namespace vz::backend
