// The privacy dialog a new player sees on the menu: it links to the maker's privacy policy and,
// once accepted, is never shown again (the acceptance is a stored setting).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class World;

class PrivacyPolicyDialog : public Component {
    VZ_COMPONENT(PrivacyPolicyDialog)
  public:
    void Awake() override;

    // Whether the dialog is up. It has no way to close but its answer, so the back key leaves
    // it be (and opens nothing over it).
    static bool Showing(World& world);

    void AcceptClicked();
    void PrivacyPolicyClicked();

  private:
    // The policy page leaves the game here.
    void OpenLink(const std::string& url);
};

}  // namespace vz
