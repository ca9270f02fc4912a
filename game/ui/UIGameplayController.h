#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideHud.h"
#include "game/guide/TutorialHud.h"
#include "game/ui/ButtonTool.h"
#include "game/ui/HudTools.h"
#include "game/util/Event.h"

namespace brimful {

class PanelCoins;

class DrawController;

// The heads-up display of a level: the level number, the ink bar and its stars, one button per tool the
// level allows, the pointing hand, the countdown panel, the hint, skip, retry and extra-coins buttons and
// the slot of the coin panel. It owns which tool is selected and moves the selected tool's sprite with
// the pointer; it decides nothing about the game. The flow feeds it the ink used, the star count and the
// pointer, and listens to its clicks; the guide reaches its buttons through GuideHud and the main
// tutorials through TutorialHud.
class UIGameplayController : public engine::Component, public GuideHud, public TutorialHud {
public:
    BRIMFUL_COMPONENT(UIGameplayController)

    // The placement of the rewarded video that pays the extra coins, and what it pays.
    static constexpr std::string_view ExtraCoinsPlacementID = "rv_free_coins";
    static constexpr int64_t ExtraCoinsReward = 100;

    // --- set in the scene ---
    engine::Handle<engine::Canvas> canvas;
    // The ink bar: hidden during play, but its value is still read (IsInkEmpty, the win's ink share).
    engine::Handle<engine::Slider> ink;
    // The row the object buttons are cloned into.
    engine::Handle<engine::RectTransform> buttonToolsContainer;
    // The countdown panel and its label.
    engine::Handle<engine::RectTransform> panelTimer;
    engine::Handle<engine::Text> panelTimerText;
    // The pointing hand.
    engine::Handle<engine::RectTransform> rectHand;
    // A label beside the ink bar (part of the looks; not driven by code).
    engine::Handle<engine::Text> inkText;
    engine::Handle<engine::Text> levelText;
    // Group alphas of the skip and hint buttons.
    engine::Handle<engine::CanvasGroup> canvasGroupbuttonLevelSkip;
    engine::Handle<engine::CanvasGroup> canvasGroupButtonHint;
    // The template object buttons are cloned from: an object with a ButtonTool.
    engine::Prefab toolButtonTemplate;
    engine::Handle<engine::Button> buttonRetry;
    engine::Handle<engine::Button> buttonLevelHint;
    engine::Handle<engine::Button> buttonSkipLevel;
    engine::Handle<engine::Button> buttonAddCoins;
    // Where the coin panel sits (the panel is attached to it by whoever builds the scene).
    engine::Handle<engine::RectTransform> panelCoinsSlot;
    // The coin panel in that slot.
    engine::Handle<PanelCoins> panelCoins;
    // The "on" images of the ink stars, one per star of the rating.
    std::vector<engine::Handle<engine::Image>> inkStars;
    // The built-in tool buttons, in the order the guide's button map uses: Pencil, Torch, Shovel, Blob.
    std::vector<engine::Handle<ButtonTool>> buttonTools;
    // The label of the number of hints and the video badge shown on the hint button without hints.
    engine::Handle<engine::Text> textHintQty;
    engine::Handle<engine::Image> hintRVImage;
    // The parent of the guide's screen hand (the top of the HUD canvas).
    engine::Handle<engine::RectTransform> guideHandParent;

    // Called with the clicked tool button; set by the flow before Initialize.
    std::function<void(ButtonTool*)> onButtonToolClicked;
    // Raised by the retry, hint and skip buttons; the flow retries, hints or skips.
    Event<> onRetryClicked;
    Event<> onHintClicked;
    Event<> onSkipClicked;
    // Raised when the HUD wants a rewarded video: the placement id and the step to run once the reward
    // is granted (not run when the video fails or is closed early). The application shows the video.
    Event<std::string, std::function<void()>> onRewardedAdRequested;

