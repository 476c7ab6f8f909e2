// The dialogs component.
#include "game/shell/DialogsScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "game/ads/AdsManager.h"
#include "game/state/GameConfig.h"
#include "game/state/Names.h"

namespace vz {

VZ_REGISTER(DialogsScript, Component) {
    t.Field("mainMenuDialog", &DialogsScript::mainMenuDialog);
    t.Field("restartDialog", &DialogsScript::restartDialog);
    t.Field("rateDialog", &DialogsScript::rateDialog);
    t.Field("exitDialog", &DialogsScript::exitDialog);
    t.Field("watchVideoDialog", &DialogsScript::watchVideoDialog);
    t.Field("backKeyOpensExit", &DialogsScript::backKeyOpensExit);
    t.Operation("ShowMainMenuDialog", &DialogsScript::ShowMainMenuDialog);
    t.Operation("ShowRestartDialog", &DialogsScript::ShowRestartDialog);
    t.Operation("ShowRateDialog", &DialogsScript::ShowRateDialog);
    t.Operation("ShowExitDialog", &DialogsScript::ShowExitDialog);
    t.Operation("HomeClicked", &DialogsScript::HomeClicked);
    t.Operation("RestartClicked", &DialogsScript::RestartClicked);
    t.Operation("ExitClicked", &DialogsScript::ExitClicked);
    t.Operation("RateClicked", &DialogsScript::RateClicked);
    t.Operation("NoClicked", &DialogsScript::NoClicked);
    t.Operation("Pause", &DialogsScript::Pause);
    t.Operation("OnBackKey", &DialogsScript::BackKeyPressed);
}

void DialogsScript::Start() {
    adsManager = AdsManager::Find(world());
}

void DialogsScript::ShowMainMenuDialog() {
    Open(mainMenuDialog.Get(), "home");
}
void DialogsScript::ShowRestartDialog() {
    Open(restartDialog.Get(), "restart");
}
void DialogsScript::ShowRateDialog() {
    Open(rateDialog.Get(), "rate");
}
void DialogsScript::ShowExitDialog() {
    Open(exitDialog.Get(), "exit");
}

void DialogsScript::Open(GameObject* dialog, const char* which) {
    OnDialogVisible();
    if (!dialog) {
        Log::Warning(
            Cat("dialogs on \"", gameObject().name(), "\": no ", which, " dialog in this scene"));
        return;
    }
    dialog->SetActive(true);
    visibleDialog = dialog;
    Log::Info(Cat("dialog: ", which));
}

void DialogsScript::OnDialogVisible() {
    AudioListener::SetPause(true);
    if (GameObject* shown = visibleDialog.Get()) shown->SetActive(false);
}

void DialogsScript::OnButtonClick() {
    world().time().timeScale = 1;
    AudioListener::SetPause(false);
    if (GameObject* shown = visibleDialog.Get()) shown->SetActive(false);
}

void DialogsScript::HomeClicked() {
    OnButtonClick();
    world().LoadScene(SceneName::kMainMenu);
}

void DialogsScript::RestartClicked() {
    OnButtonClick();
    world().LoadScene(world().activeScene().buildIndex);
}

void DialogsScript::ExitClicked() {
    OnButtonClick();
    Log::Info("dialog: exit, quitting");
    world().Quit();
}

void DialogsScript::RateClicked() {
    OnButtonClick();
    OpenUrl(GameConfig::For(world()).StoreLink());
}

void DialogsScript::NoClicked() {
    OnButtonClick();
}

void DialogsScript::Pause() {
    world().time().timeScale = 0;
}

void DialogsScript::BackKeyPressed() {
    if (GameObject* shown = visibleDialog.Get(); shown && shown->activeSelf()) {
        NoClicked();
    } else if (backKeyOpensExit) {
        ShowExitDialog();
    } else {
        ShowMainMenuDialog();
    }
}

}  // namespace vz
