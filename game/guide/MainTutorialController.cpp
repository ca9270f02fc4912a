/*
 * Plays the scripted tutorials of two levels as coroutines that lift a HUD control above a
 * darkening, point a hand at it and wait for the player to act. StartTutorial picks the script,
 * and Begin records it, clears the previous run and starts it. A script moves on by polling state:
 * a button's selection, the flow's dragged object, the marker's active flag and isCarvingIce_. The
 * HUD has to be set before a script looks up its buttons, or the script gives up through Abandon.
 * The hand animations share one hand image, so each starts by killing the sequence that may still
 * be moving it.
 */
#include "game/guide/MainTutorialController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/guide/GuideTemplates.h"
#include "game/guide/Metadata.h"
#include "game/guide/TutorialButton.h"
#include "game/guide/TutorialFlow.h"
#include "game/guide/TutorialHud.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/items/IMoveable.h"
#include "game/items/MoveableItemContainer.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/services/CameraEx.h"
#include "game/store/SecurePrefs.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using engine::GameObject;
using engine::Vector3;

// Builds the tutorial's interface in code: the root canvas, the darkening, then the hand with a
// nested canvas. The darkening and the hand start inactive and the root canvas disabled, so
// nothing shows until a script enables them.
MainTutorialController* MainTutorialController::Create() {
    engine::RectTransform* root = engine::RectTransform::CreateObject("MainTutorialController");
    root->gameObject()->AddComponent<engine::CanvasScaler>();
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(CanvasSortingOrder);
    // The darkening is a click target: over it the pointer reaches neither the HUD below nor the level.
    root->gameObject()->AddComponent<engine::GraphicRaycaster>();

    engine::RectTransform* dark = UiBuilder::Fill("DarkOverlay", root->transform());
    auto* overlay = dark->gameObject()->AddComponent<engine::Image>();
    overlay->SetColor(DarkOverlayColor);
    dark->gameObject()->SetActive(false);

    engine::RectTransform* handRect = engine::RectTransform::CreateObject("Hand", root->transform());
    handRect->SetSizeDelta({HandSize, HandSize});
    auto* hand = handRect->gameObject()->AddComponent<engine::Image>();
    hand->SetSprite(GuideTemplates::HandSprite());
    hand->SetPreserveAspect(true);
    // The hand points; it never takes a press meant for what it points at.
    hand->SetRaycastTarget(false);
    // The fingertip is the pivot, so the hand touches the point it is given.
    if (auto sprite = GuideTemplates::HandSprite()) handRect->SetPivot(sprite->pivot());
    // Drawn over the lifted controls it points at.
    auto* handCanvas = handRect->gameObject()->AddComponent<engine::Canvas>();
    // A nested canvas sorts with its parent unless it overrides sorting, so this has to be on for
    // the hand's own order to count.
    handCanvas->SetOverrideSorting(true);
    handCanvas->SetSortingOrder(HandSortingOrder);
    handRect->gameObject()->SetActive(false);

    auto* controller = root->gameObject()->AddComponent<MainTutorialController>();
    controller->canvas = canvas;
    controller->imageDarkOverlay = overlay;
    controller->imageHand = hand;
    canvas->SetEnabled(false);
    return controller;
}

// The HUD is kept as a handle to its component, so a destroyed HUD reads as none. Hud() casts back
// to the interface; a HUD that is not a component is stored as null.
void MainTutorialController::SetHud(TutorialHud* hud) {
    hud_ = dynamic_cast<engine::Component*>(hud);
}

TutorialHud* MainTutorialController::Hud() const {
    return dynamic_cast<TutorialHud*>(hud_.Get());
}

// The stage a script remembered comes first, then the game's current one. The result is null
// without a stage, or when its flow does not offer the tutorial interface, so callers test it.
TutorialFlow* MainTutorialController::Flow() const {
    GameController* game = GameController::Instance();
    Stage* stage = stage_ ? stage_.Get() : (game ? game->stage.Get() : nullptr);
    return stage ? dynamic_cast<TutorialFlow*>(stage->GetFlow()) : nullptr;
}

void MainTutorialController::SetFlowInput(bool disabled) {
    if (TutorialFlow* flow = Flow()) flow->SetInputDisabled(disabled);
}

// A null button passes through the cast as null, so IsShown and Focus can be given a button the
// HUD did not find.
GameObject* MainTutorialController::ObjectOf(TutorialButton* button) {
    auto* component = dynamic_cast<engine::Component*>(button);
    return component ? component->gameObject() : nullptr;
}

