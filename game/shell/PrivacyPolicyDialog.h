// The privacy dialog a new player sees on the menu: it links to the maker's privacy policy and,
// once accepted, is never shown again (the acceptance is a stored setting).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class PrivacyPolicyDialog : public Component {
    VZ_COMPONENT(PrivacyPolicyDialog)
  public:
    void Awake() override;

    void AcceptClicked();
    void PrivacyPolicyClicked();

  private:
    // The policy page leaves the game here.
    void OpenLink(const std::string& url);
};

}  // namespace vz
