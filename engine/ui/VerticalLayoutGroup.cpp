// VerticalLayoutGroup.
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Registers the column layout with LayoutGroup as base, adding nothing.
VZ_REGISTER(VerticalLayoutGroup, LayoutGroup) {}

}  // namespace vz
