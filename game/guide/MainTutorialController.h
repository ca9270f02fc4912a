#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "game/util/SceneSingleton.h"

namespace engine {
class Canvas;
class Component;
class GameObject;
class GraphicRaycaster;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace brimful {

class Stage;
class TutorialButton;
class TutorialFlow;
class TutorialHud;

// Runs the scripted main tutorials of the game scene, once per installation: level 1 teaches the torch,
// level 51 placing an object and then the torch. A tutorial darkens the screen, lifts the control to use
// above the darkening, points at it with an animated hand, holds the player's input until that control
// is pressed, and ends once the player carves ice. While the darkening shows, the pointer reaches only
// the lifted controls: the darkening is a click target of its own canvas above the HUD, the lifted
// controls get canvases above it, and the flow ignores presses over any click target.
class MainTutorialController : public SceneSingleton<MainTutorialController> {
public:
    BRIMFUL_COMPONENT(MainTutorialController)

    // A control lifted above the darkening, and what Unfocus puts back.
    struct FocusedObject {
        engine::Handle<engine::GameObject> gameObject;
        int previousSortingOrder = 0;
        engine::Handle<engine::Canvas> canvas;
        engine::Handle<engine::GraphicRaycaster> graphicRaycaster;
    };

    // The drawing order of the tutorial's own canvas: above the HUD, below the first lifted control.
    static constexpr int CanvasSortingOrder = 101;
    // The drawing order the first lifted control gets.
    static constexpr int FirstFocusSortingOrder = 102;
    // The hand's own drawing order: over the lifted controls, below the screen fader.
    static constexpr int HandSortingOrder = 900;
    static constexpr engine::Color DarkOverlayColor{0.0f, 0.0f, 0.0f, 0.7f};
    // The hand's offset below the point it presses, and its punch, in canvas units.
    static constexpr float HandTouchOffset = 10.0f;
    static constexpr float HandPunchScale = -0.15f;
    static constexpr float HandLoopPause = 1.0f;
    // Screen units per second of the hand along a gesture path.
    static constexpr float HandGestureSpeed = 350.0f;
    // The hand's size in canvas units.
    static constexpr float HandSize = 150.0f;
    // The tutorials' levels, the index of the torch in the HUD's built-in buttons and the object button
    // of level 51.
    static constexpr int64_t TutorialOneLevel = 1;
    static constexpr int64_t TutorialFiftyOneLevel = 51;
    static constexpr int TorchButtonIndex = 1;
    static constexpr const char* TutorialObjectName = "DynamicItem_7";

    // Builds the controller with its canvas (disabled), darkening and hand into the scene being built.
    static MainTutorialController* Create();

    // --- set in the scene ---
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Image> imageDarkOverlay;
    engine::Handle<engine::Image> imageHand;
    // The HUD; a TutorialHud.
    void SetHud(TutorialHud* hud);
    TutorialHud* Hud() const;

    float animationDuration = 0.25f;

    // Runs tutorial one on level 1 and tutorial fifty-one on level 51, when the stored number of the last
    // main tutorial started is lower; otherwise nothing. Called by the flow when the level is ready.
    void StartTutorial();
    // Ends any tutorial and resets the darkening and the hand; lifted controls stay lifted.
    void StopTutorial();
    // Told by the flow while the torch cuts ice; cleared by the script that waits for it.
    void CarvingIce() { isCarvingIce_ = true; }
    void ResetStatus() { isCarvingIce_ = false; }
    bool IsCarvingIce() const { return isCarvingIce_; }
    // A main tutorial was started in this scene (never cleared: the next level is a new scene).
    bool IsTutorial() const { return isTutorial_; }
    // Whether a tutorial script is running.
    bool IsRunning() const { return static_cast<bool>(tutorialRoutine_); }

    // Lifts a control above the darkening (drawing orders from 102 up), and puts it back.
    void Focus(engine::GameObject* object);
    void Unfocus(engine::GameObject* object);
    bool IsFocused(const engine::GameObject* object) const;
    // The drawing order the next Focus gives.
    int SortingOrder() const { return sortingOrder_; }

    // --- the hand (each stops the animation it replaces; the looping ones repeat without end) ---
    // Presses on a world object (its screen point), a screen rectangle (its position) or a screen point.
    void HandTouchAnimation(const engine::GameObject* worldObject);
    void HandTouchAnimation(const engine::RectTransform* screenRect);
    void HandTouchAnimation(engine::Vector3 screenPoint);
    // Fades in at from, slides to to in slideDuration seconds, fades out, pauses.
    void HandSlideAnimation(engine::Vector3 from, engine::Vector3 to, float slideDuration);
    // Fades the hand out and hides it.
    void HideHandAnimation();
    // Fades in at points[0], moves along the points at 350 screen units per second, fades out, pauses.
    void GuideHandGestureAnimation(const std::vector<engine::Vector3>& points);
    // Each world point replaced by its screen point under the game camera; returns the same array.
    static std::vector<engine::Vector3>& ConvertWPToSP(std::vector<engine::Vector3>& points);
    static engine::Vector3 WorldToScreen(engine::Vector3 world);

    const engine::SequenceHandle& SequenceHand() const { return sequenceHand_; }
    const engine::SequenceHandle& SequenceGuideHand() const { return sequenceGuideHand_; }
    // The drop marker tutorial fifty-one made, or nullptr.
    engine::GameObject* Marker() const { return marker_.Get(); }

    void OnDestroy() override;

private:
    engine::Routine TutorialOne();
    engine::Routine TutorialFiftyOne();
    void Begin(int64_t number, engine::Routine (MainTutorialController::*script)());
    // The script cannot go on (the level lacks a control): says why and lets the player play.
    void Abandon(const char* why);
    // Finds the flow and sets its input switch.
    void SetFlowInput(bool disabled);
    TutorialFlow* Flow() const;
    void ShowDarkening();
    // Lays the interface out now.
    static void LayOut();
    // Shows the hand at a screen point with an alpha; its transform.
    engine::Transform* PlaceHand(engine::Vector3 screenPoint, float alpha);
    static engine::GameObject* ObjectOf(TutorialButton* button);
    static bool IsShown(TutorialButton* button);

    int sortingOrder_ = FirstFocusSortingOrder;
    std::vector<FocusedObject> dictionaryOfFocusedObjects_;
    engine::SequenceHandle sequenceHand_;
    engine::SequenceHandle sequenceGuideHand_;
    bool isCarvingIce_ = false;
    bool isTutorial_ = false;
    engine::RoutineHandle tutorialRoutine_;
    engine::Handle<engine::Component> hud_;
    engine::Handle<Stage> stage_;
    engine::Handle<engine::GameObject> marker_;
};

}  // namespace brimful
