#pragma once

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace brimful {

// The guide's item templates, registered with the resources folder by path:
// - "Items/Metadata" the level's metadata item, with the world hand that traces gesture paths (hidden
//   until a step shows it) and the hand picture for the screen hand;
// - "Items/TutorialGuide" a text in the level: its label on a canvas of its own, drawn below the HUD.
class GuideTemplates {
public:
    static constexpr std::string_view MetadataPath = "Items/Metadata";
    static constexpr std::string_view TutorialGuidePath = "Items/TutorialGuide";
    // The tutorial text's drawing order (the HUD's canvas is drawn above it) and its label's box.
    static constexpr int TutorialGuideSortingOrder = 0;
    static constexpr float TutorialGuideWidth = 900.0f;
    static constexpr float TutorialGuideHeight = 400.0f;
    // The hand picture in the Art folder (without ".svg").
    static constexpr std::string_view HandPicture = "hand";
    // World size of the world hand (square).
    static constexpr float HandSize = 0.8f;
    // Where the fingertip lies in the picture, as a fraction of its size from the lower left.
    static constexpr float HandTipX = 0.375f;
    static constexpr float HandTipY = 0.9375f;

    // Registers (or replaces) every template above.
    static void Register();

    static void BuildMetadata(engine::GameObject& root);
    static void BuildTutorialGuide(engine::GameObject& root);

    // The hand, pivoted on its fingertip; a picture that cannot be read gives a plain stand-in (the cache
    // logs why).
    static std::shared_ptr<engine::Sprite> HandSprite();
};

}  // namespace brimful
