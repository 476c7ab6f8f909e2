// VerticalLayoutGroup.
#include "engine/ui/VerticalLayoutGroup.h"

namespace vz {

VZ_REGISTER(VerticalLayoutGroup, LayoutGroup) {}

}  // namespace vz
