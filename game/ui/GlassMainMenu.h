#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

namespace brimful {

class CosmeticGlass;

// The big glass of the main menu: a glass half full of blue water wearing the player's skin, its
// outline over the water and its waiting face on it.
class GlassMainMenu : public engine::Component {
public:
    BRIMFUL_COMPONENT(GlassMainMenu)

    // Canvas units per world unit of the level glass: the menu's glass is the level glass this much
    // larger.
    static constexpr float Scale = 300.0f;

    // The skin's faces, loaded on every EquipGlass; only the waiting face with eyes open is shown.
    std::shared_ptr<engine::Sprite> faceSad;
    std::shared_ptr<engine::Sprite> faceSadClose;
    std::shared_ptr<engine::Sprite> faceExcited;
    std::shared_ptr<engine::Sprite> faceHappy;
    // Set in the scene.
    engine::Handle<engine::Image> imageOutline;
    engine::Handle<engine::Image> imageFill;
    engine::Handle<engine::Image> imageFace;
    // Screen pixels per canvas unit: the pictures are rasterised at the pixels they cover.
    float pixelsPerUnit = 1.0f;

    // Wears the skin the player wears now.
    void UpdateTheme();
    // Wears glass: its faces and outline at their own size, the water in the colour template's "Blue".
    void EquipGlass(const CosmeticGlass& glass);
    // The skin worn, or nullptr before the first EquipGlass.
    const CosmeticGlass* Equipped() const { return equipped_; }

    // The glass under parent, its middle at position (canvas units from parent's middle), screen pixels
    // per canvas unit ppu; it takes presses, so the menu can answer a tap on it.
    static GlassMainMenu* Create(engine::RectTransform* parent, engine::Vector2 position, float ppu);

private:
    const CosmeticGlass* equipped_ = nullptr;
};

}  // namespace brimful
