#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SurpriseEgg.h"
#include "game/services/AudioManager.h"
#include "game/ui/IRewardPanel.h"
#include "game/ui/Lamp.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelStar.h"
#include "game/ui/PrizeItem.h"
#include "game/ui/SpinWheelReward.h"
#include "game/util/Event.h"

namespace brimful {

// The prize wheel the result screen opens after every third level won for the first time. Each spin
// costs a rewarded video; the prize is drawn at random among eight slots of equal chance and granted (and
// saved) the moment the spin starts, then the wheel turns for 3 s and comes to rest with that slot under
// the pointer at the top, ticking as it goes and with its ring of lamps chasing; after it the lamps blink
// and the prize is shown: coins fly to the wheel's coin panel, an egg opens the egg hatching panel over
// the wheel. A second spin is offered for another video, and after that only Accept.
class SpinWheelController : public engine::Component, public IRewardPanel {
public:
    BRIMFUL_COMPONENT(SpinWheelController)

    // The ring: lamp 0 is the hidden template, lamps 1 to 17 stand every 20 degrees but straight up.
    static constexpr int LampCount = 18;
    static constexpr float LampStepDegrees = 20.0f;
    // The chase's step while the wheel waits and while it turns, in seconds.
    static constexpr float ChaseStepIdle = 0.2f;
    static constexpr float ChaseStepSpinning = 0.1f;
    // The fade of the whole wheel in and out, and the buttons' scale out and in, in seconds.
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float ButtonScaleSeconds = 0.25f;
    // The turn: this long, at least four whole turns, ending this far into the chosen slot (a share of the
    // slot from its edge, at least).
    static constexpr float SpinSeconds = 3.0f;
    static constexpr float FullTurnsDegrees = 1440.0f;
    static constexpr float SlotMarginShare = 0.1f;
    // One tick of the sound per this many degrees turned, at a random volume scale in the range.
    static constexpr float TickDegrees = 50.0f;
    static constexpr float TickVolumeMin = 0.5f;
    static constexpr float TickVolumeMax = 1.0f;
    // The lamps' blink after a spin: on and off in this many seconds each.
    static constexpr float BlinkHalfSeconds = 0.25f;
    // The rewarded videos of the first and of the second spin.
    static constexpr const char* ClaimPlacementID = "rv_claim_spin_wheel";
    static constexpr const char* DoublePlacementID = "rv_double_spin_wheel";
    // The tick of the sounds folder, loaded on the first Show when the scene gave none.
    static constexpr const char* TickSound = "wheel_tick";
    // The message when no video is ready.
    static constexpr const char* NoVideoTitle = "Whoops!";
    static constexpr const char* NoVideoMessage =
        "We are having trouble connecting to the network.\nPlease check your connection or try again later.";
    // The buttons' labels before and after the first spin.
    static constexpr const char* SpinLabel = "Spin";
    static constexpr const char* CloseLabel = "Close";
    static constexpr const char* SpinAgainLabel = "Spin Again";
    static constexpr const char* AcceptLabel = "Accept";

    // --- set in the scene ---
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    // The wheel that turns, with the slots' labels on it.
    engine::Handle<engine::RectTransform> rectWheel;
    engine::Handle<engine::RectTransform> lampsContainer;
    engine::Handle<engine::RectTransform> prizesContainer;
    // The lamp and slot templates, placed at the radius their copies stand at, and how to make a copy.
    engine::Handle<Lamp> lamp;
    engine::Handle<PrizeItem> prizeItem;
    engine::Prefab lampPrefab;
    engine::Prefab prizeItemPrefab;
    // The video badge of the spin button.
    engine::Handle<engine::Image> imageButtonRV;
    engine::Handle<engine::Button> buttonSpin;
    engine::Handle<engine::Button> buttonClose;
    engine::Handle<engine::Text> textButtonSpin;
    engine::Handle<engine::Text> textButtonClose;
    engine::Handle<PanelCoins> panelCoins;
    engine::Handle<PanelStar> panelStar;
    // The pictures of a normal and of a golden egg on the slots.
    std::shared_ptr<engine::Sprite> spriteEggBlue;
    std::shared_ptr<engine::Sprite> spriteEggYellow;
    AudioManager::Clip sfxSpinWheel;

    // The egg hatching panel, set by the scene that has one: initializeEggPanel readies it with the egg
    // the wheel granted, as already claimed with a second egg offered for a video; showEggPanel opens it
    // over the wheel. With none set the egg is still granted and the wheel goes on.
    std::function<void(const SurpriseEgg&)> initializeEggPanel;
    std::function<void()> showEggPanel;

    // Raised when a spin's prize is granted (with its slot) and when the wheel has come to rest.
    Event<int> onSpinStarted;
    Event<int> onSpinEnded;

    // Counts the wheel's turn for the tick sound: each update the wheel's angle (0 to 360) is read, the
    // change from the last reading added up, and a tick is due once the sum reaches TickDegrees (the sum
    // then starts again). A step across 0/360 reads as nearly a whole turn, so it always ticks.
    struct TickCounter {
        float previous = 0.0f;
        float accumulated = 0.0f;
        // Starts counting from this angle.
        void Reset(float angle);
        // Takes the angle of this update; true when a tick is due.
        bool Advance(float angle);
    };

