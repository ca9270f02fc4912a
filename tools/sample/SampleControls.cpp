/*
 * Links the canvas controls to the scene. Start adds the listeners, and each one changes the scene
 * first and then refreshes the label, so the text shows the new state. A control that is missing
 * is passed over, and the rest still work.
 */
#include "tools/sample/SampleControls.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tools/sample/SampleScene.h"

namespace sample {

SampleControls::SampleControls(engine::Button* drop, engine::Slider* gravity, engine::Text* label,
                               engine::ParticleSystem* sparkles, int bodies)
    : drop_(drop), gravity_(gravity), label_(label), sparkles_(sparkles), bodies_(bodies) {}

void SampleControls::Start() {
    if (drop_) {
        // The count is read before it is raised: with 10 bodies the next is a crate, with 11 a
        // ball.
        drop_->onClick().AddListener([this] {
            // Alternate crates and balls, dropped from just above the view at a random spot.
            SampleScene::DropBody(bodies_ % 2 == 1, {engine::Random::Range(-3.2f, 3.2f), 7.5f});
            ++bodies_;
            if (sparkles_) sparkles_->Emit(40);
            Refresh();
        });
    }
    if (gravity_) {
        gravity_->onValueChanged().AddListener([this](float v) {
            SampleScene::SetGravityScale(v);
            Refresh();
        });
        // The listener hears only later changes, so the slider's starting value is applied here by
        // hand.
        SampleScene::SetGravityScale(gravity_->Value());
    }
    Refresh();
}

void SampleControls::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Engine::Current().Quit();
}

void SampleControls::Refresh() {
    if (!label_) return;
    float g = gravity_ ? gravity_->Value() : 1.0f;
    label_->SetTextFormat("Bodies: <b>{0:n0}</b>   Gravity: {1:0.0} g", bodies_, g);
}

}  // namespace sample
