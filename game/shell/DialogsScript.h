// The modal yes/no dialogs over a scene (home, restart, rate, exit, watch a video) and what each
// answer does. One dialog shows at a time; while one is up all game audio is held. Its buttons
// click, and every answer puts the time scale back to 1 and lets the audio go on; a scene left
// with a dialog up lets go of them all the same.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace vz {

class AdsManager;

class DialogsScript : public Component {
    VZ_COMPONENT(DialogsScript)
  public:
    enum class Dialog { MainMenu = 0, Rate = 1, Exit = 2, WatchVideo = 3 };

    Ref<GameObject> mainMenuDialog;
    Ref<GameObject> restartDialog;
    Ref<GameObject> rateDialog;
    Ref<GameObject> exitDialog;
    Ref<GameObject> watchVideoDialog;
    Ref<GameObject> visibleDialog;  // the dialog shown last
    std::function<void()> onVideoSuccessEvent;
    AdsManager* adsManager = nullptr;  // the persistent manager, when there is one
    // What the back key (Escape on a desktop) opens here: the exit dialog on the main menu,
    // the home dialog everywhere else.
    bool backKeyOpensExit = false;

    void Start() override;
    void OnDestroy() override;

    void ShowMainMenuDialog();
    void ShowRestartDialog();
    void ShowRateDialog();
    void ShowExitDialog();
    // Offers a rewarded video for `onSuccessEvent`: the dialog opens once the connectivity
    // check, run off the frame, answers online (or when the second network has a video);
    // offline, the toast "Error! Internet not Connected" is shown instead.
    void ShowWatchVideoDialog(std::function<void()> onSuccessEvent);
    void WatchVideoClicked();
    void ShowWatchVideoDialogFromScene();  // from a scene's button: no reward to hand on

    void HomeClicked();     // to "MainMenuScene", directly
    void RestartClicked();  // the current scene again, by its build index
    void ExitClicked();     // quits
    void RateClicked();     // the store's page of this game
    void NoClicked();
    void Pause();  // freezes game time; scene content decides when

    // The back key (the App's "OnBackKey" message): closes what is on top (the photo preview,
    // the dialog that is up, the more-games panel), leaves the privacy dialog be, or else
    // opens the exit or the home dialog.
    void BackKeyPressed();

  private:
    void CheckForInternetConnection(std::function<void(bool)> answer);
    void ConnectivityAnswered(bool online, std::function<void()> onSuccessEvent);
    void Open(GameObject* dialog, const char* which);
    void OnDialogVisible();
    void OnButtonClick();
    void AnswerClick();
    bool holdsAudio_ = false;  // this component's dialog paused the audio
    bool froze_ = false;       // Pause() stopped game time and no answer has restarted it
};

}  // namespace vz
