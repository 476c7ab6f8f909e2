// Places the active children of its rect in a row, left to right (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vz {

class HorizontalLayoutGroup : public LayoutGroup {
    VZ_COMPONENT(HorizontalLayoutGroup)

  protected:
    bool isHorizontal() const override { return true; }
};

}  // namespace vz