bool MainTutorialController::IsShown(TutorialButton* button) {
    GameObject* go = ObjectOf(button);
    return go && go->ActiveInHierarchy();
}

// --- start and stop ---

void MainTutorialController::StartTutorial() {
    const int64_t level = Level::SelectedLevel();
    const int64_t stored = SecurePrefs::GetLong(Global::UserKeyMainTutorial);
    // A stored number equal to or above the level's own keeps its tutorial from starting.
    // Replaying a level whose tutorial has begun therefore starts nothing.
    if (level == TutorialOneLevel && stored < TutorialOneLevel)
        Begin(TutorialOneLevel, &MainTutorialController::TutorialOne);
    else if (level == TutorialFiftyOneLevel && stored < TutorialFiftyOneLevel)
        Begin(TutorialFiftyOneLevel, &MainTutorialController::TutorialFiftyOne);
}

void MainTutorialController::Begin(int64_t number, engine::Routine (MainTutorialController::*script)()) {
    // Stored first: a tutorial left unfinished is not offered again.
    SecurePrefs::SetLong(Global::UserKeyMainTutorial, number);
    // A script still running would share the hand, the marker and isCarvingIce_ with the new one,
    // so it is ended before the new one starts.
    StopTutorial();
    isTutorial_ = true;
    tutorialRoutine_ = StartCoroutine((this->*script)());
}

// Ends the script and puts the hand and the darkening back to their hidden starting look. It does
// not touch the flow's input flag; Abandon gives input back itself. It can be called with no
// script running, as each part is tested before use.
void MainTutorialController::StopTutorial() {
    if (tutorialRoutine_) StopCoroutine(tutorialRoutine_);
    tutorialRoutine_ = {};
    // Both sequences go before the hand is reset below; a live one would write its own colour,
    // scale and position again on its next step.
    sequenceHand_.Kill();
    sequenceGuideHand_.Kill();
    if (GameObject* marker = marker_.Get()) engine::Destroy(marker);
    marker_.Reset();
    if (auto* helper = engine::Engine::Current().FindObjectOfType<HintMoveableItemContainerHelper>())
        engine::Destroy(helper->gameObject());
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (engine::Image* dark = imageDarkOverlay.Get()) {
        dark->SetColor(DarkOverlayColor);
        dark->gameObject()->SetActive(false);
    }
    if (engine::Image* hand = imageHand.Get()) {
        hand->SetColor(engine::Color::White());
        hand->transform()->SetLocalScale({1, 1, 1});
        hand->gameObject()->SetActive(false);
    }
    // Cleared so that ice cut during one run cannot satisfy the wait of the next.
    isCarvingIce_ = false;
}

// Gives up from inside a running script: logs the reason, returns input to the player and clears
// the screen. The calling script must co_return right after it.
void MainTutorialController::Abandon(const char* why) {
    engine::Log::Error(std::string("The main tutorial of level ") + std::to_string(Level::SelectedLevel()) +
                       " cannot go on: " + why);
    SetFlowInput(false);
    // The handle is dropped first so that StopTutorial does not stop the very coroutine that is
    // calling it.
    tutorialRoutine_ = {};
    StopTutorial();
}

// The fades hold a plain pointer to the hand's image, so both sequences are killed before the base
// class finishes the teardown.
void MainTutorialController::OnDestroy() {
    sequenceHand_.Kill();
    sequenceGuideHand_.Kill();
    SceneSingleton<MainTutorialController>::OnDestroy();
}

// --- the scripts ---

