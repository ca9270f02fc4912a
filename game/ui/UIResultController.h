#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SurpriseEgg.h"
#include "game/services/AudioManager.h"
#include "game/util/Event.h"

namespace brimful {

class PanelCoins;
class ResultConfetti;

// The screen after a won level. Show plays a fixed celebration timeline (the banner with a white flash,
// the trophy, two leaves, confetti and the celebration sound), flies the earned coins to the screen's own
// coin panel, fills the two surprise-egg bars, then opens the egg hatching screen for each pending egg
// and the spin wheel when due, and last scales in its buttons: Next, Retry, Shop and the coin multiplier
// (a rewarded video that triples the coins). Its canvas is off until Show.
class UIResultController : public engine::Component {
public:
    BRIMFUL_COMPONENT(UIResultController)

    // The time unit of the timeline, in seconds.
    static constexpr float AnimationDuration = 0.25f;
    // The rewarded video of the multiplier, and what it multiplies by.
    static constexpr const char* MultiplierPlacementID = "rv_coins_multiplier";
    static constexpr int64_t Multiplier = 3;
    // The celebration sound of the sounds folder, loaded on the first Show when the scene gave none.
    static constexpr const char* CelebrationSound = "result";

    // The steps of the timeline, in the order they come, as told by onStep.
    enum class Step {
        Banner,       // 0 s: the level label and the banner fade and scale in
        Flash,        // 0.5 s: the banner's white flash
        Trophy,       // 0.75 s
        Celebrate,    // 0.9375 s: sound, confetti, leaves, coin badge
        CoinFlight,   // 1.1875 s: the haptic tap and the coins fly (when any were earned)
        CoinsLanded,  // every flown coin has landed (after the coin flight)
        EggPanel,     // 2.1875 s
        EggBars,      // 2.7875 s: the bars start to fill
        Rewards,      // the hatching screen and the wheel are opened in turn
        Buttons,      // the buttons scale in
    };

    // --- set in the scene ---
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Text> resultLevelText;
    engine::Handle<engine::RectTransform> rectTrophy;
    engine::Handle<engine::RectTransform> rectLeafLeft;
    engine::Handle<engine::Image> imageLeafLeft;
    engine::Handle<engine::RectTransform> rectLeafRight;
    engine::Handle<engine::Image> imageLeafRight;
    // The banner's group alpha, the banner and its white copy used as a flash.
    engine::Handle<engine::CanvasGroup> canvasBanner;
    engine::Handle<engine::RectTransform> rectBannerComplete;
    engine::Handle<engine::Image> imageRectBanner;
    engine::Handle<engine::RectTransform> rectBannerCompleteFade;
    engine::Handle<engine::Image> imageRectBannerFade;
    // Placements of the buttons, scaled in.
    engine::Handle<engine::RectTransform> rectButtonNext;
    engine::Handle<engine::RectTransform> rectButtonRetry;
    engine::Handle<engine::RectTransform> rectButtonMultiplier;
    engine::Handle<engine::RectTransform> rectButtonShop;
    engine::Handle<engine::Button> buttonNext;
    engine::Handle<engine::Button> buttonRetry;
    engine::Handle<engine::Button> buttonShop;
    engine::Handle<engine::Button> buttonMultiplier;
    // The coin badge ("+ 100"): also where the coins start their flight.
    engine::Handle<engine::Text> textCoinRewardsCount;
    engine::Handle<engine::RectTransform> rectCurrencyEffectMarker;
    engine::Handle<PanelCoins> panelCoins;
    // The egg progress panel, its two filled bars and their labels.
    engine::Handle<engine::RectTransform> rectTransformSurpriseEggProgress;
    engine::Handle<engine::Image> imageNormalSurpriseEggProgressBar;
    engine::Handle<engine::Text> textNormalSurpriseEggProgressAmount;
    engine::Handle<engine::Image> imageGoldenSurpriseEggProgressBar;
    engine::Handle<engine::Text> textGoldenSurpriseEggProgressAmount;
    // The egg hatching screen and the spin wheel (components that are IRewardPanels); none until those
    // screens exist, and then their steps go on at once.
    engine::Handle<engine::Component> hatchingEggController;
    engine::Handle<engine::Component> spinWheel;
    AudioManager::Clip resultSFX;
    engine::Handle<ResultConfetti> particleConfetti;

