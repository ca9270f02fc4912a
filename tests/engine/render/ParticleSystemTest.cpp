#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace rendertest {
namespace {

using namespace engine;

class ParticleSystemTest : public RenderTest {
protected:
    // An emitter that only bursts, on a fresh object; playOnAwake starts it when the object comes on.
    ParticleSystem* Emitter(float lifetime = 1.0f) {
        auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        ps->randomSeed = 7;
        ps->rateOverTime = 0;
        ps->startLifetime = lifetime;
        ps->startSpeed = 0;
        ps->duration = 1.0f;
        ps->loop = false;
        ps->bursts = {{0.0f, 12}};
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEmitterStops) {
    ParticleSystem* ps = Emitter(0.5f);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(20);  // 21/60 s
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(20);  // past 0.5 s: the burst is gone, but the cycle of 1 s still runs
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    Frames(30);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndLoopsRepeatBursts) {
    ParticleSystem* ps = Emitter(10.0f);
    ps->loop = true;
    ps->rateOverTime = 30;
    ps->bursts = {{0.5f, 5}};
    Frames(60);  // one second: 30 by rate, one burst
    EXPECT_NEAR(ps->particleCount(), 35, 1);
    Frames(60);  // the second cycle bursts again
    EXPECT_NEAR(ps->particleCount(), 70, 1);
    ps->maxParticles = 72;
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 72);
    // An absurd rate fills the room and costs no more than that.
    ps->Clear();
    ps->rateOverTime = 1e9f;
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 72);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    ParticleSystem* ps = Emitter(2.0f);
    ps->loop = true;
    ps->rateOverTime = 60;
    Frames(10);
    int n = ps->particleCount();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), n);  // no new ones, the old ones live on
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Frames(1);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, UnscaledTimeMovesWhileTheGameIsPaused) {
    ParticleSystem* scaled = Emitter(10.0f);
    ParticleSystem* unscaled = Emitter(10.0f);
    scaled->rateOverTime = unscaled->rateOverTime = 60;
    scaled->loop = unscaled->loop = true;
    unscaled->useUnscaledTime = true;
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_NEAR(unscaled->particleCount(), 12 + 30, 1);
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, SimulateAdvancesOnRequestAndHolds) {
    ParticleSystem* ps = Emitter(10.0f);
    ps->playOnAwake = false;
    ps->gravityModifier = 1.0f;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPaused());
    float y = ps->Particles()[0].position.y;
    EXPECT_LT(y, -0.5f);  // fallen for half a second: about −1.2 units
    Frames(10);           // paused: the frames do not move it
    EXPECT_EQ(ps->Particles()[0].position.y, y);
    ps->Simulate(0.1f, true, false);  // goes on from where it was
    EXPECT_LT(ps->Particles()[0].position.y, y);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ChildrenFollowAndReactivationRestarts) {
    ParticleSystem* parent = Emitter(5.0f);
    ParticleSystem* child = Emitter(5.0f);
    child->transform()->SetParent(parent->transform());
    Frames(1);
    EXPECT_EQ(parent->particleCount(), 12);
    EXPECT_EQ(child->particleCount(), 12);
    parent->Stop(true, true);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
    // Switching the object off and on plays the effect again from its start.
    parent->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(parent->particleCount(), 12);
    EXPECT_EQ(child->particleCount(), 12);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    ParticleSystem* a = Emitter();
    ParticleSystem* b = Emitter();
    a->startSpeed = b->startSpeed = {1.0f, 3.0f};
    a->shape = b->shape = ParticleSystem::Shape::Circle;
    Frames(2);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    // And the game's own random sequence is untouched by effects.
    Random::Seed(99);
    float expected = Random::Value();
    Random::Seed(99);
    Emitter()->Emit(50);
    EXPECT_EQ(Random::Value(), expected);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsSoftDots) {
    Camera* cam = MakeCamera(4);
    cam->backgroundColor = Color::Black();
    ParticleSystem* ps = Emitter(5.0f);
    ps->radius = 0.0f;
    ps->bursts = {{0.0f, 1}};
    ps->startSize = 2.0f;  // 32 pixels across
    ps->startColor = {Color::Red(), Color::Red()};
    ps->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    Frames(1);
    auto shot = device_->CapturePicture();
    Color32 centre = shot->GetPixel(48, 64);
    EXPECT_GT(centre.r, 240);
    EXPECT_EQ(centre.g, 0);
    EXPECT_GT(shot->GetPixel(48 + 6, 64).r, 200);   // solid well inside
    EXPECT_LT(shot->GetPixel(48 + 14, 64).r, 100);  // soft towards the edge
    EXPECT_EQ(shot->GetPixel(48 + 17, 64).r, 0);    // nothing past the radius
}

}  // namespace
}  // namespace rendertest
