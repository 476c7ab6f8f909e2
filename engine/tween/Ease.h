// Eases: how a tween's progress (0 to 1 in time) maps to the share of the way travelled.
// Scene files name them ("linear", "outBack", "easeInSine", "in-sine": case, dashes,
// underscores and a leading "ease" do not matter).
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace vz {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    OutExpo,
    OutBounce,
    InBack,   // pulls back first, by the overshoot below
    OutBack,  // goes past the end, by the overshoot below, and settles back
};
inline constexpr int kEaseCount = 8;

// How far the back eases overshoot (the usual 1.70158: about 10 % past the end).
inline constexpr float kBackOvershoot = 1.70158f;

// The eased value of progress t in [0, 1]; 0 and 1 map to exactly 0 and 1.
inline float EaseValue(Ease ease, float t);

// Reads an ease name; false (and `out` untouched) for a name it does not know.
[[nodiscard]] bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

// ---------------------------------------------------------------- details

inline float EaseValue(Ease ease, float t) {
    constexpr float kHalfPi = 1.57079632679f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return t >= 1.0f ? 1.0f : 0.5f * (1.0f - std::cos(t * 2.0f * kHalfPi));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            if (t >= 1.0f) return 1.0f;
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        case Ease::InBack:
            return t >= 1.0f ? 1.0f : t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            if (t <= 0.0f) return 0.0f;
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
        }
    }
    return t;
}

}  // namespace vz