engine::Routine MainTutorialController::TutorialOne() {
    // Everything below runs after Begin has stored the coroutine's handle, so a script that gives
    // up early clears tutorialRoutine_ without Begin overwriting it afterwards.
    co_await engine::Wait::NextFrame();
    if (GameController* game = GameController::Instance()) stage_ = game->stage.Get();
    // The level ignores the pointer until the torch is selected; input comes back just before the
    // hand shows where to carve.
    SetFlowInput(true);
    TutorialHud* hud = Hud();
    TutorialButton* torch = hud ? hud->BuiltInToolButton(TorchButtonIndex) : nullptr;
    if (!IsShown(torch)) {
        Abandon("the level offers no torch button");
        co_return;
    }
    // The button may be destroyed while the script waits, so after the wait it is reached through
    // this handle and not through the raw pointer.
    engine::Handle<engine::Component> torchHandle(dynamic_cast<engine::Component*>(torch));
    torch->SetSelection(false);
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
    Focus(ObjectOf(torch));
    if (engine::Image* icon = torch->TutorialIcon()) HandTouchAnimation(icon->GetRectTransform());

    // A button that no longer exists counts as selected; otherwise the script would wait for it
    // without end.
    auto selected = [torchHandle] {
        auto* b = dynamic_cast<TutorialButton*>(torchHandle.Get());
        return !b || b->IsEnable();
    };
    // The condition is tested once before waiting, so a step that is already done continues in the
    // same frame. The other waits in both scripts follow the same pattern.
    if (!selected()) co_await engine::Wait::Until(selected);

    SetFlowInput(false);
    if (auto* b = torchHandle.Get()) Unfocus(b->gameObject());
    // The hand strokes down from world height 2.5 to 0.75 in three times animationDuration. The
    // points are converted once, here, so the stroke stays at its place on the screen.
    HandSlideAnimation(WorldToScreen({0, 2.5f, 0}), WorldToScreen({0, 0.75f, 0}), animationDuration * 3.0f);

    if (!isCarvingIce_) co_await engine::Wait::Until([this] { return isCarvingIce_; });
    // The flag is consumed here, so the same cut cannot end a later wait.
    isCarvingIce_ = false;
    HideHandAnimation();
    tutorialRoutine_ = {};
}

// Goes through four player actions in order: select the object's button, grab its holder, drop it
// at the marker, then select the torch and carve. The marker's place comes from guide step 1 and
// the carving path from step 3, counted from 0.
engine::Routine MainTutorialController::TutorialFiftyOne() {
    co_await engine::Wait::NextFrame();
    if (GameController* game = GameController::Instance()) stage_ = game->stage.Get();
    SetFlowInput(true);
    TutorialHud* hud = Hud();
    TutorialButton* object = hud ? hud->ObjectToolButton(TutorialObjectName) : nullptr;
    Metadata* meta = Metadata::Instance();
    if (!IsShown(object)) {
        Abandon("the level has no object button DynamicItem_7");
        co_return;
    }
    // Indexes 1 and 3 are read below, so four steps are the least this script can work with.
    if (!meta || meta->data.guides.size() < 4) {
        Abandon("the level's guide has fewer than four steps");
        co_return;
    }
    engine::Handle<engine::Component> objectHandle(dynamic_cast<engine::Component*>(object));
    Focus(ObjectOf(object));
    if (engine::Image* icon = object->TutorialIcon()) HandTouchAnimation(icon->GetRectTransform());
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);

    // Returns a test that owns its copy of the handle, so one helper serves both the object button
    // and the torch button. As in the first script, a button that is gone ends the wait.
    auto isSelected = [](const engine::Handle<engine::Component>& handle) {
        return [handle] {
            auto* b = dynamic_cast<TutorialButton*>(handle.Get());
            return !b || b->IsEnable();
        };
    };
    if (!isSelected(objectHandle)()) co_await engine::Wait::Until(isSelected(objectHandle));

    if (auto* b = objectHandle.Get()) Unfocus(b->gameObject());
    // Input must be on from here, as the next two steps have the player drag the holder in the
    // level.
    SetFlowInput(false);
    // The object's holder is put out by the click that selected the button.
    auto* container = engine::Engine::Current().FindObjectOfType<MoveableItemContainer>();
    if (!container) {
        Abandon("no holder of the placeable object came out");
        co_return;
    }
    engine::Handle<MoveableItemContainer> containerHandle(container);
    container->isTutorial = true;
    HandTouchAnimation(container->gameObject());
    engine::Prefab markerTemplate = engine::Resources::Load(Metadata::MarkerTemplatePath);
    GameObject* marker = markerTemplate ? engine::Instantiate(markerTemplate, nullptr) : nullptr;
    if (!marker) {
        Abandon("the drop marker template is missing");
        co_return;
    }
    // Held as a member so that StopTutorial can remove the marker if the script ends in the middle
    // of the drag.
    marker_ = marker;
    if (auto* helper = marker->GetComponent<HintMoveableItemContainerHelper>()) {
        engine::SpriteRenderer* picture = container->spriteRenderer.Get();
        helper->Initialize(picture ? picture->sprite : nullptr);
    }
    marker->transform()->SetPosition(meta->data.guides[1].objectPosition);
    // The marker has to be active before the drop is awaited, because an inactive marker is what
    // the script reads as dropped.
    marker->SetActive(true);

    // The holder counts as grabbed once the flow reports it as the dragged object. The cast to
    // IMoveable makes both sides pointers to the same base, so the comparison is between like
    // addresses.
    auto grabbed = [this, containerHandle] {
        TutorialFlow* flow = Flow();
        MoveableItemContainer* c = containerHandle.Get();
        return c && flow && flow->SelectedMoveable() == static_cast<IMoveable*>(c);
    };
    if (!grabbed()) co_await engine::Wait::Until(grabbed);

    if (MoveableItemContainer* c = containerHandle.Get())
        HandSlideAnimation(WorldToScreen(c->transform()->Position()),
                           WorldToScreen(marker->transform()->Position()), 1.0f);

    // Either outcome ends the wait: the marker was switched off, or it no longer exists.
    auto dropped = [this] {
        GameObject* m = marker_.Get();
        return !m || !m->ActiveSelf();
    };
    if (!dropped()) co_await engine::Wait::Until(dropped);

    if (engine::Image* hand = imageHand.Get()) hand->SetColor(engine::Color::White());
    TutorialButton* torch = hud ? hud->BuiltInToolButton(TorchButtonIndex) : nullptr;
    if (!IsShown(torch)) {
        Abandon("the level offers no torch button");
        co_return;
    }
    engine::Handle<engine::Component> torchHandle(dynamic_cast<engine::Component*>(torch));
    torch->SetSelection(false);
    Focus(ObjectOf(torch));
    if (engine::Image* icon = torch->TutorialIcon()) HandTouchAnimation(icon->GetRectTransform());

    if (!isSelected(torchHandle)()) co_await engine::Wait::Until(isSelected(torchHandle));

    if (auto* b = torchHandle.Get()) Unfocus(b->gameObject());
    // Dropping leaves the marker merely inactive, so it is destroyed here; the handle covers the
    // case that it is already gone.
    if (GameObject* m = marker_.Get()) engine::Destroy(m);
    marker_.Reset();
    // The stored path becomes screen points, as the hand is drawn on the tutorial's canvas.
    if (Metadata* m = Metadata::Instance(); m && m->data.guides.size() >= 4)
        GuideHandGestureAnimation(ConvertWPToSP(m->data.guides[3].guideGesturePath));

    if (!isCarvingIce_) co_await engine::Wait::Until([this] { return isCarvingIce_; });
    HideHandAnimation();
    isCarvingIce_ = false;
    tutorialRoutine_ = {};
}

