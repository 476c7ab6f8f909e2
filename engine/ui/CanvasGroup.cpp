// CanvasGroup.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeRegistry.h"

namespace vz {

// Holds switches and an alpha for a UI branch; the check walks from the object up to the root,
// where a single enabled group with interactable off is enough to refuse.
VZ_REGISTER(CanvasGroup, Component) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

}  // namespace vz
