#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

namespace sample {

// The canvas's behaviour: the button drops another body (with a burst of sparkles), the slider sets
// gravity, the label tells both;
// Esc asks the engine to quit (which reaches the host's quit, through pause).
class SampleControls : public engine::Component {
public:
    BRIMFUL_COMPONENT(SampleControls)

    SampleControls(engine::Button* drop, engine::Slider* gravity, engine::Text* label,
                   engine::ParticleSystem* sparkles, int bodies);

    void Start() override;
    void Update() override;
    int Bodies() const { return bodies_; }

private:
    void Refresh();

    engine::Handle<engine::Button> drop_;
    engine::Handle<engine::Slider> gravity_;
    engine::Handle<engine::Text> label_;
    engine::Handle<engine::ParticleSystem> sparkles_;
    int bodies_;
};

}  // namespace sample