    // --- operations ---
    // Builds the HUD for a level: the level label, the ink bar, the built-in tool buttons the level
    // allows (the first shown one is selected) and one object button per object name. Called once.
    void Initialize(int64_t level, const HudTools& tools);
    // The ink bar's maximum and value to the level's ink budget.
    void InitializeInkPanel(const HudTools& tools);
    // The ink left (never below 0) and the stars shown; called by the flow every frame after input.
    void UpdateInkPanel(const DrawController& drawController, int star);
    void UpdateInkPanel(float inkUsed, int star);
    // The star rating of an amount of ink used against the budget: 3 when more than 66 % is left, 2
    // when more than 33 %, else 1 (a budget of 0 or less gives 1).
    static int StarRating(float inkBudget, float inkUsed);
    // The ink bar's value is 0 or less.
    bool IsInkEmpty() const;
    // The pointer's world point (z 0): moves the selected built-in tool's sprite there and sets its
    // animation speed from the distance moved since the previous call.
    void SetToolPosition(engine::Vector3 mousePosition);
    // Shows the selected built-in tool's sprite at once, or fades it out over 0.25 s and stills it.
    void ToggleTools(bool show);
    // All built-in tool buttons on or off (off while the pointer is down on the level).
    void SetButtonToolsInteractable(bool state);
    // The click of every tool button: deselects all, selects this one, tells onButtonToolClicked.
    void ButtonTool_OnClicked(ButtonTool* buttonTool);
    // The first button whose object name equals toolName, or nullptr.
    ButtonTool* GetButtonTool(std::string_view toolName) const;
    // Marks the level as a tutorial: hides the hint button and the hand; skipping is no longer offered.
    void MarkLevelTutorial();
    // Whether a rewarded video is ready now, for the extra-coins button.
    void CheckButtonExtraCoinAvailability();
    // Places the hand at a screen point, and shows or hides it.
    void SetHandPosition(engine::Vector3 screenPosition);
    void ToggleHand(bool status);
    // Shows the countdown panel with the whole seconds left when 3 s or less remain in a running game.
    void ShowTimer(float timeRemaining);
    // Closes the HUD (its canvas off).
    void Hide();
    // The extra-coins click: asks for the video and, once it pays, adds the coins and hides the button.
    void ButtonExtraCoins_onClick();

    // Skipping the level by rewarded video is possible now.
    bool IsSkipAvailable() const { return isSkipAvailable_; }
    bool IsLevelTutorial() const { return isLevelTutorial_; }
    // The selected button, or nullptr.
    ButtonTool* SelectedTool() const { return selectedTool_.Get(); }
    // Every tool button of the level: the built-in ones first, then the object buttons.
    const std::vector<engine::Handle<ButtonTool>>& ListButtonTools() const { return listButtonTools_; }

    // --- GuideHud ---
    std::optional<engine::Vector3> ToolButtonPosition(ToolType tool) const override;
    std::optional<engine::Vector3> ObjectButtonPosition(const std::string& name) const override;
    engine::Transform* GuideHandParent() const override;

    // --- TutorialHud ---
    TutorialButton* BuiltInToolButton(int index) const override;
    TutorialButton* ObjectToolButton(std::string_view name) const override;

    // Hides the ink bar and the hand, runs the skip check and reads the hint count, and wires the
    // retry, hint, skip and extra-coins buttons.
    void Start() override;
    // The per-frame rules: ad readiness once a second, the extra-coins button, the hint count.
    void LateUpdate() override;

private:
    // Hint and skip buttons from the wallet and the video readiness.
    void CheckSkipAvailability();
    // The hint badge and count label from the wallet.
    void RefreshHintCount();
    // Appends a button to the list and sends its clicks to ButtonTool_OnClicked.
    void Adopt(ButtonTool* buttonTool);
    static bool IsRewardedReady();

    engine::Handle<ButtonTool> selectedTool_;
    engine::Handle<engine::SpriteRenderer> selectedSprite_;
    engine::Handle<ToolAnimator> selectedAnimator_;
    bool isExtraCoinsAvailable_ = false;
    engine::Vector3 mousePosition_{};
    engine::Vector3 lastPosition_{};
    std::vector<engine::Handle<ButtonTool>> listButtonTools_;
    float countdownCheckAds_ = 0.0f;
    bool isLevelTutorial_ = false;
    bool isSkipAvailable_ = false;
    // The hint count the label was last given (-1: none yet).
    int64_t shownHints_ = -1;
};

}  // namespace brimful
