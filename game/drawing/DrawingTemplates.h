#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace brimful {

class Spawner;

// The drawing templates, registered with the resources folder by path: the pencil line (pooled as
// "line"), the jelly line ("jelly"), the segment collider ("collider"), the hint path, the pencil, the hint
// pencil, and the whole drawing controller built from them.
class DrawingTemplates {
public:
    static constexpr std::string_view LinePath = "Drawing/Line";
    static constexpr std::string_view JellyLinePath = "Drawing/JellyLine";
    static constexpr std::string_view ColliderPath = "Drawing/LineCollider";
    static constexpr std::string_view HintPath = "Drawing/Hint";
    static constexpr std::string_view PencilPath = "Drawing/Pencil";
    static constexpr std::string_view PencilHintPath = "Drawing/PencilHint";
    static constexpr std::string_view ControllerPath = "Drawing/DrawController";
    // Names of the controller's children: the previews of the line being drawn and of a refused step, the
    // drawing pencil and the hint pencil.
    static constexpr std::string_view PreviewName = "LinePreview";
    static constexpr std::string_view InvalidPreviewName = "InvalidLinePreview";
    static constexpr std::string_view PencilName = "Pencil";
    static constexpr std::string_view PencilHintName = "PencilHint";
    // The pencil's looping scratch, in the Sounds folder of the assets.
    static constexpr std::string_view ScratchSound = "scratch";

    // Drawn lines and their segment colliders are solid like the level's walls: on "Default", so that a
    // new step cannot cross an earlier line (and a finished line is never made inside another body).
    static constexpr std::string_view LineLayer = "Default";
    // The hint box is a trigger on "Ignore Raycast": the step test sees it, the game's other queries and
    // the simulation do not.
    static constexpr std::string_view HintLayer = "Ignore Raycast";

    // The pencil line: thin and light, grips a little and does not bounce.
    static constexpr float PencilFriction = 0.4f;
    static constexpr float PencilBounciness = 0.0f;
    // The jelly line: four times as thick, sticky and springy, and its wobble settles slowly.
    static constexpr float JellyFriction = 0.8f;
    static constexpr float JellyBounciness = 0.45f;
    static constexpr float JellyAngularDrag = 0.6f;
    static constexpr float JellyDrag = 0.15f;

    // Registers (or replaces) every drawing template.
    static void Register();
    // Adds the pools "line", "jelly" and "collider" to a spawner (kept as they are when present).
    static void AddPools(Spawner& spawner);

    static void BuildLine(engine::GameObject& root);
    static void BuildJellyLine(engine::GameObject& root);
    static void BuildCollider(engine::GameObject& root);
    static void BuildHint(engine::GameObject& root);
    static void BuildPencil(engine::GameObject& root);
    static void BuildPencilHint(engine::GameObject& root);
    static void BuildController(engine::GameObject& root);
};

}  // namespace brimful
