// Tells a tablet from a phone by the screen: less elongated than 2 : 1 and more than 6.5
// inches across.
#pragma once

#include "engine/core/Component.h"

namespace vz {

struct Screen;

class DeviceCheck : public Component {
    VZ_COMPONENT(DeviceCheck)
  public:
    static bool isTablet(const Screen& screen);

  private:
    // Infinite when the platform reports no density, so the shape alone decides.
    static float DeviceDiagonalSizeInInches(const Screen& screen);
};

}  // namespace vz
