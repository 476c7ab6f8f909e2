// The installed clipboard and the in-memory default.
#include "engine/platform/Clipboard.h"

namespace vz {
namespace {
std::shared_ptr<Clipboard>& Installed() {
    static std::shared_ptr<Clipboard> installed = std::make_shared<MemoryClipboard>();
    return installed;
}
}  // namespace

bool MemoryClipboard::SetText(const std::string& text, const std::string& label) {
    text_ = text;
    label_ = label;
    return true;
}

Clipboard& Clipboard::Current() {
    return *Installed();
}

void Clipboard::Install(std::shared_ptr<Clipboard> clipboard) {
    Installed() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

}  // namespace vz
