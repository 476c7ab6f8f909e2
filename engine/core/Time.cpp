// Random numbers and animation curves.
#include "engine/core/Time.h"

#include <algorithm>

namespace vz {

// Draws numbers from a seeded engine and evaluates keyframe curves. An empty or reversed range
// returns min without a draw, so it leaves the sequence where it was. The curve factories store
// two keys whose tangents give the shape, and Evaluate blends between neighbours; its binary
// search needs keys in ascending time, which AddKey keeps.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Both ends reachable: draw on a closed grid of 2^24 steps.
    const std::uint32_t steps = 1u << 24;
    // Up to 2^24 a float holds k exactly, so the top draw gives a factor of exactly 1.
    const std::uint32_t k = std::uniform_int_distribution<std::uint32_t>(0, steps)(engine_);
    return min + (max - min) * (float(k) / float(steps));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// A key at an already used time goes in after the existing ones.
void AnimationCurve::AddKey(Key k) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Key& key) { return t < key.time; });
    keys_.insert(at, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const Key& key) { return x < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the segment. EaseInOut(0, 0, 1, 1) at
    // 0.25 gives h01 = 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace vz
