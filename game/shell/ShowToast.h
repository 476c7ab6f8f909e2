// Short toast messages and copying text to the clipboard. Requests go through the platform's
// seams: the engine's toast queue (shown one at a time, in the order asked, each with its own
// text; on the desktop this component draws the one on screen) and the installed clipboard
// (the system clipboard through SDL on the desktop). An Android build puts the activity's UI
// thread, "android.widget.Toast" and ClipData behind the same two seams.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vz {

class Text;

class ShowToast : public Component {
    VZ_COMPONENT(ShowToast)
  public:
    // Scene-set: the rounded panel shown while a toast is up, and its label.
    Ref<GameObject> panel;
    Ref<Text> label;

    // Shows `toastString` for the platform's short toast length, after any toast before it.
    void showToastOnUiThread(const std::string& toastString);
    // Copies the field's text to the clipboard and says so with a toast.
    void ToAndroidClipBoard(Text* txtField);

    void Start() override;
    // Shows the toast on screen now, fading in and out, or hides the panel.
    void Update() override;

  private:
    void showToast(const std::string& text);
    void toClipBoardOnUiThread(const std::string& text);
    std::string Describe() const;

    std::string toastString_;  // the latest toast asked for
    std::string input_;        // the latest text copied
};

}  // namespace vz
