// Places the active children of its rect in a column, top to bottom (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vz {

class VerticalLayoutGroup : public LayoutGroup {
    VZ_COMPONENT(VerticalLayoutGroup)

  protected:
    bool isHorizontal() const override { return false; }
};

}  // namespace vz
