// The clipboard the game copies text to. The backend installs the system clipboard; until then
// (and in tests) an in-memory one serves, so copying always works and can be checked.
#pragma once

#include <memory>
#include <string>

namespace vz {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // `label` describes the clip where the platform keeps one (Android's ClipData); desktop
    // clipboards ignore it. False when the platform refused the text (the backend logs why).
    virtual bool SetText(const std::string& text, const std::string& label) = 0;
    virtual std::string GetText() = 0;

    // The installed clipboard, or the in-memory default. Use it on the main thread: system
    // clipboards belong to the window's thread.
    static Clipboard& Current();
    // Installs `clipboard`; none restores the in-memory default.
    static void Install(std::shared_ptr<Clipboard> clipboard);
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
