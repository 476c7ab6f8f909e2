// The final menu's four buttons, passed on to the settings button.
#include "game/shell/FinalMenu.h"

#include "engine/core/TypeRegistry.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/SettingsButton.h"

namespace vz {

VZ_REGISTER(FinalMenu, Component) {
    t.Field("menu", &FinalMenu::menu);
    t.Field("settingsButton", &FinalMenu::settingsButton);
    t.Operation("HomeClicked", &FinalMenu::HomeClicked);
    t.Operation("FBLikeClicked", &FinalMenu::LikeClicked);
    t.Operation("CameraClicked", &FinalMenu::CameraClicked);
    t.Operation("RateClicked", &FinalMenu::RateClicked);
}

void FinalMenu::HomeClicked() {
    if (settingsButton) settingsButton->HomeClicked();
}

void FinalMenu::LikeClicked() {
    if (settingsButton) settingsButton->LikeClicked();
}

void FinalMenu::RateClicked() {
    if (settingsButton) settingsButton->RateClicked();
}

void FinalMenu::CameraClicked() {
    if (!settingsButton) return;
    if (menu) menu->SetActive(false);
    // Added on every press: showing a shown panel again changes nothing.
    if (ScreenShotScript* shot = settingsButton->screenShot.Get())
        shot->onCrossClicked.AddListener(IfAlive(this, &FinalMenu::ShowMenu));
    settingsButton->CameraClicked();
}

void FinalMenu::ShowMenu() {
    if (menu) menu->SetActive(true);
}

}  // namespace vz
