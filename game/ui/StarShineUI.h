#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AudioManager.h"

namespace brimful {

// One star that is won: it drops in from twice its size with a burst of confetti and a tap, and a shine
// can sweep across it diagonally under its mask.
class StarShineUI : public engine::Component {
public:
    BRIMFUL_COMPONENT(StarShineUI)

    engine::Handle<engine::Image> starNone;
    engine::Handle<engine::Image> starFull;
    engine::Handle<engine::RectTransform> starMask;
    engine::Handle<engine::CanvasGroup> canvasGroupStarFull;
    engine::Handle<engine::RectTransform> rectTransformShineMask;
    engine::Handle<engine::RectTransform> rectTransformShine;
    // Shown with the star, and when it lands.
    engine::Handle<engine::GameObject> particleStarUI;
    engine::Handle<engine::GameObject> confetti;
    AudioManager::Clip soundStar;

    // Drops the full star in (built the first time, restarted after).
    void Show();
    // Sweeps the shine across the star from its upper left to its lower right.
    void ShowShineAnimation();

    // Starts hidden: the full star's alpha 0.
    void Start() override;
    void OnDestroy() override;

private:
    engine::SequenceHandle sequenceShow_;
    engine::SequenceHandle sequenceShine_;
};

}  // namespace brimful
