// Toasts and the clipboard through the platform's seams, and the toast drawn on the desktop.
#include "game/shell/ShowToast.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace vz {

// Passes toast and copy requests to the platform's services and draws the current toast on a scene
// panel. Show only queues the text; Update asks the queue each frame what is showing and sets the
// panel, label and opacity to match. A successful copy goes back through Show to announce itself.
VZ_REGISTER(ShowToast, Component) {
    t.Field("panel", &ShowToast::panel);
    t.Field("label", &ShowToast::label);
    t.Operation("showToastOnUiThread", &ShowToast::Show);
    t.Operation("ToAndroidClipBoard", &ShowToast::CopyToClipboard);
}

namespace {
constexpr const char* kClipLabel = "vuvuzAvu";
constexpr float kToastFadeIn = 0.15f, kToastFadeOut = 0.3f;
}  // namespace

std::string ShowToast::Describe() const {
    return Cat(gameObject().name(), " (ShowToast)");
}

void ShowToast::Start() {
    if (panel) panel->SetActive(false);
}

void ShowToast::Show(const std::string& message) {
    lastToast_ = message;
    // The game's thread is the desktop's UI thread; the queue keeps each request's own text.
    QueueToast(message);
}

void ShowToast::QueueToast(const std::string& text) {
    Log::Info(Describe() + ": Running on UI thread");
    Toasts::Current().ShowToast(text, Toasts::kShort);
}

void ShowToast::CopyToClipboard(Text* field) {
    if (!field) {
        Log::Warning(Describe() + ": no text field to copy from");
        return;
    }
    // Kept before the copy is tried, so it holds the requested text even if the clipboard refuses
    // it.
    lastCopied_ = field->text;
    CopyText(lastCopied_);
}

void ShowToast::CopyText(const std::string& text) {
    Log::Info(Describe() + ": Running on UI thread");
    // A refused copy ends here, so no toast claims that it worked.
    if (!Clipboard::Current().SetText(text, kClipLabel)) return;
    Show("Copied to clipboard: " + text);
}

void ShowToast::Update() {
    const std::optional<ToastView> current = Toasts::Current().Showing();
    if (!panel) return;
    if (!current) {
        if (panel->activeSelf()) panel->SetActive(false);
        return;
    }
    if (!panel->activeSelf()) panel->SetActive(true);
    if (label && label->text != current->text) label->text = current->text;
    if (auto* group = panel->GetComponent<CanvasGroup>()) {
        const float shown = current->duration - current->remaining;
        // The smaller of the two ramps wins: 0.075 s after a toast appears the first gives 0.5,
        // and with 0.15 s left the second gives 0.5. In between both exceed 1 and the clamp holds
        // the panel opaque.
        group->alpha = std::clamp(
            std::min(shown / kToastFadeIn, current->remaining / kToastFadeOut), 0.0f, 1.0f);
    }
}

}  // namespace vz
