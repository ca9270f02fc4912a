/*
 * Awake finds the line and sets its point count; each Update then advances the phase and Shape
 * rewrites the points.
 */
#include "tools/sample/WaveLine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace sample {

void WaveLine::Awake() {
    line_ = gameObject()->GetComponent<engine::LineRenderer>();
    if (line_) line_->SetPositionCount(points_);
    Shape();
}

void WaveLine::Update() {
    phase_ += 2.5f * engine::Time::DeltaTime();
    Shape();
}

void WaveLine::Shape() {
    // A single point would make the division below 0 / 0.
    if (!line_ || points_ < 2) return;
    for (int i = 0; i < points_; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(points_ - 1);
        float x = -halfWidth_ + 2.0f * halfWidth_ * t;
        // One and a half waves span the line; as phase_ grows they travel towards negative x.
        line_->SetPosition(i, {x, amplitude_ * std::sin(phase_ + t * 6.2831853f * 1.5f), 0.0f});
    }
}

}  // namespace sample