// --- lifting controls ---

bool MainTutorialController::IsFocused(const GameObject* object) const {
    // A null object is not focused, even when an entry's own object has been destroyed and its
    // handle reads null too.
    for (const FocusedObject& f : dictionaryOfFocusedObjects_)
        if (object && f.gameObject.Get() == object) return true;
    return false;
}

// Lifts an object above the darkening and records what was used for it, so that Unfocus can undo
// it. An object already in the list is raised again instead of being added twice.
void MainTutorialController::Focus(GameObject* object) {
    if (!object) return;
    FocusedObject* known = nullptr;
    for (FocusedObject& f : dictionaryOfFocusedObjects_)
        if (f.gameObject.Get() == object) known = &f;
    if (known) {
        engine::Canvas* c = known->canvas.Get();
        if (!c) c = object->GetComponent<engine::Canvas>();
        if (c) c->SetSortingOrder(sortingOrder_);
    } else {
        FocusedObject f;
        f.gameObject = object;
        auto* c = object->GetComponent<engine::Canvas>();
        if (!c) {
            // Its own canvas draws it, and lets the pointer hit it, at its own order above the darkening.
            c = object->AddComponent<engine::Canvas>();
            c->SetOverrideSorting(true);
            c->SetSortingOrder(sortingOrder_);
        }
        auto* raycaster = object->GetComponent<engine::GraphicRaycaster>();
        if (!raycaster) raycaster = object->AddComponent<engine::GraphicRaycaster>();
        f.previousSortingOrder = c->SortingOrder();
        f.canvas = c;
        f.graphicRaycaster = raycaster;
        dictionaryOfFocusedObjects_.push_back(f);
    }
    // Each lift uses up one order, so a later one is drawn above an earlier one. Starting from 10,
    // two new objects get 10 and 11, and focusing the first again moves it to 12.
    ++sortingOrder_;
    ShowDarkening();
}

