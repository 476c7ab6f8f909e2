// HorizontalLayoutGroup.
#include "engine/ui/HorizontalLayoutGroup.h"

namespace vz {

VZ_REGISTER(HorizontalLayoutGroup, LayoutGroup) {}

}  // namespace vz
