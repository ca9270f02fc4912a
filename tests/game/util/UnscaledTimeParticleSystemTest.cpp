#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/util/UnscaledTimeParticleSystem.h"

using namespace engine;
using brimful::UnscaledTimeParticleSystem;

namespace {

class UnscaledTimeParticleSystemTest : public enginetest::EngineTest {
protected:
    // A looping emitter of 10 particles a second with a child effect of its own.
    static ParticleSystem* Emitter(GameObject* go) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 5.0f;
        ps->rateOverTime = 10.0f;
        ps->randomSeed = 7;
        return ps;
    }
};

TEST_F(UnscaledTimeParticleSystemTest, PlaysByRealTimeWhileGameTimeStandsStill) {
    GameObject* go = GameObject::Create("confetti");
    ParticleSystem* ps = Emitter(go);
    ParticleSystem* child = Emitter(GameObject::Create("sparkles", go->transform()));
    go->AddComponent<UnscaledTimeParticleSystem>();
    Time::SetTimeScale(0.0f);
    Frames(50);
    // One second of real time, counted on from frame to frame (never restarted).
    EXPECT_NEAR(ps->time(), 1.0f, 0.05f);
    EXPECT_NEAR(child->time(), 1.0f, 0.05f);
    EXPECT_GE(ps->particleCount(), 8);
    EXPECT_GE(child->particleCount(), 8);
    Time::SetTimeScale(1.0f);
}

TEST_F(UnscaledTimeParticleSystemTest, FindsTheEffectOnItsObjectOnFirstUse) {
    GameObject* go = GameObject::Create("steam");
    auto* driver = go->AddComponent<UnscaledTimeParticleSystem>();
    EXPECT_TRUE(log_.HasError("UnscaledTimeParticleSystem on steam finds no particle system"));
    ParticleSystem* ps = Emitter(go);
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(driver->particles.Get(), ps);
    EXPECT_NEAR(ps->time(), 0.2f, 0.03f);
    Time::SetTimeScale(1.0f);
}

TEST_F(UnscaledTimeParticleSystemTest, EachUseStartsAgainAndPlaysByRealTime) {
    // A pooled effect is disabled when it goes back to its pool and enabled when it is handed out again.
    GameObject* go = GameObject::Create("splash");
    ParticleSystem* ps = Emitter(go);
    go->AddComponent<UnscaledTimeParticleSystem>();
    Time::SetTimeScale(0.0f);
    Frames(30);
    go->SetActive(false);
    Frames(10);
    go->SetActive(true);
    Frames(10);
    // Started over on enabling, and moved by one routine only (not by one more per use).
    EXPECT_NEAR(ps->time(), 0.2f, 0.03f);
    Time::SetTimeScale(1.0f);
}

}  // namespace