    // --- operations ---
    // Opens the wheel: the prize table, lamps and slots built anew, the lamps chasing, the wheel fading in
    // with input blocked; onComplete (may be empty) once it is in.
    void Show(std::function<void()> onComplete);
    // Fades the wheel out with input blocked and disables its canvas; then onComplete (may be empty).
    void Hide(std::function<void()> onComplete);
    // The spin button: with a rewarded video ready, plays it and spins when it pays; without one, the
    // "Whoops!" message. Ignored while the wheel turns, once both spins are used, and while closed.
    void ButtonSpin_OnClicked();
    // The close (later Accept) button: Hide. Ignored while the wheel turns.
    void ButtonClose_OnClicked();
    // Restarts the lamp chase with this step in seconds of game time.
    void StartLampAnimation(float waitTime);

    // IRewardPanel: the wheel opens with no egg (an egg given is ignored), and is open while its canvas is
    // enabled.
    void Open(const std::optional<SurpriseEgg>& egg) override;
    bool IsOpen() const override;

    // --- state ---
    // The prize table of the last Show (slot index = position).
    const std::vector<SpinWheelReward>& Rewards() const { return spinWheelRewards_; }
    // The lamps of the last Show, template first.
    const std::vector<engine::Handle<Lamp>>& Lamps() const { return lamps_; }
    // The slots' labels of the last Show, slot 0 first.
    const std::vector<engine::Handle<PrizeItem>>& PrizeItems() const { return prizeItems_; }
    // The egg an egg prize drew and granted.
    const SurpriseEgg& ObtainedEgg() const { return obtainedEgg_; }
    // From the video's reward to the wheel at rest.
    bool IsSpinning() const { return isSpinning_; }
    // The first spin is done: the next one is the second.
    bool IsDoubleSpin() const { return isDoubleSpin_; }
    // The slot the last spin chose, or none before a spin.
    std::optional<int> LastSlot() const { return lastSlot_; }
    // The lamp the chase lit last, and the chase's position.
    Lamp* LastLamp() const { return lastLamp_.Get(); }
    int LampIndex() const { return index_; }
    // Ticks of the sound played since the wheel was shown.
    int TicksPlayed() const { return ticksPlayed_; }
    // Whether the lamps blink (after a spin).
    bool IsBlinking() const;
    // The wheel's angle about the view axis, 0 to 360 degrees.
    float WheelAngle() const;

    // --- the rules, on their own ---
    // The eight slots: 20, 50, 100, 500, 20 coins, a normal egg, 20 coins and a golden egg, each of
    // chance 10.
    static std::vector<SpinWheelReward> PrizeTable();
    // The slot drawn by r in [0, 1]: the first at which r is at most the running share of the chances.
    // None when the shares fall short of r, or the table has no chance at all.
    static std::optional<int> ChooseSlot(const std::vector<SpinWheelReward>& rewards, float r);
    // The angle the wheel stops at for slot of slotCount, u in [0.1, 0.9] being where in the slot the
    // pointer ends (0 one edge, 1 the other): −(FullTurnsDegrees + (360 / slotCount) × (slot − 0.5 + u)).
    static float StopAngle(int slot, int slotCount, float u);

    void Awake() override;
    // Binds the two buttons to their handlers.
    void Start() override;
    void OnDestroy() override;

private:
    void BuildDressing();
    void ClearDressing();
    engine::Routine LampAnimationCoroutine(float waitTime);
    void StopLampAnimation();
    void BlinkAllLamps();
    void OnSpinVideoWatched();
    // Draws and grants a prize and turns the wheel to it; done when it rests (also when nothing could be
    // drawn).
    void Spin(std::function<void()> onComplete);
    void ProcessPrize(const Reward& prize);
    void ShowPrize(const Reward& prize);
    void CoinRewardRoutine(int64_t amount);
    void ScaleButtons(float to, bool in, std::function<void()> done);

    std::vector<engine::Handle<Lamp>> lamps_;
    std::vector<engine::Handle<PrizeItem>> prizeItems_;
    engine::RoutineHandle lampsAnimationCoroutine_;
    std::vector<SpinWheelReward> spinWheelRewards_;
    SurpriseEgg obtainedEgg_;
    engine::SequenceHandle sequenceBlinkingLights_;
    engine::TweenHandle fade_;
    engine::TweenHandle spinTween_;
    bool isRVReady_ = false;
    bool isDoubleSpin_ = false;
    bool isSpinning_ = false;
    bool isHiding_ = false;
    // Both spins are used: only Accept is left.
    bool spinsUsed_ = false;
    int64_t coinsTobeAdded_ = 0;
    engine::Handle<Lamp> lastLamp_;
    int index_ = 1;
    std::optional<int> lastSlot_;
    TickCounter ticks_;
    int ticksPlayed_ = 0;
};

}  // namespace brimful
