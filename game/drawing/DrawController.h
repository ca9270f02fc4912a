#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/tween/SequenceHandle.h"
#include "game/drawing/Hint.h"
#include "game/drawing/Line.h"
#include "game/drawing/LineHint.h"
#include "game/util/Event.h"

namespace engine {
class AudioSource;
class BoxCollider2D;
class LineRenderer;
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

class PencilWiggle;

// Turns the player's finger path into solid ink lines. While a line tool is held the flow calls DrawLine
// every frame; the controller extends a preview in steps of at least LineSegmentLength, refuses every step
// whose straight segment crosses a solid object (showing it in the invalid preview instead) and lays a
// box collider along every accepted step. On release SetLinePhysics turns the path into a free rigid
// body whose mass grows with its length. Accepted length is counted in inkUsed. The controller also shows
// hint paths with a pencil that traces them; a line that crosses a hint's box is replaced by lines built
// exactly from the crossed hints.
class DrawController : public engine::Component {
public:
    BRIMFUL_COMPONENT(DrawController)

    enum class DrawMode { Enabled = 0, Disabled = 1, InvalidOnly = 2 };

    // The smallest distance between accepted points, and the pencil line's width.
    static constexpr float LineSegmentLength = 0.05f;
    // The jelly line's width.
    static constexpr float LineSegmentJellyLength = 0.2f;
    // Pool ids of the pencil and jelly lines, and of the segment colliders.
    static constexpr const char* LineSegmentNormalName = "line";
    static constexpr const char* LineSegmentJellyName = "jelly";
    static constexpr const char* ColliderPoolName = "collider";
    // The most points a finished line's picture keeps, and the size of the step test's hit buffer.
    static constexpr int MaxLinePoints = 1000;
    static constexpr int MaxStepHits = 10;
    // Line mass per unit of length, and its bounds.
    static constexpr float MassPerLength = 0.5f;
    static constexpr float MinMass = 0.001f;
    static constexpr float MaxMass = 4.0f;

    // Every finished or current line, oldest first.
    std::vector<engine::Handle<Line>> lines;
    // Hint paths shown now, oldest first.
    std::vector<engine::Handle<brimful::Hint>> hints;
    // Hints crossed by the line being drawn, in crossing order, each once.
    std::vector<engine::Handle<brimful::Hint>> hintsToBeSpawned;
    // The line being drawn, or none.
    engine::Handle<Line> currentLine;
    // Length of the line being drawn (its accepted steps).
    float currentLength = 0.0f;
    // Length of every accepted step since the level was loaded.
    float inkUsed = 0.0f;
    // Colour of new lines.
    engine::Color inkColor = engine::Color::Black();
    DrawMode drawMode = DrawMode::Enabled;
    // Pointer position of the previous DrawLine call, and at the last attempt to add a point.
    engine::Vector3 lastPosition;
    engine::Vector3 lastValidPosition;
    // Box around the points of the line being drawn.
    engine::Rect linesBounds;
    // Copy buffer for finishing lines.
    std::array<engine::Vector3, MaxLinePoints> linePoints{};
    // Result buffer of the step test.
    std::array<engine::RaycastHit2D, MaxStepHits> drawRaycastHit{};
    // What a step may not cross: "Default", "Ignore Raycast" and "Hot Item".
    uint32_t addLineMask = 0;
    // The pencil is being moved by the player.
    bool isDrawing = false;
    // Pool id and width of new lines.
    std::string lineRendererDrawMode = LineSegmentNormalName;
    float lineRendererWidth = LineSegmentLength;
    // The preview of the line being drawn and of a refused step, in world coordinates.
    engine::LineRenderer* lineRenderer = nullptr;
    engine::LineRenderer* invalidLineRenderer = nullptr;
    // Copied for each shown hint path.
    engine::Prefab hintTemplate;
    // The drawing pencil, its wiggle and its looping scratch sound.
    engine::SpriteRenderer* pencil = nullptr;
    PencilWiggle* pencilAnimator = nullptr;
    engine::AudioSource* pencilAudioSource = nullptr;
    // The hint pencil and its looping trace.
    engine::SpriteRenderer* pencilHint = nullptr;
    engine::SequenceHandle sequencePencilHint;
    // Preview materials of the pencil and jelly modes.
    std::shared_ptr<engine::Material> defaultMaterial;
    std::shared_ptr<engine::Material> jellyMaterial;
    // Tool pictures.
    std::shared_ptr<engine::Sprite> blobSprite;
    std::shared_ptr<engine::Sprite> pencilSprite;
    // Raised when a line's first point is placed, and when a line is finished.
    Event<> onDrawBegin;
    Event<> onDrawEnded;
    // Raised when a line was replaced by crossed hints; the level guide listens to it.
    Event<> onHintDrawn;
    // Tutorial flags: left false by the game. With isTutorial set, finishing a line clears every hint.
    bool isTutorial = false;
    std::vector<engine::Vector3> tutorialPath;
    bool isHintShown = false;

    bool IsTutorial() const { return isTutorial; }
    bool IsHintShown() const { return isHintShown; }
    bool IsDrawing() const { return isDrawing; }
    float InkUsed() const { return inkUsed; }
    DrawMode CurrentDrawMode() const { return drawMode; }
    Line* CurrentLine() const { return currentLine.Get(); }

    // Extends the current line towards the pointer's world position, or starts one there.
    void DrawLine(engine::Vector3 position);
    // Finishes the current line into a free body (or into the crossed hints' lines).
    void SetLinePhysics();
    // Tries one step from the preview's last point to v.
    void AddNewLinePoint(engine::Vector3 v);
    // Empties both previews.
    void ResetCurrentLine();
    // Gives every line back to its pool, oldest first, then clears the hints.
    void ClearLines();
    // Destroys every shown hint path and hides the hint pencil.
    void ClearHints();
    // Pencil mode: default material, width 0.05, round caps; new lines from the pool "line".
    void SetDefaultDrawModeMaterial();
    // Jelly mode: jelly material, width 0.2, square ends; new lines from the pool "jelly".
    void SetJellyDrawModeMaterial();
    // Shows the pencil at once, or fades it out over 0.25 s.
    void TogglePencil(bool show);
    // Colour of new lines and of both previews (the invalid preview keeps its own alpha).
    void SetInkColor(engine::Color color);
    void SetDrawMode(DrawMode mode);
    // Shows a hint path, calls onSuccess (when given) and lets the hint pencil trace it.
    void Hint(const LineHint& hint, const std::function<void()>& onSuccess = nullptr);
    // The hint pencil traces the hint's path in a loop.
    void ShowPencilHint(brimful::Hint* hint);
    void HidePencilHint();
    // Shows the hint pencil only when asked and a trace is running.
    void TogglePencilHintVisibility(bool isVisible);
    // Forgets the ink used.
    void RefillInk() { inkUsed = 0.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A line from the pool of the current draw mode, active, listed once in lines; nullptr without one.
    Line* SpawnLine();
    // A segment collider from the pool under the line, placed along a → b (line-local points).
    engine::BoxCollider2D* AddSegmentCollider(Line& line, engine::Vector3 a, engine::Vector3 b, float width,
                                              bool enabled);
    void FinishFromPath(Line& line);
    void FinishFromHints(Line& drawn);
    float PencilAlpha() const;
};

}  // namespace brimful
