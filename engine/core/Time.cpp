#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().TimeValues(); }
}  // namespace

float Time::DeltaTime() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::FixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
float Time::TimeScale() { return static_cast<float>(T().timeScale); }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
double Time::GameTime() {
    auto& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().realtime; }
int64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedStep() { return T().inFixedStep; }

}  // namespace engine
