// Game time, seeded random numbers and animation curves.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace vz {

struct GameTime {
    double time = 0;      // game seconds since start (scaled)
    float deltaTime = 0;  // this frame's game seconds
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;  // 0 freezes everything that follows game time
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
};

class Random {
  public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // [min, max): the upper end is excluded; max <= min gives min.
    int Range(int min, int max);
    // [min, max]: both ends included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

// A curve through keyframes with tangents, evaluated as cubic Hermite segments; outside the
// keys it holds the end values.
class AnimationCurve {
  public:
    struct Key {
        float time = 0, value = 0, inTangent = 0, outTangent = 0;
    };
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }
    void AddKey(Key k);

  private:
    std::vector<Key> keys_;
};

}  // namespace vz
