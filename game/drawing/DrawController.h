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

// Turns the player's finger path into solid ink lines. The tool input drives it: while the pointer is held
// with a line tool it calls DrawLine every frame, and SetLinePhysics on release; the pencil and jelly
// tools pick the draw material, and the HUD reads InkUsed. The controller extends a preview in steps of
// at least LineSegmentLength, refuses every step whose straight segment crosses a solid object (showing
// it in the invalid preview instead) and lays a box collider along every accepted step; SetLinePhysics
// turns the path into a free rigid body whose mass grows with its length. The controller also shows hint
// paths with a pencil that traces them; a line that crosses a hint's box is replaced by lines built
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

    // The objects the controller works through, made with it by its template. The drawing pencil's
    // wiggle and scratch sound are found on the pencil's own object.
    struct Parts {
        // The preview of the line being drawn, and of a refused step; both in world coordinates.
        engine::LineRenderer* preview = nullptr;
        engine::LineRenderer* invalidPreview = nullptr;
        // The drawing pencil that follows the pointer, and the hint pencil that traces a hint path.
        engine::SpriteRenderer* pencil = nullptr;
        engine::SpriteRenderer* pencilHint = nullptr;
    };

    // --- configuration, set by the template builder ---

    // Copied for each shown hint path.
    engine::Prefab hintTemplate;
    // Preview materials of the pencil and jelly modes.
    std::shared_ptr<engine::Material> defaultMaterial;
    std::shared_ptr<engine::Material> jellyMaterial;
    // Tool pictures.
    std::shared_ptr<engine::Sprite> blobSprite;
    std::shared_ptr<engine::Sprite> pencilSprite;

    // Takes the objects the controller works through. Each is held by a handle: a part destroyed later
    // is simply left out (no preview, no pencil), the controller keeps working.
    void SetParts(const Parts& parts);

    // --- events ---

    // Raised when a line's first point is placed, and when a line is finished.
    Event<> onDrawBegin;
    Event<> onDrawEnded;
    // Raised when a line was replaced by crossed hints; the level guide listens to it.
    Event<> onHintDrawn;

    // --- state, read only ---

    // Every finished or current line, oldest first (an entry reads as none once its line is destroyed).
    const std::vector<engine::Handle<Line>>& Lines() const { return lines_; }
    // Hint paths shown now, oldest first.
    const std::vector<engine::Handle<brimful::Hint>>& Hints() const { return hints_; }
    // The line being drawn, or nullptr between lines.
    Line* CurrentLine() const { return currentLine_.Get(); }
    // Whether the player is moving the pencil: set by DrawLine, cleared when the pencil is hidden.
    bool IsDrawing() const { return isDrawing_; }
    // Length of every accepted step since the level was loaded (or since RefillInk).
    float InkUsed() const { return inkUsed_; }
    DrawMode CurrentDrawMode() const { return drawMode_; }
    // Tutorial flags: the game leaves both false.
    bool IsTutorial() const { return isTutorial_; }
    bool IsHintShown() const { return isHintShown_; }

    // --- drawing, called by the tool input ---

    // Each frame while the pointer is held with a line tool, with the pointer's world position (z is
    // ignored): starts a line there unless the point lies on a solid object, else extends the current line
    // by one step when the pointer has moved more than LineSegmentLength since the last attempt. A step
    // that crosses a solid object is refused and shown in the invalid preview; it spends no ink.
    void DrawLine(engine::Vector3 position);
    // On release (and when the app loses focus while drawing): finishes the current line into a free body,
    // or into the lines of the hints it crossed. Nothing happens between lines.
    void SetLinePhysics();
    // Empties both previews.
    void ResetCurrentLine();
    // Pencil tool pressed: default material, width 0.05, round caps; new lines from the pool "line".
    void SetDefaultDrawModeMaterial();
    // Jelly tool pressed: jelly material, width 0.2, square ends; new lines from the pool "jelly".
    void SetJellyDrawModeMaterial();
    // Enabled lets steps be accepted; Disabled and InvalidOnly show every step as refused.
    void SetDrawMode(DrawMode mode);
    // Shows the pencil at once, or fades it out over 0.25 s (and the player no longer draws).
    void TogglePencil(bool show);
    // Colour of new lines and of both previews (the invalid preview keeps its own alpha).
    void SetInkColor(engine::Color color);
    // Forgets the ink used.
    void RefillInk() { inkUsed_ = 0.0f; }

    // --- lines and hints, called by the flow and the level guide ---

    // Gives every line back to its pool, oldest first, then clears the hints.
    void ClearLines();
    // Destroys every shown hint path and hides the hint pencil.
    void ClearHints();
    // Shows a hint path, calls onSuccess (when given) and lets the hint pencil trace it.
    void Hint(const LineHint& hint, const std::function<void()>& onSuccess = nullptr);
    // The hint pencil traces the hint's path in a loop.
    void ShowPencilHint(brimful::Hint* hint);
    void HidePencilHint();
    // Shows the hint pencil only when asked and a trace is running.
    void TogglePencilHintVisibility(bool isVisible);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Tries one step from the preview's last point to v.
    void AddNewLinePoint(engine::Vector3 v);
    // A line from the pool of the current draw mode, active, listed once in lines_; nullptr without one.
    Line* SpawnLine();
    // A segment collider from the pool under the line, placed along a → b (line-local points).
    engine::BoxCollider2D* AddSegmentCollider(Line& line, engine::Vector3 a, engine::Vector3 b, float width,
                                              bool enabled);
    void FinishFromPath(Line& line);
    void FinishFromHints(Line& drawn);
    float PencilAlpha() const;

    std::vector<engine::Handle<Line>> lines_;
    std::vector<engine::Handle<brimful::Hint>> hints_;
    // Hints crossed by the line being drawn, in crossing order, each once.
    std::vector<engine::Handle<brimful::Hint>> hintsToBeSpawned_;
    engine::Handle<Line> currentLine_;
    // Length of the line being drawn (its accepted steps).
    float currentLength_ = 0.0f;
    float inkUsed_ = 0.0f;
    // Colour of new lines.
    engine::Color inkColor_ = engine::Color::Black();
    DrawMode drawMode_ = DrawMode::Enabled;
    // Pointer position of the previous DrawLine call, and at the last attempt to add a point.
    engine::Vector3 lastPosition_;
    engine::Vector3 lastValidPosition_;
    // Box around the points of the line being drawn.
    engine::Rect linesBounds_;
    // Copy buffer for finishing lines.
    std::array<engine::Vector3, MaxLinePoints> linePoints_{};
    // Result buffer of the step test.
    std::array<engine::RaycastHit2D, MaxStepHits> drawRaycastHit_{};
    // What a step may not cross: "Default", "Ignore Raycast" and "Hot Item".
    uint32_t addLineMask_ = 0;
    bool isDrawing_ = false;
    // Pool id and width of new lines.
    std::string lineRendererDrawMode_ = LineSegmentNormalName;
    float lineRendererWidth_ = LineSegmentLength;
    // With isTutorial_ set, finishing a line clears every hint.
    bool isTutorial_ = false;
    bool isHintShown_ = false;

    engine::Handle<engine::LineRenderer> lineRenderer_;
    engine::Handle<engine::LineRenderer> invalidLineRenderer_;
    engine::Handle<engine::SpriteRenderer> pencil_;
    engine::Handle<PencilWiggle> pencilAnimator_;
    engine::Handle<engine::AudioSource> pencilAudioSource_;
    engine::Handle<engine::SpriteRenderer> pencilHint_;
    // The hint pencil's looping trace.
    engine::SequenceHandle sequencePencilHint_;
};

}  // namespace brimful
