// Ease names, as scene files write them.
#include "engine/tween/Ease.h"

#include <cctype>
#include <string>

namespace vz {
namespace {

// Maps ease names to Ease values and back through one table indexed by the enum's number, so its
// order must match Ease. ParseEase folds both the name given and the table's entries before
// comparing them.
constexpr const char* kNames[kEaseCount] = {"linear",  "inSine",    "outSine", "inOutSine",
                                            "outExpo", "outBounce", "inBack",  "outBack"};

// "easeOutBack", "out-back", "OUT_BACK" all read as "outback".
std::string Folded(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch == '-' || ch == '_' || ch == ' ') continue;
        out += char(std::tolower(static_cast<unsigned char>(ch)));
    }
    // A bare "ease" is kept, so it does not fold to an empty name.
    if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
    return out;
}

}  // namespace

bool ParseEase(std::string_view name, Ease& out) {
    const std::string folded = Folded(name);
    for (int i = 0; i < kEaseCount; ++i) {
        if (Folded(kNames[i]) == folded) {
            out = Ease(i);
            return true;
        }
    }
    return false;
}

const char* EaseName(Ease ease) {
    const int i = int(ease);
    // A number outside the enum reads as "linear" instead of running off the table.
    return i >= 0 && i < kEaseCount ? kNames[i] : "linear";
}

}  // namespace vz
