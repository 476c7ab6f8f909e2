// The clipboard the game copies text to. The backend installs the system clipboard; until then
// (and in tests) an in-memory one serves, so copying always works and can be checked.
#pragma once

#include <string>

#include "engine/core/Seam.h"

namespace vz {

// A Seam; use Current() on the main thread: system clipboards belong to the window's thread.
class Clipboard : public Seam<Clipboard> {
  public:
    virtual ~Clipboard() = default;
    // `label` describes the clip where the platform keeps one (Android's ClipData); desktop
    // clipboards ignore it. False when the platform refused the text (the backend logs why).
    virtual bool SetText(const std::string& text, const std::string& label) = 0;
    virtual std::string GetText() = 0;

    // The in-memory clipboard.
    static Clipboard& Fallback();
};

class MemoryClipboard : public Clipboard {
  public:
    bool SetText(const std::string& text, const std::string& label) override;
    std::string GetText() override { return text_; }
    const std::string& label() const { return label_; }

  private:
    std::string text_;
    std::string label_;
};

}  // namespace vz