// Takes an object back down and drops its entry; an object that was not lifted changes nothing in
// the list.
void MainTutorialController::Unfocus(GameObject* object) {
    if (!object) return;
    for (auto it = dictionaryOfFocusedObjects_.begin(); it != dictionaryOfFocusedObjects_.end(); ++it) {
        if (it->gameObject.Get() != object) continue;
        // The raycaster is removed ahead of the canvas it works on.
        if (auto* raycaster = it->graphicRaycaster.Get()) engine::Destroy(raycaster);
        if (auto* c = it->canvas.Get())
            engine::Destroy(c);
        else if (auto* own = object->GetComponent<engine::Canvas>())
            own->SetSortingOrder(it->previousSortingOrder);
        // Erasing invalidates the iterator, so the loop is left at once. One match is enough, as
        // Focus keeps a single entry per object.
        dictionaryOfFocusedObjects_.erase(it);
        break;
    }
    ShowDarkening();
}

void MainTutorialController::ShowDarkening() {
    // The darkening stays while at least one object is lifted, so releasing one of two leaves it
    // on.
    if (engine::Image* dark = imageDarkOverlay.Get())
        dark->gameObject()->SetActive(!dictionaryOfFocusedObjects_.empty());
}

// --- the hand ---

Vector3 MainTutorialController::WorldToScreen(Vector3 world) {
    // The game's own camera is preferred, then the engine's main one. With neither, the point is
    // returned unconverted.
    engine::Camera* camera = CameraEx::Instance() ? CameraEx::Instance()->Camera() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!camera) return world;
    Vector3 s = camera->WorldToScreenPoint(world);
    // The z from the projection is a depth, not a place on the screen, and would push the hand off
    // its canvas plane.
    s.z = 0.0f;
    return s;
}

// Converts in place and returns the same vector, so the caller's world points are replaced.
// Passing the same vector again would project points that are already on the screen.
std::vector<Vector3>& MainTutorialController::ConvertWPToSP(std::vector<Vector3>& points) {
    for (Vector3& p : points)
        p = WorldToScreen(p);
    return points;
}

void MainTutorialController::LayOut() {
    if (auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>()) ui->UpdateLayout();
}

// Puts the hand at a screen point with the given alpha, upright and at normal size. Callers must
// have checked that imageHand is alive and should kill the running sequence first.
engine::Transform* MainTutorialController::PlaceHand(Vector3 screenPoint, float alpha) {
    engine::Image* hand = imageHand.Get();
    // Shown and laid out first: a rectangle placed for the first time takes its place from its anchors,
    // not from where the Transform was put before.
    hand->SetColor(hand->GetColor().WithAlpha(alpha));
    hand->gameObject()->SetActive(true);
    LayOut();
    engine::Transform* t = hand->transform();
    // A killed punch can leave the scale halfway and a touch from above leaves the hand turned
    // over, so both are reset for the next animation.
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetPosition(screenPoint);
    return t;
}

void MainTutorialController::HandTouchAnimation(const GameObject* worldObject) {
    if (!worldObject) return;
    HandTouchAnimation(WorldToScreen(worldObject->transform()->Position()));
}

void MainTutorialController::HandTouchAnimation(const engine::RectTransform* screenRect) {
    if (!screenRect) return;
    // A control shown this frame has its place once the interface is laid out: lay it out now.
    LayOut();
    // The control's position on the HUD canvas is used as a screen point directly, with no camera
    // conversion.
    HandTouchAnimation(screenRect->transform()->Position());
}

