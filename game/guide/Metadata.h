#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "game/drawing/LineHint.h"
#include "game/guide/SceneReferences.h"
#include "game/guide/ToolType.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/substance/SubstanceSpawner.h"

namespace engine {
class Collider2D;
class Component;
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

class DrawController;
class GuideGesture;
class GuideHud;
class Line;

// The level's metadata item, one per level: the ink budget, the tools the HUD offers and the level's
// walkthrough, an ordered list of guide steps. Once shown, the guide presents one step at a time with a
// pointing hand (press this tool button, trace this gesture over a block, draw this line, drop this
// object here), watches what the player does through the Guide* reports of the tool input and the
// drawing controller, and moves on when the step is done.
class Metadata : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(Metadata)

    // A line in stored form (see LineHint): what a Line step asks the player to draw.
    using Hint = LineHint;

    // The kind of a guide step (stored as its number).
    enum class GuideType : int32_t { None = 0, Button = 1, Gesture = 2, Line = 3, Object = 4 };

    // One guide step. Each kind reads only its own fields; the others stay zero or empty.
    struct Guide {
        GuideType type = GuideType::None;
        // Button: the tool button to press; Gesture: the tool that must be held. 0: none.
        ToolType guideButtonType{};
        // Gesture: the world point at which the blocks to work on are searched.
        engine::Vector3 gestureWorldPivot;
        // Gesture: the world points of the hand's path, in order.
        std::vector<engine::Vector3> guideGesturePath;
        // Gesture: the blocks to work on and their gesture targets;
        // both filled when the level starts.
        SceneReferences<SubstanceSpawner> guideSubstance;
        SceneReferences<engine::GameObject> hintGestureHelpers;
        // Line: the line to draw.
        Hint guideHint;
        // Object: where the drop marker goes.
        engine::Vector3 objectPosition;
        // Button (object tool) and Object: the placeable object's template name.
        std::string objectName;

        Guide() = default;
        // The authoring tool's steps: each sets what it names and leaves the rest zero or empty.
        Guide(GuideType type, ToolType button) : type(type), guideButtonType(button) {}
        Guide(GuideType type, std::vector<engine::Vector3> path)
            : type(type), guideGesturePath(std::move(path)) {}
        Guide(GuideType type, Hint hint) : type(type), guideHint(std::move(hint)) {}
        // A Line step from a drawn line, in its stored form.
        Guide(GuideType type, const Line& line);
        // A step with an authored gesture path, sampled finely (GuideGesture::AuthoringDetail).
        Guide(GuideType type, const GuideGesture& gesture);
    };

    // The stored settings of the level.
    struct Data {
        // The ink budget.
        float ink = 0.0f;
        // The guide steps, in order.
        std::vector<Guide> guides;
        // Which built-in tools the HUD offers.
        bool pencil = false;
        bool blob = false;
        bool torch = false;
        bool shovel = false;
        // Template names of the placeable objects; one object button each.
        std::vector<std::string> objectNames;
    };

    // The pointer's progress during a step; it only moves forward until the next step.
    enum class MouseState : int32_t { Idle = 0, Pressed = 1, Held = 2, Released = 3 };

    // Radius of the search for blocks at a Gesture step's pivot, and the most colliders it sees.
    static constexpr float RaycastSize = 0.25f;
    // The layers the searches for blocks look at: the default query layers without the blocks' water
    // cells (the flow's brush uses the same).
    static uint32_t BlockQueryLayers();
    static constexpr int MaxGestureHits = 8;
    // The screen hand's offset below its target and punch, in HUD units; the world hand's, in world units.
    static constexpr float HandOffsetUI = 20.0f;
    static constexpr float HandOffsetWorld = 0.25f;
    // How much the hand shrinks at its punch, how long the punch and the fades last and the pause after
    // each loop, in seconds.
    static constexpr float HandPunchScale = -0.15f;
    static constexpr float HandPunchDuration = 0.5f;
    static constexpr float HandFadeDuration = 0.25f;
    static constexpr float HandLoopPause = 1.0f;
    // World units per second of the hand along a gesture path.
    static constexpr float HandGestureSpeed = 1.0f;
    // The resource template of drop markers.
    static constexpr const char* MarkerTemplatePath = "Items/HintMoveableItemContainer";

    // The current level's metadata, or nullptr.
    static Metadata* Instance() { return instance_.Get(); }

    Data data;

