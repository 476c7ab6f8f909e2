// HorizontalLayoutGroup.
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Registers the row layout, which adds no fields to those of LayoutGroup.
VZ_REGISTER(HorizontalLayoutGroup, LayoutGroup) {}

}  // namespace vz
