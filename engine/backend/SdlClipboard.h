// The clipboard seam on the SDL layer: the system's clipboard, as the window's device reaches it.
#pragma once

#include <string>

#include "engine/backend/Device.h"
#include "engine/platform/Clipboard.h"

namespace vz::backend {

class SdlClipboard final : public vz::Clipboard {
  public:
    explicit SdlClipboard(Device& device) : device_(device) {}
    bool SetText(const std::string& text, const std::string&) override {
        return device_.SetClipboardText(text);
    }
    std::string GetText() override { return device_.GetClipboardText(); }

  private:
    Device& device_;
};

}  // namespace vz::backend