void MainTutorialController::HandTouchAnimation(Vector3 screenPoint) {
    sequenceHand_.Kill();
    engine::Image* hand = imageHand.Get();
    if (!hand) return;
    engine::Transform* t = PlaceHand(screenPoint, 1.0f);
    // In the lower half of the screen (the tool row at its bottom edge) the hand comes from above,
    // turned over, so that it is not cut off by the edge; elsewhere it points up from below.
    const bool fromAbove = screenPoint.y < static_cast<float>(engine::Screen::Height()) * 0.5f;
    if (fromAbove) t->SetLocalEulerAngles({0, 0, 180.0f});
    // The offset points from the hand's resting place to its target. From above it is negative, so
    // subtracting it rests the hand above the point, and the punch carries it down and back.
    const Vector3 offset{0, fromAbove ? -HandTouchOffset : HandTouchOffset, 0};
    // The offset and the punch are in the canvas's units, so they look the same on any screen.
    t->SetLocalPosition(t->LocalPosition() - offset);
    const float punch = animationDuration * 2.0f;
    sequenceHand_ = engine::Tweens::Sequence();
    // Both punches start at 0 and last equally long, so the hand swells while it pushes.
    sequenceHand_.Insert(0.0f, engine::Tweens::PunchPosition(t, offset, punch, 1, 1));
    sequenceHand_.Insert(0.0f, engine::Tweens::PunchScale(t, Vector3{1, 1, 1} * HandPunchScale, punch, 1, 1));
    sequenceHand_.AppendInterval(HandLoopPause);
    // The loop has no end of its own: it runs until a kill or until the hand's object is
    // destroyed, which the link covers.
    sequenceHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

namespace {

// The hand's picture fading to an alpha.
engine::TweenHandle FadeHand(engine::Image* hand, float alpha, float duration) {
    // Reads and writes the colour through the raw image pointer, so a sequence using this fade has
    // to be linked to the hand's object or killed before the image goes.
    return engine::Tweens::Fade([hand] { return hand->GetColor(); },
                                [hand](engine::Color c) { hand->SetColor(c); }, alpha, duration);
}

}  // namespace

// Loops a fade in, a move and a fade out. With animationDuration 0.5 and slideDuration 1.5, the
// fade in takes 0 to 0.5, the move 0.5 to 2, the fade out 2 to 2.5, and the pause follows.
void MainTutorialController::HandSlideAnimation(Vector3 from, Vector3 to, float slideDuration) {
    sequenceHand_.Kill();
    engine::Image* hand = imageHand.Get();
    if (!hand) return;
    // Placed fully transparent, so the first pass fades in at the start point instead of flashing
    // there.
    engine::Transform* t = PlaceHand(from, 0.0f);
    sequenceHand_ = engine::Tweens::Sequence();
    sequenceHand_.Insert(0.0f, FadeHand(hand, 1.0f, animationDuration));
    sequenceHand_.Insert(animationDuration,
                         engine::Tweens::Move(t, to, slideDuration).SetEase(engine::Ease::InOutCubic));
    sequenceHand_.Insert(animationDuration + slideDuration, FadeHand(hand, 0.0f, animationDuration));
    sequenceHand_.AppendInterval(HandLoopPause);
    sequenceHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

// Fades the hand out once from whatever alpha it has, then deactivates it. Both looping sequences
// are killed first, as they would bring the hand back.
void MainTutorialController::HideHandAnimation() {
    sequenceHand_.Kill();
    sequenceGuideHand_.Kill();
    engine::Image* hand = imageHand.Get();
    if (!hand) return;
    engine::Handle<GameObject> handObject(hand->gameObject());
    sequenceHand_ = engine::Tweens::Sequence();
    sequenceHand_.Insert(0.0f, FadeHand(hand, 0.0f, animationDuration));
    // Starting another hand animation during the fade kills sequenceHand_ and this callback with
    // it, so the newly shown hand is not switched off.
    sequenceHand_.InsertCallback(animationDuration, [handObject] {
        if (GameObject* go = handObject.Get()) go->SetActive(false);
    });
    sequenceHand_.SetLink(hand->gameObject());
}

// Traces the points with the hand in a loop. They must already be screen points, as no conversion
// happens here.
void MainTutorialController::GuideHandGestureAnimation(const std::vector<Vector3>& points) {
    sequenceGuideHand_.Kill();
    sequenceHand_.Kill();
    engine::Image* hand = imageHand.Get();
    if (!hand) return;
    // An empty path has no first point to place the hand on, so the hand is hidden and no sequence
    // is made.
    if (points.empty()) {
        hand->gameObject()->SetActive(false);
        return;
    }
    engine::Transform* t = PlaceHand(points.front(), 0.0f);
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += (points[i] - points[i - 1]).Magnitude();
    // The time follows from the path's length, so long and short paths are traced at the same
    // speed. Points (0,0), (300,0) and (300,400) give 300 + 400 = 700, divided by
    // HandGestureSpeed.
    const float moveDuration = length / HandGestureSpeed;
    sequenceGuideHand_ = engine::Tweens::Sequence();
    sequenceGuideHand_.Insert(0.0f, FadeHand(hand, 1.0f, animationDuration));
    // Straight segments at an even pace; the hand keeps its angle.
    sequenceGuideHand_.Insert(animationDuration,
                              engine::Tweens::Path(t, points, moveDuration).SetEase(engine::Ease::Linear));
    // Starts exactly when the move ends, so the hand stays visible along the whole path and
    // vanishes at its last point.
    sequenceGuideHand_.Insert(animationDuration + moveDuration, FadeHand(hand, 0.0f, animationDuration));
    sequenceGuideHand_.AppendInterval(HandLoopPause);
    sequenceGuideHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

}  // namespace brimful