    // --- template wiring ---
    // The hand drawn in the world (gesture paths).
    engine::Handle<engine::SpriteRenderer> spriteGuideHand;
    // The hand drawn on the HUD (button presses); made under the HUD's hand parent on first use.
    engine::Handle<engine::Image> imageGuideHand;
    // The hand's picture, for the screen hand; its pivot is the fingertip.
    std::shared_ptr<engine::Sprite> handPicture;
    // The screen hand's size in HUD units.
    engine::Vector2 handSizeUI{150.0f, 150.0f};

    // --- state ---
    bool IsHintAvailable() const { return isHintAvailable_; }
    bool IsGuideActivated() const { return isGuideActivated_; }
    int32_t GuideStepIndex() const { return guideStepIndex_; }
    ToolType GuideButtonPressed() const { return guideButtonPressed_; }
    MouseState GuideGestureMouseState() const { return guideGestureMouseState_; }
    bool IsGuideDrawHint() const { return isGuideDrawHint_; }
    engine::GameObject* HintHelper() const { return hintHelper_.Get(); }
    const SceneReferences<engine::GameObject>& RegisteredHintHelper() const { return registeredHintHelper_; }
    // The object button named by the last Button step for the object tool, if any.
    const std::optional<std::string>& SelectedButtonTool() const { return selectedButtonTool_; }
    // The drop marker of the current Object step, or nullptr.
    engine::GameObject* CreatedHintMoveableItemContainer() const { return createdMarker_.Get(); }
    // The running hand animation.
    const engine::SequenceHandle& SequenceGuideHand() const { return sequenceGuideHand_; }

    // --- level data ---
    // Replaces data with the stored JSON; empty text keeps the template's. Text that is not a JSON object
    // is refused with an error line naming the item, and the template's data stays.
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    // Called by the flow once the level is ready: keeps both controllers, listens for drawn hints and,
    // a frame later, makes the gesture targets of every Gesture step. Either may be nullptr.
    void InitializeGuide(DrawController* drawController, GuideHud* hud);
    // Shows the current step (the flow's hint operations use them; the first only calls the second).
    void ActivatingGuide() { ShowGuide(); }
    void ShowGuide();
    // Completes the current step when it is done (every frame).
    void CheckGuideStep();
    // Leaves the current step and shows the next one, if any.
    void GuideNextStep();

    // --- what the tool input and the drawing controller report ---
    void GuidePressToolButton(ToolType tool) { guideButtonPressed_ = tool; }
    void GuideGestureHintHelper(engine::GameObject* helper) { hintHelper_ = helper; }
    // Idle → pressed, pressed → held, held → released; each does nothing in any other state.
    void GuideGestureMouseDown();
    void GuideGestureMouseHold();
    void GuideGestureMouseUp();
    void GuideDrawHint() { isGuideDrawHint_ = true; }

    // --- hand animations (each stops the running one; the new one loops without end) ---
    // The screen hand presses at p (a world position on the HUD).
    void HandTouchAnimationUI(engine::Vector3 p);
    // The world hand presses at p.
    void HandTouchAnimationSprite(engine::Vector3 p);
    // The world hand fades in at path[0], moves along the path and fades out.
    void GuideHandGestureAnimation(const std::vector<engine::Vector3>& path);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Makes the gesture targets of every Gesture step from the blocks at its pivot.
    void BuildGestureTargets();
    void ShowButtonStep(const Guide& g);
    void ShowObjectStep(const Guide& g);
    bool IsStepDone(const Guide& g);
    // Stops the hand animation and hides both hands.
    void StopHands();
    void DestroyMarker();
    // The screen hand, made under the HUD's hand parent on first use; nullptr without one.
    engine::Image* ScreenHand();

    static inline engine::Handle<Metadata> instance_;

    engine::Handle<DrawController> drawController_;
    int hintDrawnSubscription_ = -1;
    GuideHud* hud_ = nullptr;
    bool isHintAvailable_ = false;
    bool isGuideActivated_ = false;
    int32_t guideStepIndex_ = 0;
    ToolType guideButtonPressed_{};
    MouseState guideGestureMouseState_ = MouseState::Idle;
    bool isGuideDrawHint_ = false;
    engine::Handle<engine::GameObject> hintHelper_;
    SceneReferences<engine::GameObject> registeredHintHelper_;
    std::array<engine::Collider2D*, MaxGestureHits> hitResult_{};
    std::optional<std::string> selectedButtonTool_;
    engine::Handle<engine::GameObject> createdMarker_;
    engine::SequenceHandle sequenceGuideHand_;
};

}  // namespace brimful
