#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
TimeState& T() {
    return Engine::Current().TimeValues();
}
}  // namespace

float Time::DeltaTime() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
float Time::TimeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A non-number would spoil every later time value for good, and an endless scale would make the
    // fixed steps never catch up; both are refused.
    if (!std::isfinite(scale)) {
        Log::Error("Time scale must be a finite number, not " + std::to_string(scale) + "; ignored");
        return;
    }
    T().timeScale = scale < 0 ? 0 : scale;
}
double Time::GameTime() {
    auto& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() {
    return T().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return T().realtime;
}
int64_t Time::FrameCount() {
    return T().frameCount;
}
bool Time::InFixedStep() {
    return T().inFixedStep;
}
uint64_t Time::FixedStepSerial() {
    const auto& t = T();
    return t.inFixedStep ? t.fixedStepSerial : 0;
}

}  // namespace engine
