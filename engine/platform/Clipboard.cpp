// The in-memory clipboard, which serves until the backend installs the system one.
#include "engine/platform/Clipboard.h"

namespace vz {

bool MemoryClipboard::SetText(const std::string& text, const std::string& label) {
    text_ = text;
    label_ = label;
    return true;
}

Clipboard& Clipboard::Fallback() {
    static MemoryClipboard clipboard;
    return clipboard;
}

}  // namespace vz
