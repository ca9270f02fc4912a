#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
struct SplineShapeProfile;
}  // namespace engine

namespace brimful {

// The prop and shape item templates of the resources folder, registered by path:
// - "Items/DynamicItem_1" a ball, "Items/DynamicItem_2" a box, "Items/DynamicItem_3" a plank: free
//   bodies held kinematic and frozen until the flow releases them, retired when they fall out of the
//   level;
// - "Items/StaticItem_1" a fixed block;
// - "Items/RotatingDynamicItem_1" a plank on a pin at its middle, tipping up to
//   HingeLimit either way from the start;
// - "Items/GroundShape2D_1" a ground shape: a closed spline with a grass edge on top, a soil edge on the
//   other sides, a soil fill and a baked collider;
// - "Items/ItemShape2D_1" a solid item shape: a closed outline spline whose collider follows it, and a
//   fill copy on its first child;
// - "Items/HotItem_1" a glowing ember that melts the ice it rests on, held kinematic until released;
// - "Effects/hot_item_steam" the steam puff the ember gives off where it frees the ice's water (the
//   template of the pool of that name).
class PropTemplates {
public:
    static constexpr std::string_view BallPath = "Items/DynamicItem_1";
    static constexpr std::string_view BoxPath = "Items/DynamicItem_2";
    static constexpr std::string_view PlankPath = "Items/DynamicItem_3";
    static constexpr std::string_view BlockPath = "Items/StaticItem_1";
    static constexpr std::string_view HingePlankPath = "Items/RotatingDynamicItem_1";
    static constexpr std::string_view GroundPath = "Items/GroundShape2D_1";
    static constexpr std::string_view SolidPath = "Items/ItemShape2D_1";
    static constexpr std::string_view HotItemPath = "Items/HotItem_1";
    static constexpr std::string_view SteamPath = "Effects/hot_item_steam";

    // Sizes in world units (at scale 1).
    static constexpr float BallRadius = 0.3f;
    static constexpr float BoxSize = 0.8f;
    static engine::Vector2 PlankSize() { return {3.0f, 0.25f}; }
    static constexpr float BlockSize = 1.0f;
    static constexpr float PinSize = 0.24f;
    static constexpr float HotItemSize = 0.6f;
    // Masses of the free and hinged props.
    static constexpr float BallMass = 1.0f;
    static constexpr float BoxMass = 2.0f;
    static constexpr float PlankMass = 1.5f;
    static constexpr float HotItemMass = 1.0f;
    // How far the hinged plank tips either way, in degrees.
    static constexpr float HingeLimit = 35.0f;

    // Which edge sprite of the ground profile a segment uses.
    static constexpr int GroundTopSprite = 0;
    static constexpr int GroundSideSprite = 1;

    // Registers (or replaces) every template above, and those of PlaceableTemplates.
    static void Register();

    // Builders of the templates (what Register installs).
    static void BuildBall(engine::GameObject& root);
    static void BuildBox(engine::GameObject& root);
    static void BuildPlank(engine::GameObject& root);
    static void BuildBlock(engine::GameObject& root);
    static void BuildHingePlank(engine::GameObject& root);
    static void BuildGround(engine::GameObject& root);
    static void BuildSolid(engine::GameObject& root);
    static void BuildHotItem(engine::GameObject& root);
    static void BuildSteam(engine::GameObject& root);

    // The shape profiles, made on first use and shared: the ground ("Ground": edge sprites GroundTopSprite
    // and GroundSideSprite over a soil fill), the solid shape's outline ("SolidOutline": edge only) and
    // its fill ("SolidFill": fill only).
    static std::shared_ptr<engine::SplineShapeProfile> GroundProfile();
    static std::shared_ptr<engine::SplineShapeProfile> SolidOutlineProfile();
    static std::shared_ptr<engine::SplineShapeProfile> SolidFillProfile();
};

}  // namespace brimful
