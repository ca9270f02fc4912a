/*
 * Runs the HUD during a level: it tracks the selected tool, mirrors ink, hints and video readiness
 * on its widgets, and passes presses out as events. Initialize adopts the built-in buttons,
 * selects the first one shown and then clones the object buttons; onButtonToolClicked must be set
 * before it, because that selection already calls it. During play the caller drives the tool
 * sprite and ink display, while LateUpdate polls the wallet and video readiness until the game
 * ends. Listeners hold handles to the HUD, so a late press or reward can find it gone.
 */
#include "game/ui/UIGameplayController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "game/drawing/DrawController.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/util/Art.h"

namespace brimful {
namespace {

// The in-scene tool sprite fades out over this long when the tool is put away.
constexpr float kToolFade = 0.25f;
// Animation speed per world unit the pointer moved since the previous call, and its ceiling.
constexpr float kSpeedPerUnit = 50.0f;
// Reached at a move of 0.08 world units between two calls: 50 * 0.08 = 4.
constexpr float kMaxSpeed = 4.0f;
// Size an object icon is drawn at, in world units of the picture loader (128 pixels).
constexpr float kIconUnits = 1.28f;
// Group alpha of a hint or skip button that cannot be pressed now.
constexpr float kUnavailableAlpha = 0.5f;

// An object icon from the art folder, or none when the picture is not there. A missing icon is a normal
// state of a level's content (the button simply shows no icon), so it is checked first rather than left
// to the loader, which would report it and stand in a white square.
std::shared_ptr<engine::Sprite> LoadIcon(const std::string& name) {
    // With an error code, exists reports a file system failure as false instead of throwing, so
    // such an icon counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(Art::Path(name), ec)) return nullptr;
    return Art::LoadSprite(name, kIconUnits, kIconUnits);
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// --- start and frame ---

void UIGameplayController::Start() {
    if (engine::Slider* bar = ink.Get()) bar->gameObject()->SetActive(false);
    ToggleHand(false);
    CheckSkipAvailability();
    // Read once here so that the extra-coins button need not wait for the first timed check.
    isExtraCoinsAvailable_ = IsRewardedReady();
    RefreshHintCount();

    // The HUD's own buttons say what was pressed; the flow and the application act on it.
    engine::Handle<UIGameplayController> self(this);
    // The actions capture nothing, so they fit a plain function pointer and receive the HUD as an
    // argument. It is looked up at the press, not when the listener is added.
    auto wire = [self](engine::Button* b, void (*fn)(UIGameplayController&)) {
        if (!b) return;
        b->onClick().AddListener([self, fn] {
            if (UIGameplayController* hud = self.Get()) fn(*hud);
        });
    };
    wire(buttonRetry.Get(), [](UIGameplayController& hud) { hud.onRetryClicked.Invoke(); });
    wire(buttonLevelHint.Get(), [](UIGameplayController& hud) { hud.onHintClicked.Invoke(); });
    wire(buttonSkipLevel.Get(), [](UIGameplayController& hud) { hud.onSkipClicked.Invoke(); });
    wire(buttonAddCoins.Get(), [](UIGameplayController& hud) { hud.ButtonExtraCoins_onClick(); });
}

void UIGameplayController::LateUpdate() {
    GameController* game = GameController::Instance();
    // Once the game has ended the buttons and the hint count stay as they were last shown.
    if (game && game->IsGameEnded()) return;

    countdownCheckAds_ += engine::Time::DeltaTime();
    if (countdownCheckAds_ >= Global::CheckAdsButtonDuration) {
        CheckSkipAvailability();
        CheckButtonExtraCoinAvailability();
        // The remainder carries over, so the checks keep a steady once-a-second beat.
        countdownCheckAds_ -= Global::CheckAdsButtonDuration;
    }
    // The coin count is read anew on each pass, while the video readiness may be as old as the
    // last timed check.
    SetShown(buttonAddCoins.Get(), UserData::Coins() == 0 && isExtraCoinsAvailable_);

    // A retry reloads the scene behind a fade; the label keeps what it showed until then.
    if (game && game->IsRetrying()) return;
    RefreshHintCount();
}

void UIGameplayController::CheckSkipAvailability() {
    isSkipAvailable_ = IsRewardedReady() && !isLevelTutorial_;
    if (isLevelTutorial_) return;

    // With no hints left the button stays pressable as long as a skip video is ready;
    // RefreshHintCount shows the video badge in that same case.
    const bool hint = UserData::Hints() > 0 || isSkipAvailable_;
    if (engine::Button* b = buttonLevelHint.Get()) b->SetInteractable(hint);
    if (engine::CanvasGroup* g = canvasGroupButtonHint.Get()) g->SetAlpha(hint ? 1.0f : kUnavailableAlpha);

    if (engine::Button* b = buttonSkipLevel.Get()) b->SetInteractable(isSkipAvailable_);
    if (engine::CanvasGroup* g = canvasGroupbuttonLevelSkip.Get())
        g->SetAlpha(isSkipAvailable_ ? 1.0f : kUnavailableAlpha);
}

void UIGameplayController::CheckButtonExtraCoinAvailability() {
    isExtraCoinsAvailable_ = IsRewardedReady();
}

void UIGameplayController::RefreshHintCount() {
    const int64_t hints = UserData::Hints();
    SetShown(hintRVImage.Get(), hints <= 0);
    // Called every frame: the label's text is built only when the count it shows changes.
    if (hints == shownHints_) return;
    if (engine::Text* label = textHintQty.Get()) {
        label->SetTextFormat("{0}", hints);
        // Recorded only after the label was written, so a count is not taken as shown while the
        // label is missing. The starting -1 makes the first count differ, even when it is 0.
        shownHints_ = hints;
    }
}

bool UIGameplayController::IsRewardedReady() {
    return AdMediationKit::Instance()->IsRewardedReady();
}

// --- level set-up ---

void UIGameplayController::Initialize(int64_t level, const HudTools& tools) {
    if (engine::Text* label = levelText.Get()) label->SetTextFormat("Level {0}", level);
    InitializeInkPanel(tools);

    for (const auto& handle : buttonTools) {
        ButtonTool* b = handle.Get();
        if (!b) continue;
        switch (b->toolType) {
            case ToolType::Pencil:
                SetShown(b, tools.pencil);
                break;
            case ToolType::Blob:
                SetShown(b, tools.blob);
                break;
            case ToolType::Torch:
                SetShown(b, tools.torch);
                break;
            case ToolType::Shovel:
                SetShown(b, tools.shovel);
                break;
            case ToolType::Object:
                break;
        }
    }
    // Hidden buttons join the list too, so that every built-in tool is deselected with the others.
    for (const auto& handle : buttonTools) {
        ButtonTool* b = handle.Get();
        if (!b) continue;
        // White at alpha 0 keeps the sprite unseen until ToggleTools shows it.
        if (engine::SpriteRenderer* sprite = b->spriteRenderer.Get()) sprite->color = {1, 1, 1, 0};
        if (ToolAnimator* animator = b->animator.Get()) animator->speed = 0.0f;
        Adopt(b);
    }
    // A separate pass, because the click handler deselects through listButtonTools_ and that list
    // must hold all the built-in buttons first. The order of buttonTools decides which shown
    // button wins; if none is shown, nothing is selected here.
    for (const auto& handle : buttonTools) {
        ButtonTool* b = handle.Get();
        if (b && b->gameObject()->ActiveSelf()) {
            ButtonTool_OnClicked(b);
            break;
        }
    }

    if (tools.objectNames.empty()) return;
    engine::RectTransform* container = buttonToolsContainer.Get();
    if (!toolButtonTemplate || !container) {
        engine::Log::Error("The gameplay HUD has no object button template or container");
        return;
    }
    // Cloning comes after the selection above, so a level with objects still starts on a built-in
    // tool when one is shown.
    for (const std::string& name : tools.objectNames) {
        engine::GameObject* copy = engine::Instantiate(toolButtonTemplate, container->transform());
        ButtonTool* b = copy ? copy->GetComponent<ButtonTool>() : nullptr;
        if (!b) {
            engine::Log::Error("The object button template has no ButtonTool");
            if (copy) engine::Destroy(copy);
            // The clones share one template, so the next name would fail the same way.
            return;
        }
        copy->SetName("Object " + name);
        copy->SetActive(true);
        b->ObjectName = name;
        b->spriteSelected = LoadIcon(name + "_icon");
        b->spriteUnselected = LoadIcon(name + "_icon_off");
        b->toolType = ToolType::Object;
        // The pictures and type are set first, so that the button is complete when its selection
        // state is applied.
        b->SetSelection(false);
        Adopt(b);
    }
}

void UIGameplayController::InitializeInkPanel(const HudTools& tools) {
    engine::Slider* bar = ink.Get();
    if (!bar) return;
    bar->SetMaxValue(tools.ink);
    // The value is read back from the slider after the maximum is set, so the bar starts full at
    // whatever maximum it holds.
    bar->SetValue(bar->MaxValue());
}

void UIGameplayController::Adopt(ButtonTool* buttonTool) {
    // A tool without a Button component is still listed: it can be found by name and deselected,
    // but gets no click listener.
    listButtonTools_.emplace_back(buttonTool);
    engine::Button* b = buttonTool->button.Get();
    if (!b) return;
    engine::Handle<UIGameplayController> self(this);
    engine::Handle<ButtonTool> tool(buttonTool);
    b->onClick().AddListener([self, tool] {
        UIGameplayController* hud = self.Get();
        if (hud && tool) hud->ButtonTool_OnClicked(tool.Get());
    });
}

// --- tools ---

void UIGameplayController::ButtonTool_OnClicked(ButtonTool* buttonTool) {
    if (!buttonTool) return;
    // Deselecting has to come first: the clicked button is normally in this list as well, and
    // would lose its selection again if the order were swapped.
    for (const auto& handle : listButtonTools_)
        if (ButtonTool* b = handle.Get()) b->SetSelection(false);
    selectedTool_ = buttonTool;
    buttonTool->SetSelection(true);
    // An object button leaves the sprite of the last built-in tool in place: objects have none.
    if (!buttonTool->IsObject()) {
        selectedSprite_ = buttonTool->spriteRenderer;
        selectedAnimator_ = buttonTool->animator;
    }
    if (onButtonToolClicked) onButtonToolClicked(buttonTool);
}

ButtonTool* UIGameplayController::GetButtonTool(std::string_view toolName) const {
    for (const auto& handle : listButtonTools_)
        if (ButtonTool* b = handle.Get(); b && b->ObjectName == toolName) return b;
    return nullptr;
}

void UIGameplayController::SetButtonToolsInteractable(bool state) {
    for (const auto& handle : buttonTools)
        if (ButtonTool* b = handle.Get()) b->SetInteractable(state);
}

void UIGameplayController::SetToolPosition(engine::Vector3 mousePosition) {
    mousePosition_ = mousePosition;
    ButtonTool* tool = selectedTool_.Get();
    if (!tool) return;
    // The speed follows the distance per call and not per second. A pointer at rest gives 0, which
    // stills the animation; a move of 0.03 units gives 1.5.
    if (!tool->IsObject()) {
        if (engine::SpriteRenderer* sprite = selectedSprite_.Get())
            sprite->transform()->SetPosition(mousePosition);
        if (ToolAnimator* animator = selectedAnimator_.Get())
            animator->speed =
                std::min(kSpeedPerUnit * engine::Vector3::Distance(mousePosition, lastPosition_), kMaxSpeed);
    }
    // Also updated while an object is selected, so that going back to a built-in tool does not
    // count the whole distance travelled meanwhile as one move.
    lastPosition_ = mousePosition;
}

void UIGameplayController::ToggleTools(bool show) {
    ButtonTool* tool = selectedTool_.Get();
    if (!tool || tool->IsObject()) return;
    engine::SpriteRenderer* sprite = selectedSprite_.Get();
    if (!sprite) return;
    // A fade still running would go on pulling the alpha to 0 after the sprite is shown again, so
    // it is ended before either branch.
    engine::Tweens::Kill(sprite);
    engine::Tweens::Kill(sprite->transform());
    if (show) {
        sprite->color = engine::Color::White();
        return;
    }
    // The current alpha is kept, so hiding a half-faded sprite continues from there instead of
    // flashing it to full.
    sprite->color = {1, 1, 1, sprite->color.a};
    engine::Handle<engine::SpriteRenderer> h(sprite);
    // The sprite may be destroyed while the fade runs, so both callbacks check the handle. Making
    // the sprite the tween's target is what lets the Kill calls above find it.
    engine::Tweens::Fade([h] { return h ? h->color : engine::Color::Clear(); },
                         [h](engine::Color c) {
                             if (h) h->color = c;
                         },
                         0.0f, kToolFade)
        .SetTarget(sprite);
    if (ToolAnimator* animator = selectedAnimator_.Get()) animator->speed = 0.0f;
}

// --- ink ---

void UIGameplayController::UpdateInkPanel(const DrawController& drawController, int star) {
    UpdateInkPanel(drawController.InkUsed(), star);
}

void UIGameplayController::UpdateInkPanel(float inkUsed, int star) {
    // Using more than the budget leaves the bar at 0: a maximum of 10 with 12 used gives 0, not
    // -2. Below, a star count of 2 lights the images at index 0 and 1.
    if (engine::Slider* bar = ink.Get()) bar->SetValue(std::max(0.0f, bar->MaxValue() - inkUsed));
    for (size_t i = 0; i < inkStars.size(); ++i)
        SetShown(inkStars[i].Get(), static_cast<int>(i) < star);
}

int UIGameplayController::StarRating(float inkBudget, float inkUsed) {
    // This guards the division below. Written as a negated test, it also sends a budget that is
    // not a number to 1.
    if (!(inkBudget > 0.0f)) return 1;
    // Float constants, so that exactly 66 % or 33 % left falls on the lower rating as the rule says.
    const float left = std::max(0.0f, inkBudget - inkUsed) / inkBudget;
    // For a budget of 100, using 30 leaves 0.70 and gives 3, using 50 leaves 0.50 and gives 2, and
    // using 80 leaves 0.20 and gives 1.
    if (left > 0.66f) return 3;
    if (left > 0.33f) return 2;
    return 1;
}

bool UIGameplayController::IsInkEmpty() const {
    const engine::Slider* bar = ink.Get();
    // The slider holds the ink left, so the answer is as fresh as the last UpdateInkPanel call. A
    // missing bar counts as empty.
    return !bar || bar->Value() <= 0.0f;
}

// --- hand, timer, buttons ---

void UIGameplayController::MarkLevelTutorial() {
    isLevelTutorial_ = true;
    // Cleared at once so that IsSkipAvailable does not answer from the last check;
    // CheckSkipAvailability then keeps it false through the tutorial flag.
    isSkipAvailable_ = false;
    SetShown(buttonLevelHint.Get(), false);
    ToggleHand(false);
}

void UIGameplayController::SetHandPosition(engine::Vector3 screenPosition) {
    if (engine::RectTransform* hand = rectHand.Get()) hand->transform()->SetPosition(screenPosition);
}

void UIGameplayController::ToggleHand(bool status) {
    SetShown(rectHand.Get(), status);
}

void UIGameplayController::ShowTimer(float timeRemaining) {
    GameController* game = GameController::Instance();
    // With 3.2 s left the panel is hidden; at 2.3 s it reads 3, and it reads 1 until the time
    // reaches 0.
    const bool show = timeRemaining <= 3.0f && game && game->IsGameStarted() && !game->IsGameEnded();
    SetShown(panelTimer.Get(), show);
    if (show)
        if (engine::Text* label = panelTimerText.Get())
            label->SetTextFormat("{0}", static_cast<int>(std::ceil(timeRemaining)));
}

void UIGameplayController::Hide() {
    // Just the canvas is switched off; the game object stays active and the HUD's state can still
    // be read.
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void UIGameplayController::ButtonExtraCoins_onClick() {
    engine::Handle<UIGameplayController> self(this);
    onRewardedAdRequested.Invoke(std::string(ExtraCoinsPlacementID), [self] {
        // The coins are added before the HUD is looked up, so the reward is paid even if the HUD
        // went away during the video.
        UserData::AddCoins(ExtraCoinsReward);
        // Hidden here as well, because LateUpdate no longer updates the button after the game has
        // ended.
        if (UIGameplayController* hud = self.Get()) SetShown(hud->buttonAddCoins.Get(), false);
    });
}

// --- guide ---

std::optional<engine::Vector3> UIGameplayController::ToolButtonPosition(ToolType tool) const {
    // The first button of the type answers, whether it is shown or hidden on this level.
    for (const auto& handle : buttonTools)
        if (const ButtonTool* b = handle.Get(); b && b->toolType == tool) return b->transform()->Position();
    return std::nullopt;
}

std::optional<engine::Vector3> UIGameplayController::ObjectButtonPosition(const std::string& name) const {
    const ButtonTool* b = GetButtonTool(name);
    // The lookup also covers built-in buttons, so a match on one of those is turned down here.
    if (!b || !b->IsObject()) return std::nullopt;
    return b->transform()->Position();
}

engine::Transform* UIGameplayController::GuideHandParent() const {
    // Without its own parent the guide's hand goes under the canvas; with neither, the caller gets
    // nullptr.
    if (engine::RectTransform* parent = guideHandParent.Get()) return parent->transform();
    if (engine::Canvas* c = canvas.Get()) return c->transform();
    return nullptr;
}

TutorialButton* UIGameplayController::BuiltInToolButton(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. Callers rely on
    // the order of buttonTools, so reordering it changes which tool an index means.
    if (index < 0 || static_cast<size_t>(index) >= buttonTools.size()) return nullptr;
    return buttonTools[static_cast<size_t>(index)].Get();
}

TutorialButton* UIGameplayController::ObjectToolButton(std::string_view name) const {
    return GetButtonTool(name);
}

}  // namespace brimful
