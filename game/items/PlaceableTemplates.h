#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace brimful {

// The item templates of placeable objects, registered by path:
// - "Items/MoveableItemContainer" the holder the object tool drags in: a plate ("holder_plate"), the
//   object's picture at PictureOffset from the holder and a "Drag me" label under it;
// - "Items/HintMoveableItemContainer" a guide's drop marker: a ghost picture that Initialize fills in.
// The placeable objects themselves are the free props of PropTemplates ("DynamicItem_1" ball, "_2" box,
// "_3" plank); each has button icons "<name>_icon" and "<name>_icon_off" among the pictures.
class PlaceableTemplates {
public:
    static constexpr std::string_view ContainerPath = "Items/MoveableItemContainer";
    static constexpr std::string_view MarkerPath = "Items/HintMoveableItemContainer";

    // Where the picture rests inside the holder, which the flow puts at the stage's origin: low in the
    // view, above the tool buttons.
    static engine::Vector3 PictureOffset() { return {0.0f, -5.0f, 0.0f}; }
    // The label's text and em height (world units).
    static constexpr std::string_view LabelText = "Drag me";
    static constexpr float LabelHeight = 0.3f;

    // Draw orders: above the level's props, glasses and water, so that a dragged object is never hidden.
    static constexpr int OrderPlate = 30;
    static constexpr int OrderPicture = 31;
    static constexpr int OrderLabel = 32;
    static constexpr int OrderMarker = 29;

    // Registers (or replaces) both templates.
    static void Register();

    static void BuildContainer(engine::GameObject& root);
    static void BuildMarker(engine::GameObject& root);
};

}  // namespace brimful
