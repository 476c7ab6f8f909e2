// Particles: how many live when, how they fly and fall in game time, and the material's texture.
#include "engine/ui/Material.h"
#include "engine/ui/ParticleSystem.h"
#include "tests/ui/UiTest.h"

namespace vz::test {
namespace {

// Runs a particle system in game time and checks how many particles live, how they move and how
// they are drawn. Make attaches the system to an inactive object, so a test can set its fields
// before SetActive(true) lets it start with them. Tests that need an exact number of particles
// switch playOnAwake off and call Emit after activation. Results come from the system itself or
// from the quads the render server recorded.
class ParticleTest : public UiTest {
  protected:
    ParticleSystem* Make() {
        GameObject* g = Add("Sparkles", {0, 0}, {10, 10});
        g->SetActive(false);
        return g->AddComponent<ParticleSystem>();
    }
};

TEST_F(ParticleTest, BurstThenRateForOneCycleThenTheyDieOut) {
    ParticleSystem* p = Make();
    p->burstCount = 5;
    p->rateOverTime = 20;
    p->duration = 1;
    p->startLifetime = {2, 2};
    p->gameObject().SetActive(true);  // plays on enable
    EXPECT_EQ(p->particleCount(), 5);
    struct Case {
        double until;
        int count;
        bool playing;
    };
    // The burst of 5 plus 20 a second gives 15 at 0.5 s and 25 at 1 s, when emission ends. By 2.25
    // s the burst and the 5 particles born in the first quarter second have outlived their 2 s,
    // leaving 15. The system counts as playing until the last one dies, at about 3 s.
    const Case cases[] = {{0.5, 15, true}, {1.0, 25, true}, {2.25, 15, true}, {3.1, 0, false}};
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.until);
        RunFor(*world, c.until - now);
        now = c.until;
        // A birth or death close to the sampled time may fall in the neighbouring frame, hence the
        // tolerance of one.
        EXPECT_NEAR(p->particleCount(), c.count, 1);
        EXPECT_EQ(p->isPlaying(), c.playing);
    }
}

TEST_F(ParticleTest, ParticlesFlyInTheirConeFallWithGravityAndFreezeWithTheGame) {
    ParticleSystem* p = Make();
    p->playOnAwake = false;
    p->spread = 0;
    p->startSpeed = {100, 100};
    p->gravity = 100;
    p->startLifetime = {5, 5};
    p->gameObject().SetActive(true);
    p->Emit(1);
    RunFor(*world, 1.0);
    ASSERT_EQ(p->particleCount(), 1);
    const glm::vec2 at = p->particles()[0].position;
    EXPECT_NEAR(at.x, 0, 1e-3);
    // 100 * 1 - 100 * 1 * 1 / 2 = 50. Moving in steps of 1/60 s can miss that by about 0.8, which
    // the tolerance covers.
    EXPECT_NEAR(at.y, 50, 1.5);  // up at 100 a second, slowed by 100 a second squared
    world->time().timeScale = 0;
    RunFor(*world, 1.0);
    EXPECT_EQ(p->particles()[0].position, at);
}

TEST_F(ParticleTest, DrawnWithTheMaterialsTextureWhichCodeMayChange) {
    ParticleSystem* p = Make();
    p->playOnAwake = false;
    p->startSpeed = {0, 0};
    p->startSize = {40, 40};
    p->startColor = {1, 1, 1, 1};
    p->endColor = {1, 1, 1, 0};
    p->startLifetime = {1, 1};
    p->sprite = LoadSprite("GameImages/Box");
    p->material = world->resources().Load<Material>("Materials/Sparkle");
    ASSERT_NE(p->material, nullptr);
    p->gameObject().SetActive(true);
    p->Emit(2);
    // Stops one frame short of half the lifetime; the Frame below completes it, so the quads read
    // next show the particles at 0.5 s.
    RunFor(*world, 0.5 - 1 / 60.0);
    Frame();
    auto quads = server.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(server.PictureOf(quads[0].texture), p->material->mainTexture->file());
    EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, 40, 1e-3);
    // Half way through life, half way to transparent, times the material's 0.8.
    EXPECT_NEAR(quads[0].corners[0].a, 255 * 0.5 * 0.8, 3);
    // Only the material changes, not the particle system, so the next frame has to pick up the
    // texture through the material.
    p->material->mainTexture = world->resources().Load<Texture2D>("GameImages/Dot");
    Frame();
    quads = server.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(server.PictureOf(quads[0].texture), p->material->mainTexture->file());
}

}  // namespace
}  // namespace vz::test