    // Raised by the Next button (the flow goes on to the next level) and the Shop button (the shop opens
    // over the screen).
    Event<> onNextClicked;
    Event<> onShopClicked;
    // Raised as each step of the timeline begins.
    Event<Step> onStep;

    // --- operations ---
    // Readies the screen for a level: banner clear, buttons and coin badge at scale 0, "Level N".
    void Initialize(int64_t currentLevel);
    // The coins of this win; also holds them back on the screen's coin panel until they fly.
    void SetCoinsEarned(int64_t value);
    int64_t CoinsEarned() const { return coinsEarned_; }
    void SetLevelAttempt(int value) { levelAttempt = value; }
    bool IsShowSpinWheel() const { return isShowSpinWheel_; }
    void SetShowSpinWheel(bool value) { isShowSpinWheel_ = value; }
    // The egg progress before a first win, and whether the win completed each bar.
    void SetEggProgress(int previousNormal, int previousGolden, bool gotNormal, bool gotGolden);
    // The bars and labels from the wallet's progress (a repeated win).
    void UpdateEggText();
    // Opens the screen and plays the timeline. The star count and the ink share are kept for the widgets
    // that show them; the timeline does not.
    void Show(int starReceived, float inkValue, bool isWatchedCompleteStars);
    void SetVisibility(bool isVisible);
    bool IsVisible() const;

    // Button handlers.
    void LevelRetry();
    void ButtonMultiplier_onClick();
    void ButtonShop_onClick();

    // The attempt number of the level, for the retry report.
    int levelAttempt = 1;
    // The star count and ink share the flow gave to Show.
    int StarReceived() const { return starReceived_; }
    float InkValue() const { return inkValue_; }
    bool IsAdShown() const { return isAdShown_; }
    // Whether the multiplier is currently offered (a video was ready at the last check).
    bool IsRewardedAdReady() const { return isRewardedAdReady_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Flies count coins from the coin badge to the coin panel with input blocked; then after 1 s
    // unblocks input and runs done.
    void CoinRewardRoutine(int64_t count, std::function<void()> done);
    // Readies the coin flight's pictures before the timeline needs them.
    void PrepareCoinFlight();
    void ShowReward(std::vector<SurpriseEgg> eggs);
    engine::Routine RewardRoutine(std::vector<SurpriseEgg> eggs);
    void ShowButtons(bool shown);
    void ScaleInButtons(engine::SequenceHandle* sequence, float at);
    // Adds one egg bar's animation at time at.
    void AddEggBar(engine::SequenceHandle& sequence, float at, engine::Image* bar, engine::Text* label,
                   int requirement, int previous, int stored, bool completed);
    void Tell(Step step);

    int64_t coinsEarned_ = 0;
    int64_t currentLevel_ = 0;
    bool isRewardedAdReady_ = false;
    bool isAdShown_ = false;
    bool isShowSpinWheel_ = false;
    int previousNormalEggProgress_ = 0;
    int previousGoldenEggProgress_ = 0;
    bool isGetNormalSurpriseEgg_ = false;
    bool isGetGoldenSurpriseEgg_ = false;
    int normalSurpriseEggProgressCount_ = 0;
    int goldenSurpriseEggProgressCount_ = 0;
    int starReceived_ = 0;
    float inkValue_ = 0.0f;
    bool coinFlightPrepared_ = false;
    engine::SequenceHandle sequence_;
};

}  // namespace brimful
