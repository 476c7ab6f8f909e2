// The dialogs component.
#include "game/shell/DialogsScript.h"

#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScenePictures.h"
#include "game/ads/AdsManager.h"
#include "game/shell/LinkOut.h"
#include "game/shell/MoreGamesScript.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/PrivacyPolicyDialog.h"
#include "game/shell/ScreenShotScript.h"
#include "game/shell/Sfx.h"
#include "game/shell/ShowToast.h"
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
    t.Operation("ShowWatchVideoDialog", &DialogsScript::ShowWatchVideoDialogFromScene);
    t.Operation("WatchVideoClicked", &DialogsScript::WatchVideoClicked);
    t.Operation("Pause", &DialogsScript::Pause);
    t.Operation("OnBackKey", &DialogsScript::BackKeyPressed);
}

namespace {
// Offline, a probe would otherwise wait for the system's own time-outs, which run to minutes.
constexpr double kProbeConnectTimeout = 3.0;
constexpr double kProbeTotalTimeout = 4.0;

void ForEachButton(GameObject& root, const std::function<void(Button&)>& f) {
    for (Button* button : root.GetComponents<Button>()) f(*button);
    for (Transform* child : root.transform().children()) ForEachButton(child->gameObject(), f);
}
}  // namespace

void DialogsScript::Start() {
    adsManager = AdsManager::Find(world());
    // The answers click as every other button does. Here, not in the answers themselves:
    // the menus call RateClicked from buttons that have clicked already.
    for (const Ref<GameObject>& dialog :
         {mainMenuDialog, restartDialog, rateDialog, exitDialog, watchVideoDialog}) {
        if (GameObject* d = dialog.Get()) {
            ForEachButton(*d, [this](Button& button) {
                button.onClick.AddListener(IfAlive(this, &DialogsScript::AnswerClick));
            });
        }
    }
}

void DialogsScript::AnswerClick() {
    if (Sfx* sfx = Sfx::Find(world())) sfx->PlayButtonSound();
}

void DialogsScript::OnDestroy() {
    // A scene can change under an open dialog (a choice tapped beside it); the pause and the
    // freeze were this scene's, and the next one must not inherit them.
    if (holdsAudio_) AudioListener::SetPause(false);
    if (froze_) world().time().timeScale = 1;
}

void DialogsScript::ShowMainMenuDialog() {
    Open(mainMenuDialog.Get(), "home");
    // "Yes" goes home at once, with no loading pause: the time the child takes to answer is
    // the pause in which the menu's pictures are made ready.
    PrepareScene(world(), SceneName::kMainMenu);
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

void DialogsScript::ShowWatchVideoDialog(std::function<void()> onSuccessEvent) {
    CheckForInternetConnection([self = Ref<DialogsScript>(this),
                                onSuccessEvent = std::move(onSuccessEvent)](bool online) mutable {
        if (DialogsScript* dialogs = self.Get())
            dialogs->ConnectivityAnswered(online, std::move(onSuccessEvent));
    });
}

void DialogsScript::ShowWatchVideoDialogFromScene() {
    ShowWatchVideoDialog({});
}

void DialogsScript::CheckForInternetConnection(std::function<void(bool)> answer) {
    // Off the frame: a child's game must not stand still while the network makes up its mind.
    // The worker holds copies only, and the answer comes back in a frame update.
    WebOptions options;
    options.connectTimeout = kProbeConnectTimeout;
    options.totalTimeout = kProbeTotalTimeout;
    std::thread([probe = GameConfig::For(world()).connectivityProbe, options,
                 answer = std::move(answer)]() mutable {
        const bool online = WebClient(options).AnswersNoContent(probe);
        MainThread::Shared().Post([online, answer = std::move(answer)] { answer(online); });
    }).detach();
}

void DialogsScript::ConnectivityAnswered(bool online, std::function<void()> onSuccessEvent) {
    if (!online) {
        GameObject* toastObject = world().Find(ObjectName::kToast);
        if (ShowToast* toast = toastObject ? toastObject->GetComponent<ShowToast>() : nullptr)
            toast->Show("Error! Internet not Connected");
    }
    if (!online && !(adsManager && adsManager->IsVendraAdAvailabe())) return;
    Open(watchVideoDialog.Get(), "watch video");
    onVideoSuccessEvent = std::move(onSuccessEvent);
}

void DialogsScript::WatchVideoClicked() {
    OnButtonClick();
    if (adsManager) adsManager->ShowVendraAd(onVideoSuccessEvent, true);
}

void DialogsScript::Open(GameObject* dialog, const char* which) {
    // Nothing would be there to answer, so nothing is paused.
    if (!dialog) {
        Log::Warning(
            Cat("dialogs on \"", gameObject().name(), "\": no ", which, " dialog in this scene"));
        return;
    }
    OnDialogVisible();
    dialog->SetActive(true);
    visibleDialog = dialog;
    Log::Info(Cat("dialog: ", which));
}

void DialogsScript::OnDialogVisible() {
    AudioListener::SetPause(true);
    holdsAudio_ = true;
    if (GameObject* shown = visibleDialog.Get()) shown->SetActive(false);
}

void DialogsScript::OnButtonClick() {
    world().time().timeScale = 1;
    froze_ = false;
    AudioListener::SetPause(false);
    holdsAudio_ = false;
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
    LinkOut(world(), GameConfig::For(world()).StoreLink());
}

void DialogsScript::NoClicked() {
    OnButtonClick();
}

void DialogsScript::Pause() {
    world().time().timeScale = 0;
    froze_ = true;
}

void DialogsScript::BackKeyPressed() {
    // The parental gate takes the key for itself: it closes, and nothing opens under it.
    if (ParentalGate::TakesBackKey(world())) return;
    // The photo preview lies over everything, a dialog too: it is what the key closes first.
    if (ScreenShotScript* preview = ScreenShotScript::OpenPreview(world())) {
        preview->CrossClicked();
    } else if (PrivacyPolicyDialog::Showing(world())) {
        // Only its answer closes it, and nothing is opened over it.
    } else if (GameObject* shown = visibleDialog.Get(); shown && shown->activeSelf()) {
        NoClicked();
    } else if (MoreGamesScript* moreGames = MoreGamesScript::OpenPanel(world())) {
        moreGames->CloseClicked();
    } else if (backKeyOpensExit) {
        ShowExitDialog();
    } else {
        ShowMainMenuDialog();
    }
}

}  // namespace vz
