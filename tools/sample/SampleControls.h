#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace sample {

// The canvas's behaviour: the button drops another body, the slider sets gravity, the label tells both;
// Esc asks the engine to quit (which reaches the host's quit, through pause).
class SampleControls : public engine::Component {
public:
    BRIMFUL_COMPONENT(SampleControls)

    SampleControls(engine::Button* drop, engine::Slider* gravity, engine::Text* label, int bodies)
        : drop_(drop), gravity_(gravity), label_(label), bodies_(bodies) {}

    void Start() override;
    void Update() override;
    int Bodies() const { return bodies_; }

private:
    void Refresh();

    engine::Handle<engine::Button> drop_;
    engine::Handle<engine::Slider> gravity_;
    engine::Handle<engine::Text> label_;
    int bodies_;
};

}  // namespace sample
