#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SurpriseEgg.h"
#include "game/services/AudioManager.h"
#include "game/ui/HatchingEggRewardUI.h"
#include "game/ui/IRewardPanel.h"
#include "game/ui/SurpriseEggAsset.h"

namespace brimful {

class PanelCoins;
class ResultConfetti;

// The full-screen panel on which one surprise egg jumps in, shakes, cracks open and shows its rewards as
// a grid of tiles, after which the player claims them. It serves an egg earned on the result screen
// (claimed here, with or without a video, then a second egg offered for another video), an egg won on
// the spin wheel (granted already; a second egg is offered) and that second egg (granted already; only
// shown). Its owner waits until its canvas is disabled again.
class HatchingEggController : public engine::Component, public IRewardPanel {
public:
    BRIMFUL_COMPONENT(HatchingEggController)

    // The situation the panel serves (the misspelt first name is the one the rest of the game uses).
    enum class Type : int { NomalClaim = 0, DoubleClaim = 1, Claimed = 2 };

    // Drawn above the result screen (5) and the spin wheel, below the fader and the coin effect.
    static constexpr int SortingOrder = 8;
    // The rewarded videos of a claim, and of the second egg, by egg kind.
    static constexpr const char* ClaimPlacementNormal = "rv_claim_egg_surprise";
    static constexpr const char* ClaimPlacementGolden = "rv_claim_egg_golden";
    static constexpr const char* DoubleClaimPlacementNormal = "rv_double_claim_egg_surprise";
    static constexpr const char* DoubleClaimPlacementGolden = "rv_double_claim_egg_golden";
    // The message box shown when no video is ready.
    static constexpr const char* NoVideoTitle = "Whoops!";
    static constexpr const char* NoVideoMessage =
        "We are having trouble connecting to the network.\nPlease check your connection or try again later.";
    // Where the shell halves rest before they fly apart, in their parent's units.
    static constexpr float HalfTopRestY = 391.5f;
    static constexpr float HalfBottomRestY = -241.5f;
    // When the timelines end (seconds from their start).
    static constexpr float EntranceDuration = 0.625f;
    static constexpr float HatchingDuration = 1.9375f;
    // The longest a closing panel waits for the coins of a claim to land.
    static constexpr float CloseAfterCoinsAtMost = 3.0f;
    // The sounds of the sounds folder, loaded when the scene gave none.
    static constexpr const char* TapSound = "egg_tap";
    static constexpr const char* CrackSound = "egg_crack";

    // --- set in the scene ---
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RectTransform> rectCanvas;
    engine::Handle<engine::Image> imageBackgroundOverlay;
    engine::Handle<engine::Image> imageEggFull;
    engine::Handle<engine::Image> ImageEggHalfTop;
    engine::Handle<engine::Image> imageEggHalfBottom;
    engine::Handle<engine::RectTransform> rectRewardsContainer;
    // The templates of a row of tiles and of one tile (a HatchingEggRewardUI at its root).
    engine::Prefab rectRewardsRowTemplate;
    engine::Prefab hatchingEggRewardTemplate;
    // The claim view: claim by video (positive) and no thanks (negative).
    engine::Handle<engine::RectTransform> rectClaim;
    engine::Handle<engine::RectTransform> rectButtonClaimPositive;
    engine::Handle<engine::RectTransform> rectButtonClaimNegative;
    engine::Handle<engine::Button> buttonClaimPositive;
    engine::Handle<engine::Button> buttonClaimNegative;
    // The double-claim view: another egg by video (positive) and no thanks (negative).
    engine::Handle<engine::RectTransform> rectDoubleClaim;
    engine::Handle<engine::RectTransform> rectButtonDoubleClaimPositive;
    engine::Handle<engine::RectTransform> rectButtonDoubleClaimNegative;
    engine::Handle<engine::Button> buttonDoubleClaimPositive;
    engine::Handle<engine::Button> buttonDoubleClaimNegative;
    // The label of the double-claim view's negative button: "no thanks" while a second egg is offered,
    // "continue" once it is shown.
    engine::Handle<engine::Text> textDoubleClaimNegative;
    engine::Handle<ResultConfetti> rectParticleConfetti;
    engine::Handle<engine::RectTransform> rectParticleRay;
    // The panel's own coin counter, where the coins of a claim fly to.
    engine::Handle<PanelCoins> panelCoins;
    // The pictures per egg kind (normal, golden).
    std::array<SurpriseEggAsset, 2> surpriseEggAssets;
    AudioManager::Clip sfxEggTap;
    AudioManager::Clip sfxEggCrack;

