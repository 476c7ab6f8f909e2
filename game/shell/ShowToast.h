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

    // Shows `message` for the platform's short toast length, after any toast before it.
    void Show(const std::string& message);
    // Copies the field's text to the clipboard and says so with a toast.
    void CopyToClipboard(Text* field);

    void Start() override;
    // Shows the toast on screen now, fading in and out, or hides the panel.
    void Update() override;

  private:
    void QueueToast(const std::string& text);
    void CopyText(const std::string& text);
    std::string Describe() const;

    std::string lastToast_;   // the latest toast asked for
    std::string lastCopied_;  // the latest text copied
};

}  // namespace vz
