/*
 * Runs a level's step-by-step guide from settings stored as JSON text. Deserialize fills the
 * settings, and InitializeGuide connects the drawing controller and the HUD and has the targets of
 * gesture steps built. ShowGuide then presents the step at guideStepIndex_ with a hand, a hint
 * line or a marker. Update polls the current step. Once IsStepDone accepts it, GuideNextStep
 * clears the recorded input and shows the next one. The recorded button, pointer state and
 * drawn-hint flag are shared by all steps, so they have to be reset between steps.
 */
#include "game/guide/Metadata.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/Line.h"
#include "game/guide/GuideGesture.h"
#include "game/guide/GuideHud.h"
#include "game/guide/HintGestureHelper.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/level/GameController.h"
#include "game/level/LevelLimits.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceSpawner.h"

namespace brimful {

using engine::GameObject;
using engine::Vector3;

// The lists here and below choose what is stored. The one for Data also decides which top-level
// keys Deserialize recognises, because it compares them with a default Data written out through
// the same list.
BRIMFUL_JSON_FIELDS(Metadata::Guide, type, guideButtonType, gestureWorldPivot, guideGesturePath,
                    guideSubstance, hintGestureHelpers, guideHint, objectPosition, objectName)
BRIMFUL_JSON_FIELDS(Metadata::Data, ink, guides, pencil, blob, torch, shovel, objectNames)

namespace {

// The first sprite of an item template, read from a copy that never wakes (it is built under an
// inactive holder and thrown away at once). nullptr when the template is missing or has no sprite.
std::shared_ptr<engine::Sprite> TemplateSprite(const std::string& name) {
    engine::Prefab prefab = engine::Resources::Load(std::string(GameController::ResourcesItemPath) + name);
    if (!prefab) return nullptr;
    GameObject* holder = GameObject::Create("TemplateSprite");
    holder->SetActive(false);
    engine::Instantiate(prefab, holder->transform());
    std::shared_ptr<engine::Sprite> sprite;
    // The true argument includes inactive objects, which is needed because the holder and
    // everything under it are inactive.
    if (auto* sr = holder->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite = sr->sprite;
    // The shared pointer taken above keeps the sprite alive after the copy is gone.
    engine::DestroyImmediate(holder);
    return sprite;
}

}  // namespace

Metadata::Guide::Guide(GuideType type, const Line& line) : type(type), guideHint(line.AsHint()) {}

// Stores the gesture as sampled points, since playback needs only the path and not the gesture
// object.
Metadata::Guide::Guide(GuideType type, const GuideGesture& gesture)
    : type(type), guideGesturePath(gesture.GetPath(GuideGesture::AuthoringDetail)) {}

void Metadata::Awake() {
    if (instance_ && instance_.Get() != this) {
        // A level has one metadata item; a second one removes itself.
        engine::Destroy(gameObject());
        // Leaves before claiming instance_, so the first item stays registered. OnDestroy of the
        // second one leaves it alone too, as it compares instance_ with itself.
        return;
    }
    instance_ = this;
}

// Takes the new settings as a whole or not at all. Empty text, text that is not a JSON object and
// a guide over the limits each leave data as it was, whereas an unknown key costs only itself.
void Metadata::Deserialize(const std::string& text) {
    if (text.empty()) return;
    engine::JsonValue j;
    std::string why;
    // Text that parses but is not an object, such as a list, leaves no parser message, so the
    // reason is built from the value's type name.
    if (!engine::Json::TryParse(text, j, &why) || !j.is_object()) {
        // The level still loads with the template's settings: a broken guide must not cost the level.
        if (why.empty()) why = std::string("expected an object, got ") + j.type_name();
        engine::Log::Error("Metadata data of item '" + gameObject()->Name() + "' (id '" + Id() +
                           "') could not be read: " + why);
        return;
    }
    // A key that names no setting (a tool the game does not have, say "brush") is named and skipped.
    // The settings are the stored fields of Data, as written for a default one.
    static const engine::JsonValue known = engine::Json::ToJson(Data{});
    for (const auto& [key, value] : j.items())
        if (!known.contains(key))
            engine::Log::Error("Metadata data of item '" + gameObject()->Name() + "' (id '" + Id() +
                               "') names an unknown setting or tool: " + engine::Log::Excerpt(key) +
                               "; skipped");
    // Reads into a copy, so that a refusal by the limit checks below cannot leave data half
    // changed.
    Data read = data;
    engine::Json::FromJson(j, read, "Metadata");
    // Guides, hint lines and gesture paths beyond the level's limits are refused like unreadable data.
    try {
        LevelLimits::CheckCount("the guide", "steps", read.guides.size(), LevelLimits::MaxGuideSteps);
        // Messages count steps from one: a fault in guides[0] is reported as "guide step 1".
        for (size_t i = 0; i < read.guides.size(); ++i) {
            const Guide& g = read.guides[i];
            LevelLimits::CheckPoints("guide step " + std::to_string(i + 1), "hint points",
                                     g.guideHint.points.size());
            LevelLimits::CheckPoints("guide step " + std::to_string(i + 1), "gesture path points",
                                     g.guideGesturePath.size());
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Metadata data of item '" + gameObject()->Name() + "' (id '" + Id() +
                           "') could not be read: " + e.what());
        return;
    }
    // Reached only after every step has passed its checks.
    data = std::move(read);
}

std::string Metadata::Serialize() {
    return engine::Json::ToText(data);
}

// May be called again with another controller: the old subscription is dropped first, so one drawn
// hint is not reported twice. An id of -1 means there is no subscription.
void Metadata::InitializeGuide(DrawController* drawController, GuideHud* hud) {
    if (DrawController* old = drawController_.Get(); old && hintDrawnSubscription_ >= 0)
        old->onHintDrawn.Unsubscribe(hintDrawnSubscription_);
    hintDrawnSubscription_ = -1;
    drawController_ = drawController;
    hud_ = hud;
    isHintAvailable_ = !data.guides.empty();
    if (drawController) {
        // The callback holds a handle and not this, because the controller may still raise the
        // event after this item is gone.
        engine::Handle<Metadata> self(this);
        hintDrawnSubscription_ = drawController->onHintDrawn.Subscribe([self] {
            if (Metadata* m = self.Get()) m->GuideDrawHint();
        });
    }
    // The blocks settle into their places during the first frame; their outlines are copied after it.
    engine::Handle<Metadata> self(this);
    auto build = [self] {
        if (Metadata* m = self.Get()) m->BuildGestureTargets();
    };
    // Without a game controller there is nothing to delay the call, so the targets are built at
    // once.
    if (GameController* gc = GameController::Instance())
        gc->DelayedAction(engine::Time::UnscaledDeltaTime(), true, build);
    else
        build();
}

uint32_t Metadata::BlockQueryLayers() {
    // The water cells lie over their blocks by the dozen: counted as hits, they would fill the buffer
    // before the outline of a second block under the pivot is reached.
    const int cells = SubstanceCollider::Layer();
    // A negative layer index has no bit to clear, so the default mask is then used whole. With
    // index 3, bit 3 would be removed.
    return engine::Physics2D::kDefaultRaycastLayers & ~(cells >= 0 ? engine::LayerMask::Bit(cells) : 0u);
}

// For each gesture step, finds the blocks around its pivot and gives each a hidden child carrying
// a copy of the block's outline. The block goes into guideSubstance and the child into
// hintGestureHelpers in the same pass, and IsStepDone later relies on both lists.
void Metadata::BuildGestureTargets() {
    const int layer = HintGestureHelper::Layer();
    for (Guide& g : data.guides) {
        if (g.type != GuideType::Gesture) continue;
        const int n =
            engine::Physics2D::OverlapCircle({g.gestureWorldPivot.x, g.gestureWorldPivot.y}, RaycastSize,
                                             std::span<engine::Collider2D*>(hitResult_), BlockQueryLayers());
        for (int i = 0; i < n; ++i) {
            engine::Collider2D* hit = hitResult_[static_cast<size_t>(i)];
            // The collider hit may sit on a child of the block, so the block is looked up through
            // the parents.
            auto* block = hit ? hit->GetComponentInParent<SubstanceSpawner>() : nullptr;
            DestructibleSprite* sprite = block ? block->destructibleSprite.Get() : nullptr;
            // A block with several colliders can be hit several times. The Contains check keeps it
            // to one target, as a second would raise the number of helpers the step waits for.
            if (!sprite || g.guideSubstance.Contains(block)) continue;
            GameObject* target =
                GameObject::Create(std::string(HintGestureHelper::ObjectName), sprite->transform());
            // The outline's points are relative to the sprite's object, so the child needs a zero
            // offset and no rotation for the copy to lie exactly over the original.
            target->transform()->SetLocalPosition({0, 0, 0});
            target->transform()->SetLocalRotation(engine::Quaternion::Identity());
            if (layer >= 0) target->SetLayer(layer);
            target->AddComponent<HintGestureHelper>();
            auto* outline = target->AddComponent<engine::PolygonCollider2D>();
            // Found by the tool input's query only; water and props pass through it.
            outline->SetIsTrigger(true);
            // The paths are copied once, so carving that later changes the block's outline does
            // not shrink the target.
            if (const engine::PolygonCollider2D* source = sprite->polygonCollider.Get()) {
                outline->SetPathCount(source->PathCount());
                for (int p = 0; p < source->PathCount(); ++p)
                    outline->SetPath(p, source->GetPath(p));
            }
            g.guideSubstance.push_back(block);
            g.hintGestureHelpers.push_back(target);
            // Stays hidden until ShowGuide reaches this step, so targets of later steps cannot be
            // hit early.
            target->SetActive(false);
        }
    }
}

void Metadata::ShowGuide() {
    if (data.guides.empty()) {
        isGuideActivated_ = false;
        return;
    }
    if (guideStepIndex_ >= 0 && static_cast<size_t>(guideStepIndex_) < data.guides.size()) {
        const Guide& g = data.guides[static_cast<size_t>(guideStepIndex_)];
        switch (g.type) {
            case GuideType::Button:
                ShowButtonStep(g);
                break;
            case GuideType::Gesture:
                // Helpers are counted per step. Leftovers from an earlier gesture step would let
                // this one finish too soon.
                registeredHintHelper_.clear();
                for (const auto& helper : g.hintGestureHelpers.items)
                    if (GameObject* h = helper.Get()) h->SetActive(true);
                GuideHandGestureAnimation(g.guideGesturePath);
                break;
            case GuideType::Line:
                if (DrawController* dc = drawController_.Get()) dc->Hint(g.guideHint);
                break;
            case GuideType::Object:
                ShowObjectStep(g);
                break;
            case GuideType::None:
                break;
        }
    }
    // Set after the switch on purpose: while the first step is being shown the flag is still
    // false, so the check inside ShowButtonStep does nothing yet.
    isGuideActivated_ = true;
}

void Metadata::ShowButtonStep(const Guide& g) {
    if (g.guideButtonType == guideButtonPressed_) {
        // Already pressed: an active guide moves on at once (a guide being shown for the first time is
        // not active yet and moves on at its first check).
        CheckGuideStep();
        return;
    }
    std::optional<Vector3> position;
    // The object's name is remembered when the button is shown, not when it is pressed. A later
    // object step reads it to know that there is something to drop.
    if (g.guideButtonType == ToolType::Object) {
        position = hud_ ? hud_->ObjectButtonPosition(g.objectName) : std::nullopt;
        if (position)
            selectedButtonTool_ = g.objectName;
        else
            selectedButtonTool_.reset();
        if (!position) position = Vector3{};
    } else if (hud_) {
        // The HUD has no button for some tools (the blob): such a step shows no hand.
        position = hud_->ToolButtonPosition(g.guideButtonType);
    }
    if (position)
        HandTouchAnimationUI(*position);
    else
        StopHands();
}

void Metadata::ShowObjectStep(const Guide& g) {
    // Without an object button chosen by an earlier step there is nothing to drop: the step waits.
    if (!selectedButtonTool_) return;
    // Removes the marker of an earlier showing, so that there is never more than one to wait for.
    DestroyMarker();
    engine::Prefab marker = engine::Resources::Load(MarkerTemplatePath);
    if (!marker) {
        engine::Log::Error(std::string("Template not found: ") + MarkerTemplatePath);
        return;
    }
    GameObject* go = engine::Instantiate(marker, nullptr, g.objectPosition, engine::Quaternion::Identity());
    if (!go) return;
    createdMarker_ = go;
    // The marker shows the object it waits for, with the trigger the object's holder finds it by.
    if (std::shared_ptr<engine::Sprite> picture = TemplateSprite(g.objectName))
        if (auto* helper = go->GetComponent<HintMoveableItemContainerHelper>()) helper->Initialize(picture);
}

void Metadata::Update() {
    CheckGuideStep();
}

void Metadata::CheckGuideStep() {
    // After the last step the index equals the number of steps, for instance 3 of 3, and the guide
    // stays flagged as active. This bounds test is what ends the polling.
    if (!isGuideActivated_ || data.guides.empty() || guideStepIndex_ < 0 ||
        static_cast<size_t>(guideStepIndex_) >= data.guides.size())
        return;
    if (IsStepDone(data.guides[static_cast<size_t>(guideStepIndex_)])) GuideNextStep();
}

// More than a query: it registers and hides gesture helpers, and for a finished object step it
// destroys the marker and forgets the chosen button. A true result should therefore be followed by
// GuideNextStep, as CheckGuideStep does.
bool Metadata::IsStepDone(const Guide& g) {
    switch (g.type) {
        case GuideType::Button:
            return guideButtonPressed_ == g.guideButtonType;
        case GuideType::Gesture: {
            if (guideGestureMouseState_ != MouseState::Released) return false;
            GameObject* helper = hintHelper_.Get();
            // A helper counts once, only if it belongs to this step and only while the pressed
            // button is the step's tool. Hiding it takes it out of the tool's query.
            if (helper && !registeredHintHelper_.Contains(helper) && g.hintGestureHelpers.Contains(helper) &&
                g.guideButtonType == guideButtonPressed_) {
                helper->SetActive(false);
                registeredHintHelper_.push_back(helper);
            }
            for (const auto& ref : g.guideSubstance.items) {
                // A block that is gone has nothing left to carve.
                const SubstanceSpawner* block = ref.Get();
                const DestructibleSprite* sprite = block ? block->destructibleSprite.Get() : nullptr;
                if (sprite && !sprite->IsCarved()) return false;
            }
            // Both conditions must hold: all remaining blocks carved and all helpers touched. With
            // two helpers, the first gives 1 >= 2 and the step waits, and the second gives 2 >= 2.
            // A step that found no blocks passes with 0 >= 0 on the first release.
            return registeredHintHelper_.size() >= g.hintGestureHelpers.size();
        }
        case GuideType::Line:
            return isGuideDrawHint_;
        case GuideType::Object: {
            GameObject* marker = createdMarker_.Get();
            // The marker being switched off is the sign that the object has arrived. A missing
            // marker does not count, so a step whose marker was never made keeps waiting.
            if (guideGestureMouseState_ != MouseState::Released || !marker || marker->ActiveSelf())
                return false;
            DestroyMarker();
            // The next object step needs a button step of its own before it shows a marker.
            selectedButtonTool_.reset();
            return true;
        }
        case GuideType::None:
            return false;
    }
    return false;
}

// The order matters. Input is cleared before ShowGuide, because ShowButtonStep compares the
// recorded button at once and would take the old press for the new step. The hands are stopped
// before it as well, since stopping them afterwards would kill the new step's animation.
void Metadata::GuideNextStep() {
    isGuideDrawHint_ = false;
    ++guideStepIndex_;
    guideButtonPressed_ = ToolType{};
    guideGestureMouseState_ = MouseState::Idle;
    StopHands();
    if (static_cast<size_t>(guideStepIndex_) < data.guides.size()) ShowGuide();
}

// The three pointer methods move Idle to Pressed to Held to Released, each accepting only the
// state just before its own. A press and release with no hold between them stays at Pressed and
// completes nothing. None of them leaves Released, so it lasts until GuideNextStep returns the
// state to Idle.
void Metadata::GuideGestureMouseDown() {
    if (guideGestureMouseState_ == MouseState::Idle) guideGestureMouseState_ = MouseState::Pressed;
}

void Metadata::GuideGestureMouseHold() {
    if (guideGestureMouseState_ == MouseState::Pressed) guideGestureMouseState_ = MouseState::Held;
}

void Metadata::GuideGestureMouseUp() {
    if (guideGestureMouseState_ == MouseState::Held) guideGestureMouseState_ = MouseState::Released;
}

// Creates the screen hand on first use and returns the same one afterwards. The result is nullptr
// while there is no HUD or it offers no parent, so callers must check it.
engine::Image* Metadata::ScreenHand() {
    if (engine::Image* hand = imageGuideHand.Get()) return hand;
    engine::Transform* parent = hud_ ? hud_->GuideHandParent() : nullptr;
    if (!parent) return nullptr;
    engine::RectTransform* rt = engine::RectTransform::CreateObject("GuideHand", parent);
    rt->SetSizeDelta(handSizeUI);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(handPicture);
    image->SetPreserveAspect(true);
    // The hand's fingertip is its pivot, so that the hand points at the position it is given.
    if (handPicture) rt->SetPivot(handPicture->pivot());
    rt->gameObject()->SetActive(false);
    imageGuideHand = image;
    return image;
}

void Metadata::HandTouchAnimationUI(Vector3 p) {
    // Two sequences moving the same transform would fight each other, so the old one ends before
    // the hand is placed.
    sequenceGuideHand_.Kill();
    engine::Image* hand = ScreenHand();
    if (!hand) return;
    engine::Transform* t = hand->transform();
    // A punch killed midway can leave the hand scaled, which would become the base of the next
    // animation.
    t->SetLocalScale({1, 1, 1});
    t->SetPosition(p);
    // The hand rests below the target and the punch moves it up by the same offset, so its tip
    // meets the point at the peak. Subtracting in local space keeps the offset in the canvas's
    // units.
    t->SetLocalPosition(t->LocalPosition() - Vector3{0, HandOffsetUI, 0});
    hand->gameObject()->SetActive(true);
    sequenceGuideHand_ = engine::Tweens::Sequence();
    sequenceGuideHand_.Insert(
        0.0f, engine::Tweens::PunchPosition(t, {0, HandOffsetUI, 0}, HandPunchDuration, 1, 1));
    sequenceGuideHand_.Insert(
        0.0f, engine::Tweens::PunchScale(t, Vector3{1, 1, 1} * HandPunchScale, HandPunchDuration, 1, 1));
    // Both punches start at time zero and run together, and the pause is added after them as part
    // of every loop.
    sequenceGuideHand_.AppendInterval(HandLoopPause);
    sequenceGuideHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

// The world counterpart of the screen hand: the offset is in world units and is taken straight
// from the position.
void Metadata::HandTouchAnimationSprite(Vector3 p) {
    sequenceGuideHand_.Kill();
    engine::SpriteRenderer* hand = spriteGuideHand.Get();
    if (!hand) return;
    engine::Transform* t = hand->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetPosition(p - Vector3{0, HandOffsetWorld, 0});
    // The gesture animation fades this same sprite, and killing it midway may have left the hand
    // transparent.
    hand->color = hand->color.WithAlpha(1.0f);
    hand->gameObject()->SetActive(true);
    sequenceGuideHand_ = engine::Tweens::Sequence();
    sequenceGuideHand_.Insert(
        0.0f, engine::Tweens::PunchPosition(t, {0, HandOffsetWorld, 0}, HandPunchDuration, 1, 1));
    sequenceGuideHand_.Insert(
        0.0f, engine::Tweens::PunchScale(t, Vector3{1, 1, 1} * HandPunchScale, HandPunchDuration, 1, 1));
    sequenceGuideHand_.AppendInterval(HandLoopPause);
    sequenceGuideHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

void Metadata::GuideHandGestureAnimation(const std::vector<Vector3>& path) {
    sequenceGuideHand_.Kill();
    engine::SpriteRenderer* hand = spriteGuideHand.Get();
    if (!hand) return;
    // Must come before path.front(), which is undefined for an empty path.
    if (path.empty()) {
        hand->gameObject()->SetActive(false);
        return;
    }
    engine::Transform* t = hand->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetPosition(path.front());
    // Starts transparent because the sequence opens with a fade in, and each restart returns to
    // this state.
    hand->color = hand->color.WithAlpha(0.0f);
    hand->gameObject()->SetActive(true);
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
        length += (path[i] - path[i - 1]).Magnitude();
    // The duration follows the length, so the hand moves equally fast on every path. Points (0,0),
    // (3,4) and (3,10) give 5 + 6 = 11 units, divided by the speed.
    const float moveDuration = length / HandGestureSpeed;
    auto getColor = [hand] { return hand->color; };
    auto setColor = [hand](engine::Color c) { hand->color = c; };
    sequenceGuideHand_ = engine::Tweens::Sequence();
    sequenceGuideHand_.Insert(0.0f, engine::Tweens::Fade(getColor, setColor, 1.0f, HandFadeDuration));
    // Straight segments at an even pace; the hand keeps its angle.
    sequenceGuideHand_.Insert(HandFadeDuration,
                              engine::Tweens::Path(t, path, moveDuration).SetEase(engine::Ease::Linear));
    // The fade out begins when the movement ends. With a fade of 0.5 and a move of 2 seconds, it
    // would start at 2.5 and the pause at 3.
    sequenceGuideHand_.Insert(HandFadeDuration + moveDuration,
                              engine::Tweens::Fade(getColor, setColor, 0.0f, HandFadeDuration));
    sequenceGuideHand_.AppendInterval(HandLoopPause);
    sequenceGuideHand_.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetLink(hand->gameObject());
}

// Hides both hands, because the step being left may have used either the screen hand or the world
// one.
void Metadata::StopHands() {
    sequenceGuideHand_.Kill();
    if (engine::Image* hand = imageGuideHand.Get()) {
        hand->transform()->SetLocalScale({1, 1, 1});
        hand->gameObject()->SetActive(false);
    }
    if (engine::SpriteRenderer* hand = spriteGuideHand.Get()) {
        hand->transform()->SetLocalScale({1, 1, 1});
        hand->gameObject()->SetActive(false);
    }
}

void Metadata::DestroyMarker() {
    if (GameObject* marker = createdMarker_.Get()) engine::Destroy(marker);
    // Cleared at once, so later checks see no marker regardless of when the engine removes the
    // object.
    createdMarker_.Reset();
}

// An object step interrupted here cannot finish until ShowGuide makes a new marker.
void Metadata::OnDisable() {
    DestroyMarker();
}

void Metadata::OnDestroy() {
    sequenceGuideHand_.Kill();
    if (DrawController* dc = drawController_.Get(); dc && hintDrawnSubscription_ >= 0)
        dc->onHintDrawn.Unsubscribe(hintDrawnSubscription_);
    hintDrawnSubscription_ = -1;
    // Only the registered item clears the registration. A duplicate being destroyed must not
    // unregister the one in use.
    if (instance_.Get() == this) instance_.Reset();
}

}  // namespace brimful
