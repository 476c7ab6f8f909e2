// ParticleSystem: emission, the simulation step and drawing.
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentLimits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiRenderer.h"

namespace vz {
namespace {
// Keeps a list of live particles that Update ages and moves each frame and Draw turns into one
// quad apiece. Two flags steer it: emitting_ says new particles are still due, while playing_
// outlasts it until the last particle has died. Bursts, the steady rate and outside calls to Emit
// all end in Spawn, which alone adds to the list and holds it to maxParticles. Simulate takes out
// the particles that have aged past their lifetime, then ends the cycle or begins the next.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

VZ_REGISTER(ParticleSystem, Graphic) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    // This count, the rate and maxParticles are registered with bounds because they set how often
    // the spawning loops run and how much Emit reserves.
    t.Field("burstCount", &ParticleSystem::burstCount, 0, ContentLimits::kParticles);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime, 0, ContentLimits::kParticleRate);
    t.Field("maxParticles", &ParticleSystem::maxParticles, 0, ContentLimits::kParticles);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startRotation", &ParticleSystem::startRotation);
    t.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
    t.Field("direction", &ParticleSystem::direction);
    t.Field("spread", &ParticleSystem::spread);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field("texture", &ParticleSystem::texture);
    t.Field("material", &ParticleSystem::material);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
    t.Operation("Clear", &ParticleSystem::Clear);
    t.Operation("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Play() {
    // Both flags are needed: after Stop the old particles may still be flying with playing_ set,
    // and Play must then start a new cycle beside them.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) playing_ = true;
    // Spawn never goes past maxParticles, so with this room set aside later spawns don't
    // reallocate. A negative maxParticles would turn into a huge size_t, hence the max with 0.
    particles_.reserve(size_t(std::max(maxParticles, 0)));
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    const float angle = (direction + random_.Range(-spread / 2, spread / 2)) * kDegrees;
    const float speed = random_.Range(startSpeed.x, startSpeed.y);
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    if (shapeRadius > 0) {
        // The square root spreads the particles evenly over the circle's area. A draw of 0.25
        // gives half the radius, and the inner half-radius circle holds just a quarter of the
        // area; without the root they would crowd the centre.
        const float r = shapeRadius * std::sqrt(random_.Value());
        const float a = random_.Range(0.0f, 360.0f) * kDegrees;
        p.position = glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    // The floor keeps the lifetime above zero, since Draw divides age by it.
    p.lifetime = std::max(0.01f, random_.Range(startLifetime.x, startLifetime.y));
    p.size = random_.Range(startSize.x, startSize.y);
    p.rotation = random_.Range(startRotation.x, startRotation.y);
    p.spin = random_.Range(rotationSpeed.x, rotationSpeed.y);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in the same step: with
        // gravity 100 and a step of 0.1 s, a particle at rest gains 10 downward and moves 1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        cycleTime_ += dt;
        // Emission stops with the cycle; the part of this step past its end belongs to the next.
        const float emitting = std::min(dt, std::max(0.0f, duration - (cycleTime_ - dt)));
        // Fractions of a particle carry over between steps: at 30 a second and steps of 1/60 s
        // each step adds 0.5, so one is born every second step. The newborn missed the ageing loop
        // above and start at age 0.
        emitDebt_ += rateOverTime * emitting;
        while (emitDebt_ >= 1) {
            Spawn();
            emitDebt_ -= 1;
        }
        if (cycleTime_ >= duration) {
            // A zero duration must not reach fmod, which would give NaN; such an effect ends after
            // its first burst even when looping. Otherwise the overshoot is kept: 2.5 s into a 2 s
            // cycle becomes 0.5 s.
            if (looping && duration > 0) {
                cycleTime_ = std::fmod(cycleTime_, duration);
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    // Play returns early when both flags are set, so they are cleared first to make sure enabling
    // starts a fresh cycle.
    playing_ = emitting_ = false;
    Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

Texture2D* ParticleSystem::DrawTexture() const {
    // The material's texture wins over the component's own, and the sprite's comes last. The
    // lookup runs at every draw, so a texture swapped in the material shows at once.
    if (material && material->mainTexture) return material->mainTexture.get();
    if (texture) return texture.get();
    return sprite ? sprite->texture.get() : nullptr;
}

void ParticleSystem::Draw(UiDrawContext& context) {
    if (particles_.empty()) return;
    const bool sized = !sizeOverLifetime.keys().empty();
    float largest = 0;
    for (const Particle& p : particles_) {
        const float s = p.size * (sized ? sizeOverLifetime.Evaluate(p.age / p.lifetime) : 1.0f);
        // One texture serves all the quads, so it is realised for the biggest particle of this
        // frame. The absolute value counts because a curve may dip below zero.
        largest = std::max(largest, std::abs(s));
    }
    Texture2D* tex = DrawTexture();
    float aspect = 1;  // height over width of the picture
    TextureId id = 0;
    if (tex) {
        aspect = tex->width() > 0 ? float(tex->height()) / float(tex->width()) : 1.0f;
        int w = 0, h = 0;
        context.PixelSize({largest, largest * aspect}, w, h);
        id = tex->Realise(context.server(), w, h);
        if (!id) return;
    }
    const Color base = material ? Times(color_, material->color) : color_;
    // Corners run from lower left counterclockwise with y up, while v grows downward in the
    // picture, so the lower corners take v = 1.
    static const glm::vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * (sized ? sizeOverLifetime.Evaluate(life) : 1.0f);
        const glm::vec2 half(size / 2, size * aspect / 2);
        const float c = std::cos(p.rotation * kDegrees), s = std::sin(p.rotation * kDegrees);
        const glm::vec2 axisX(c * half.x, s * half.x), axisY(-s * half.y, c * half.y);
        const glm::vec2 corners[4] = {p.position - axisX - axisY, p.position + axisX - axisY,
                                      p.position + axisX + axisY, p.position - axisX + axisY};
        context.AddQuad(id, corners, kUv, Times(base, Lerp(startColor, endColor, life)));
    }
}

}  // namespace vz
