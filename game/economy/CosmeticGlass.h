#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "game/economy/CosmeticItem.h"

namespace engine {
class Sprite;
}

namespace brimful {

// A glass skin of the catalogue: the outline picture and the four face pictures the glasses wear, and
// a tint (white for every skin). The pictures live in the art folder's "Cosmetics/Glasses/" and
// "Cosmetics/Faces/"; each loader rasterises one at the size it is shown at (widthUnits × heightUnits
// world units), a missing picture giving a plain one of that size.
class CosmeticGlass : public CosmeticItem {
public:
    // Every field given.
    CosmeticGlass(std::string id, int32_t price, engine::Color color, std::string resourcesName,
                  std::string faceSadEyesOpened, std::string faceSadEyesClosed, std::string faceExcited,
                  std::string faceHappy)
        : CosmeticItem(std::move(id), price),
          resourcesName(std::move(resourcesName)),
          color(color),
          faceSadEyesOpened(std::move(faceSadEyesOpened)),
          faceSadEyesClosed(std::move(faceSadEyesClosed)),
          faceHappy(std::move(faceHappy)),
          faceExcited(std::move(faceExcited)) {}
    // The faces from a theme: theme + "_default", "_blink", "_curious" and "_happy".
    CosmeticGlass(std::string id, int32_t price, engine::Color color, std::string resourcesName,
                  const std::string& theme)
        : CosmeticGlass(std::move(id), price, color, std::move(resourcesName), theme + "_default",
                        theme + "_blink", theme + "_curious", theme + "_happy") {}
    // As above, with the outline theme + "_ornament_outline".
    CosmeticGlass(std::string id, int32_t price, engine::Color color, const std::string& theme)
        : CosmeticGlass(std::move(id), price, color, theme + "_ornament_outline", theme) {}

    // Shown exactly when the player owns the skin.
    bool IsVisible() const override;

    // The glass body's box in an outline picture's own units: every outline draws the body at
    // (0, 0)-(130, 160), so the inside, the water and the face sit alike in every skin.
    static constexpr float BodyBoxWidth = 130.0f;
    static constexpr float BodyBoxHeight = 160.0f;

    // The outline picture, its body box widthUnits × heightUnits. An outline whose viewBox reaches past
    // the body box (ears, a hat, wings) comes out larger by as much, pivoted at the body's middle, so
    // the ornaments stand around the glass rather than squeeze it.
    std::shared_ptr<engine::Sprite> LoadGlassSprite(float widthUnits, float heightUnits) const;
    // The face pictures: waiting with eyes open and closed, happy, and excited.
    std::shared_ptr<engine::Sprite> LoadFaceSadEyesOpenedSprite(float widthUnits, float heightUnits) const;
    std::shared_ptr<engine::Sprite> LoadFaceSadEyesClosedSprite(float widthUnits, float heightUnits) const;
    std::shared_ptr<engine::Sprite> LoadFaceHappySprite(float widthUnits, float heightUnits) const;
    std::shared_ptr<engine::Sprite> LoadFaceExcitedSprite(float widthUnits, float heightUnits) const;

    // The outline picture's name (below the glass folder) and the tint.
    std::string resourcesName;
    engine::Color color = engine::Color::White();
    // The face pictures' names (below the face folder).
    std::string faceSadEyesOpened;
    std::string faceSadEyesClosed;
    std::string faceHappy;
    std::string faceExcited;
    // Effect names (below the effect folder); no skin has any.
    std::string fxIdle;
    std::string fxHappy;
};

}  // namespace brimful
