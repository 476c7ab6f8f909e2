// The privacy consent dialog.
#include "game/shell/PrivacyPolicyDialog.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/shell/LinkOut.h"
#include "game/state/GameConfig.h"
#include "game/state/Names.h"

namespace vz {

// Hides itself on waking if the stored setting says the policy was accepted, and otherwise stays
// until AcceptClicked stores that answer. The policy button only opens a page and leaves both
// dialog and setting as they were.
VZ_REGISTER(PrivacyPolicyDialog, Component) {
    t.Operation("AcceptClicked", &PrivacyPolicyDialog::AcceptClicked);
    t.Operation("PrivacyPolicyClicked", &PrivacyPolicyDialog::PrivacyPolicyClicked);
}

// Only an exact 1 counts as accepted: any other stored value asks again.
void PrivacyPolicyDialog::Awake() {
    if (world().settings().GetInt(StoredKey::kPrivacyAccepted) == 1) gameObject().SetActive(false);
}

bool PrivacyPolicyDialog::Showing(World& world) {
    bool showing = false;
    world.ForEachObject([&showing](GameObject& object) {
        // Or-ed in, so a later object without the dialog cannot clear an earlier match.
        showing |= object.GetComponent<PrivacyPolicyDialog>() != nullptr;
    });
    return showing;
}

void PrivacyPolicyDialog::AcceptClicked() {
    // Sets game time to normal speed whatever the scale was before.
    world().time().timeScale = 1;
    gameObject().SetActive(false);
    // Must stay the same value Awake tests for, or the dialog returns at the next load.
    world().settings().SetInt(StoredKey::kPrivacyAccepted, 1);
}

void PrivacyPolicyDialog::PrivacyPolicyClicked() {
    const std::string& page = GameConfig::For(world()).privacyPolicy;
    // With no address configured the press is only logged, and the dialog can still be accepted.
    if (page.empty()) {
        Log::Warning("privacy policy: no address in the game's settings");
        return;
    }
    OpenLink(page);
}

void PrivacyPolicyDialog::OpenLink(const std::string& url) {
    LinkOut(world(), url);
}

}  // namespace vz