    // Tiles per row; 4 unless the scene sets another value.
    int rewardsAmountInEachRow = 4;

    // Builds the panel in code into the scene being built (its canvas off) and returns its controller.
    static HatchingEggController* Create();

    // --- operations ---
    // Readies the panel for an egg: one tile per reward in rows, the egg kind's pictures.
    void Initialize(const SurpriseEgg& egg, Type type);
    void Initialize(const SurpriseEgg& egg) { Initialize(egg, Type::NomalClaim); }
    // Opens the panel and plays the entrance, then the hatching timeline; onComplete runs when the
    // entrance ends, as the hatching starts.
    void ShowPanel();
    void ShowPanel(std::function<void()> onComplete);
    // Closes the panel (its canvas off), then runs onComplete when given.
    void HidePanel();
    void HidePanel(std::function<void()> onComplete);
    void TogglePanel(bool isVisible);

    // Claim by video: without a ready video the "Whoops!" box and nothing more; else the hatching jumps
    // to its end and the video plays; once watched the claim view gives way to the double-claim view and
    // the egg is granted.
    void ClaimRewards();
    // Another egg by video: without a ready video the "Whoops!" box; else the hatching jumps to its end
    // and once the video is watched a freshly drawn egg of the same kind is granted and shown.
    void ClaimDoubleRewards();
    // Grants the egg at once (false) or after its claim video (true).
    void ClaimRewards(bool isWatchingRewardedVideo);
    // Grants the egg after its claim video; onCompleteWatchingRewardedVideo runs first.
    void ClaimRewards(std::function<void()> onCompleteWatchingRewardedVideo);
    // Grants the egg: at once with an empty placement, else once the video of the placement is watched
    // (after onCompleteWatchingRewardedVideo). The coins it pays fly to the panel's coin counter.
    void ClaimEggRewards(const std::string& rewardedVideoPlacementId,
                         std::function<void()> onCompleteWatchingRewardedVideo);
    // Once the video of the placement is watched: onCompleteWatchingRewardedVideo, then a new egg of the
    // same kind is drawn, granted and shown as already claimed.
    void DoubleClaimEggRewards(const std::string& rewardedVideoPlacementId,
                               std::function<void()> onCompleteWatchingRewardedVideo);

    // What the four buttons run: claim by video; no thanks (the egg granted without a video, then the
    // panel closes once its coins have landed); another egg by video; no thanks or continue (the panel
    // closes once any coins in flight have landed).
    void ButtonClaimPositive_onClick() { ClaimRewards(); }
    void ButtonClaimNegative_onClick();
    void ButtonDoubleClaimPositive_onClick() { ClaimDoubleRewards(); }
    void ButtonDoubleClaimNegative_onClick();

    // IRewardPanel: opens the panel on an egg earned on the result screen.
    void Open(const std::optional<SurpriseEgg>& egg) override;
    bool IsOpen() const override;

    // --- state, for the screen's readers ---
    const SurpriseEgg& Egg() const { return surpriseEgg_; }
    Type GetType() const { return type_; }
    const std::vector<engine::Handle<HatchingEggRewardUI>>& Tiles() const { return hatchingEggRewards_; }
    const std::vector<engine::Handle<engine::RectTransform>>& Rows() const { return rectRewardsRows_; }
    bool IsHatching() const;
    // Coin flights started by claims that have not yet landed.
    int CoinFlightsInFlight() const { return coinFlights_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ResetForShow();
    void StartHatching();
    void AddButtonsByType(engine::SequenceHandle& sequence, float at);
    // Plays the entrance and the hatching to their ends, with every callback on the way.
    void JumpToEnd();
    void ShowNoVideoMessage() const;
    std::string ClaimPlacement() const;
    std::string DoubleClaimPlacement() const;
    // Grants egg and flies the coins it paid to the coin counter.
    void Grant(const SurpriseEgg& egg);
    // Closes the panel now, or once the coins in flight have landed.
    void CloseAfterCoins();

    engine::SequenceHandle sequenceShow_;
    engine::SequenceHandle sequenceHatchingEgg_;
    // Where the whole egg rests, read on the first entrance.
    std::optional<engine::Vector2> eggHome_;
    bool shownBefore_ = false;
    bool hatchedBefore_ = false;
    SurpriseEgg surpriseEgg_;
    Type type_ = Type::NomalClaim;
    std::vector<engine::Handle<HatchingEggRewardUI>> hatchingEggRewards_;
    std::vector<engine::Handle<engine::RectTransform>> rectRewardsRows_;
    int coinFlights_ = 0;
    bool closeWhenLanded_ = false;
};

}  // namespace brimful
