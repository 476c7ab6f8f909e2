// DeviceCheck: the screen's diagonal and shape.
#include "game/shell/DeviceCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/TypeRegistry.h"

namespace vz {

// Judges a screen by its pixel size and density alone, through static functions that need no
// component instance.
VZ_REGISTER(DeviceCheck, Component) {}

namespace {
constexpr float kTabletInches = 6.5f;
}

float DeviceCheck::DeviceDiagonalSizeInInches(const Screen& screen) {
    // Written as a negation so that a NaN density also counts as unknown.
    if (!(screen.dpi > 0)) return INFINITY;
    const float w = float(screen.width) / screen.dpi, h = float(screen.height) / screen.dpi;
    return std::sqrt(h * h + w * w);
}

bool DeviceCheck::isTablet(const Screen& screen) {
    const int longer = std::max(screen.width, screen.height);
    const int shorter = std::min(screen.width, screen.height);
    if (shorter <= 0) return false;
    // Whole-number division: 2047 x 1024 gives 1 and passes, 2048 x 1024 gives 2 and fails.
    return longer / shorter < 2 && DeviceDiagonalSizeInInches(screen) > kTabletInches;
}

}  // namespace vz
