// A particle effect drawn on the canvas: bursts and a steady rate of particles that fly out in
// a cone, fall with gravity, and change size and colour over their life. Simulated in game time
// (a frozen game freezes them) in the effect's own local units; drawn with its sprite or
// texture, or the main texture of its material when that has one, so changing the material's
// texture changes every effect that uses it.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace vz {

class ParticleSystem : public Graphic {
    VZ_COMPONENT(ParticleSystem)
  public:
    ParticleSystem() { raycastTarget = false; }

    // Emission.
    float duration = 1;  // one cycle, seconds
    bool looping = false;
    bool playOnAwake = true;  // plays each time it is enabled
    int burstCount = 0;       // particles at the start of each cycle
    float rateOverTime = 0;   // particles per second during a cycle
    int maxParticles = 200;
    float shapeRadius = 0;  // particles start anywhere in this circle

    // Each particle, at birth: ranges [min, max].
    glm::vec2 startLifetime{1, 1};   // seconds
    glm::vec2 startSpeed{100, 100};  // canvas units per second
    glm::vec2 startSize{20, 20};     // canvas units
    glm::vec2 startRotation{0, 0};   // degrees
    glm::vec2 rotationSpeed{0, 0};   // degrees per second
    float direction = 90;            // degrees, 90 = up
    float spread = 30;               // the cone's full angle, degrees (360: every way)
    float gravity = 0;               // canvas units per second squared, downward

    // Over a particle's life (0 at birth, 1 at death): colour from startColor to endColor
    // (times the component's colour), size times sizeOverLifetime (none: 1).
    Color startColor = Color::White();
    Color endColor = Color::White();
    AnimationCurve sizeOverLifetime;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Material> material;

    void Play();   // restarts the cycle (and starts emitting) unless already playing
    void Stop();   // stops emitting; living particles finish their lives
    void Clear();  // removes every living particle
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }

    // Advances the effect (Update calls this with the frame's game time).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(UiDrawContext& context) override;

    struct Particle {
        glm::vec2 position{0}, velocity{0};
        float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    Texture2D* DrawTexture() const;
    void Spawn();
    std::vector<Particle> particles_;
    Random random_{20240601u};
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false, emitting_ = false;
};

}  // namespace vz
