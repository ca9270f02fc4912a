/*
 * Runs a prize wheel whose turns are paid for with rewarded videos, at most two per opening. Show
 * resets the spin state, rebuilds the lamps and slots from the prize table and fades the canvas
 * in; a watched video then leads through OnSpinVideoWatched to Spin. Spin draws the slot, grants
 * and saves the prize first, and only then turns the wheel to the slot already chosen, so the
 * animation never decides the outcome. The coin panel's valueToBeAdded carries the granted amount
 * from ProcessPrize until ShowPrize takes it off again at rest. Delayed callbacks hold an engine
 * handle to the controller and check it before touching its state.
 */
#include "game/ui/SpinWheelController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/PlatformServices.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"
#include "game/economy/SurpriseEggs.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameController.h"
#include "game/level/GameHost.h"
#include "game/services/VogController.h"
#include "game/ui/CurrencyEffectController.h"
#include "game/ui/Lamp.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelStar.h"
#include "game/ui/PrizeItem.h"

namespace brimful {

using engine::Color;
using engine::Ease;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {

// Does nothing when there is no VogController. Show, Hide, Spin and CoinRewardRoutine each call
// this and leave the matching EnableInput to a completion callback, so a new early exit between
// the two must enable input itself.
void DisableInput() {
    if (VogController* vog = VogController::Existing()) vog->DisableInput();
}

void EnableInput() {
    if (VogController* vog = VogController::Existing()) vog->EnableInput();
}

// Accepts null, so callers can pass the result of Handle::Get() unchecked.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// The part of a reward's data before its first '-'.
std::string_view Head(std::string_view data) {
    // Without a '-', find gives npos and substr returns the whole text: "coins" stays "coins",
    // while "a-b" gives "a". The result is a view into data and must not outlive it.
    return data.substr(0, data.find('-'));
}

// The accessors capture a handle instead of the raw pointer, so a step that runs after the group
// is destroyed reads 0 and writes nothing.
engine::TweenHandle FadeGroup(engine::CanvasGroup* group, float from, float to, float duration) {
    engine::Handle<engine::CanvasGroup> h(group);
    return Tweens::To<float>([h] { return h ? h->Alpha() : 0.0f; },
                             [h](float a) {
                                 if (engine::CanvasGroup* g = h.Get()) g->SetAlpha(a);
                             },
                             to, duration)
        .FromValue(from)
        .SetTarget(group);
}

// A tween of an image's alpha from one value to another, with no target of its own: the lamps' fades
// stop tweens by their image, and must not stop the blink that these make up.
engine::TweenHandle BlinkAlpha(engine::Image* image, float from, float to) {
    engine::Handle<engine::Image> h(image);
    // A destroyed image reads as a clear colour and the setter skips it, so one lost lamp does not
    // disturb the rest of the blink.
    engine::TweenHandle t = Tweens::Fade([h] { return h ? h->GetColor() : Color::Clear(); },
                                         [h](Color c) {
                                             if (engine::Image* i = h.Get()) i->SetColor(c);
                                         },
                                         to, SpinWheelController::BlinkHalfSeconds);
    t.FromValue(from).SetLink(image);
    return t;
}

}  // namespace

// --- the rules ---

std::vector<SpinWheelReward> SpinWheelController::PrizeTable() {
    // Only the ratio between chances matters, since ChooseSlot divides by their sum. Eight equal
    // entries of 10 give each slot 10 / 80 = 0.125, so the three 20-coin slots together come up
    // 37.5% of the time.
    constexpr float kChance = 10.0f;
    auto coins = [](int32_t amount) {
        return SpinWheelReward(Reward(Reward::Type::Currency, "coins", amount), kChance);
    };
    // An egg travels as text in the reward's data; BuildDressing and ProcessPrize both read it
    // back with SurpriseEgg::FromData.
    auto egg = [](SurpriseEgg::Type type) {
        return SpinWheelReward(Reward(Reward::Type::Egg, SurpriseEgg(type, {}).ToData(), 1), kChance);
    };
    // The position in this list is the slot number used everywhere else: by the draw, the
    // placement around the wheel, the stop angle and the spin events. Reordering entries therefore
    // moves the prizes on the wheel too.
    return {coins(20),  coins(50),
            coins(100), coins(500),
            coins(20),  egg(SurpriseEgg::Type::Normal),
            coins(20),  egg(SurpriseEgg::Type::Golden)};
}

// Walks the cumulative shares until they reach r, which is expected in 0 to 1. With eight equal
// slots and r = 0.3 the running sum goes 0.125, 0.25, 0.375, so slot 2 is chosen. Empty when the
// chances add up to nothing or when the sum ends below r.
std::optional<int> SpinWheelController::ChooseSlot(const std::vector<SpinWheelReward>& rewards, float r) {
    float sum = 0.0f;
    for (const SpinWheelReward& reward : rewards)
        sum += reward.Chance();
    // Written as a negated comparison so that a NaN sum is refused along with zero and negative
    // ones.
    if (!(sum > 0.0f)) return std::nullopt;
    float running = 0.0f;
    for (size_t i = 0; i < rewards.size(); ++i) {
        running += rewards[i].Chance() / sum;
        if (r <= running) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Slots are laid out counter-clockwise from the top, so a negative, clockwise turn brings one up.
// With eight slots of 45 degrees, slot 2 and u = 0.5 give 90 degrees beyond the full turns,
// exactly its centre; u from 0 to 1 sweeps the slot from 67.5 to 112.5. FullTurnsDegrees has to be
// a multiple of 360, or another slot ends at the top.
float SpinWheelController::StopAngle(int slot, int slotCount, float u) {
    const float slotDegrees = 360.0f / static_cast<float>(std::max(1, slotCount));
    return -(FullTurnsDegrees + slotDegrees * (static_cast<float>(slot) - 0.5f + u));
}

void SpinWheelController::TickCounter::Reset(float angle) {
    previous = angle;
    accumulated = 0.0f;
}

// Adds up the movement between calls and reports a tick once TickDegrees is reached. The count
// restarts from zero and drops any excess, so one call gives at most one tick however far the
// wheel moved in that frame.
bool SpinWheelController::TickCounter::Advance(float angle) {
    accumulated += std::fabs(angle - previous);
    previous = angle;
    if (accumulated < TickDegrees) return false;
    accumulated = 0.0f;
    return true;
}

// --- life ---

void SpinWheelController::Awake() {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    SetShown(panelCoins.Get(), false);
}

// The listeners capture a handle, not this, so a press that arrives after the controller is
// destroyed is ignored.
void SpinWheelController::Start() {
    engine::Handle<SpinWheelController> self(this);
    if (engine::Button* spin = buttonSpin.Get())
        spin->onClick().AddListener([self] {
            if (SpinWheelController* s = self.Get()) s->ButtonSpin_OnClicked();
        });
    if (engine::Button* close = buttonClose.Get())
        close->onClick().AddListener([self] {
            if (SpinWheelController* s = self.Get()) s->ButtonClose_OnClicked();
        });
}

// The blink loops endlessly and is not removed on completion, so it has to be killed explicitly
// here.
void SpinWheelController::OnDestroy() {
    sequenceBlinkingLights_.Kill();
    spinTween_.Kill();
    fade_.Kill();
}

// Stays true during the closing fade, because Hide turns the canvas off only at its end. That is
// why the button handlers test isHiding_ as well.
bool SpinWheelController::IsOpen() const {
    const engine::Canvas* c = canvas.Get();
    return c && c->Enabled();
}

void SpinWheelController::Open(const std::optional<SurpriseEgg>& egg) {
    (void)egg;
    Show(nullptr);
}

// Brings negative angles into the positive range: -90 becomes 270. A missing wheel reads as 0.
float SpinWheelController::WheelAngle() const {
    const engine::RectTransform* wheel = rectWheel.Get();
    if (!wheel) return 0.0f;
    const float a = wheel->transform()->LocalRotation().ZDegrees();
    return a < 0.0f ? a + 360.0f : a;
}

bool SpinWheelController::IsBlinking() const {
    return sequenceBlinkingLights_.IsPlaying();
}

// --- show and hide ---

void SpinWheelController::Show(std::function<void()> onComplete) {
    if (!sfxSpinWheel) sfxSpinWheel = AudioManager::LoadSound(TickSound);
    // A wheel opened again starts as new: both spins offered, the buttons at rest.
    spinTween_.Kill();
    isSpinning_ = false;
    isHiding_ = false;
    isDoubleSpin_ = false;
    spinsUsed_ = false;
    lastSlot_.reset();
    coinsTobeAdded_ = 0;
    ticksPlayed_ = 0;
    // A finished spin leaves the labels changed, a second one leaves the spin button hidden, and
    // an interrupted one can leave both buttons scaled down, so visibility, scale and labels are
    // all restored.
    for (engine::Button* b : {buttonSpin.Get(), buttonClose.Get()})
        if (b) {
            SetShown(b, true);
            b->transform()->SetLocalScale({1, 1, 1});
        }
    if (engine::Text* t = textButtonSpin.Get()) t->SetText(SpinLabel);
    if (engine::Text* t = textButtonClose.Get()) t->SetText(CloseLabel);

    SetShown(imageButtonRV.Get(), true);
    if (PanelStar* stars = panelStar.Get()) stars->UpdateStar();
    if (PanelCoins* coins = panelCoins.Get()) {
        SetShown(coins, true);
        if (engine::Text* label = coins->valueText.Get()) label->SetTextFormat("{0:n0}", UserData::Coins());
    }

    // The order matters: BuildDressing makes one slot for each entry of the table, and the lamp
    // animation walks the lamps that BuildDressing has just made.
    spinWheelRewards_ = PrizeTable();
    BuildDressing();
    StartLampAnimation(ChaseStepIdle);

    DisableInput();
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
    fade_.Kill();
    // Shared by both ways out below: it runs when the fade ends, or at once when there is no
    // canvas group, so input is given back in either case.
    auto done = [onComplete = std::move(onComplete)] {
        EnableInput();
        if (onComplete) onComplete();
    };
    if (engine::CanvasGroup* group = canvasGroup.Get())
        fade_ = FadeGroup(group, 0.0f, 1.0f, FadeSeconds).SetEase(Ease::OutQuad).OnComplete(done);
    else
        done();
}

void SpinWheelController::Hide(std::function<void()> onComplete) {
    DisableInput();
    // Set before the fade so that button presses and late video rewards are refused while the
    // wheel is still visible.
    isHiding_ = true;
    fade_.Kill();
    engine::Handle<SpinWheelController> self(this);
    // The state is cleaned up only if the controller still exists, but input is enabled and
    // onComplete called regardless, so the caller is not left waiting.
    auto done = [self, onComplete = std::move(onComplete)] {
        if (SpinWheelController* s = self.Get()) {
            if (engine::Canvas* c = s->canvas.Get()) c->SetEnabled(false);
            // Nothing of a closed wheel keeps running or counting.
            s->StopLampAnimation();
            // Paused, not killed: the sequence stays until ClearDressing drops it together with
            // its lamps on the next Show.
            s->sequenceBlinkingLights_.Pause();
            SetShown(s->panelCoins.Get(), false);
            s->isHiding_ = false;
        }
        EnableInput();
        if (onComplete) onComplete();
    };
    if (engine::CanvasGroup* group = canvasGroup.Get())
        fade_ = FadeGroup(group, 1.0f, 0.0f, FadeSeconds).SetEase(Ease::OutQuad).OnComplete(done);
    else
        done();
}

// --- the dressing: lamps and slots ---

void SpinWheelController::ClearDressing() {
    // The blink holds the old lamps' pictures: it is built again for the new ones.
    sequenceBlinkingLights_.Kill();
    // An empty handle makes BlinkAllLamps build a new sequence; otherwise it would restart the one
    // bound to the destroyed lamps.
    sequenceBlinkingLights_ = {};
    StopLampAnimation();
    // Starts at 1 because entry 0 is the scene's own template lamp, which the next BuildDressing
    // needs again.
    for (size_t i = 1; i < lamps_.size(); ++i)
        if (Lamp* l = lamps_[i].Get()) engine::Destroy(l->gameObject());
    for (const engine::Handle<PrizeItem>& item : prizeItems_)
        if (PrizeItem* p = item.Get()) engine::Destroy(p->gameObject());
    lamps_.clear();
    prizeItems_.clear();
    lastLamp_ = {};
}

// Runs on every Show and first removes the previous set, so lamps and slots do not pile up. Lamps
// or slots are skipped as a group when their template, container or prefab is missing.
void SpinWheelController::BuildDressing() {
    ClearDressing();

    // The lamps: the template's height above the middle is the ring's radius.
    Lamp* lampTemplate = lamp.Get();
    engine::RectTransform* lampsParent = lampsContainer.Get();
    if (lampTemplate && lampsParent && lampPrefab) {
        SetShown(lampTemplate, true);
        engine::RectTransform* rt = lampTemplate->rectTransform.Get();
        const float radius = rt ? rt->AnchoredPosition().y : 0.0f;
        // The template takes index 0, so each index equals the lamp's step around the ring. It is
        // hidden again after the loop, which is why the running light goes through 1 to LampCount
        // - 1 only.
        lamps_.push_back(lampTemplate);
        for (int j = 1; j < LampCount; ++j) {
            engine::GameObject* copy = engine::Instantiate(lampPrefab, lampsParent->transform());
            copy->SetName("Lamp " + std::to_string(j));
            Lamp* l = copy->GetComponent<Lamp>();
            // Measured clockwise from the top, with sine for x and cosine for y: an angle of 0
            // gives (0, radius) and 90 degrees gives (radius, 0), the right-hand side.
            const float a = LampStepDegrees * static_cast<float>(j) * engine::Mathf::Deg2Rad;
            if (engine::RectTransform* place = engine::RectTransform::Of(copy))
                place->SetAnchoredPosition({radius * std::sin(a), radius * std::cos(a)});
            if (l) l->SetLampState(false);
            // Added even when the copy has no Lamp component, to keep indices in step with
            // positions; the loops over lamps_ therefore check each handle.
            lamps_.push_back(l);
        }
        SetShown(lampTemplate, false);
    }

    // The slots: slot 0 at the top, the others following counter-clockwise, each turned to face out.
    PrizeItem* slotTemplate = prizeItem.Get();
    engine::RectTransform* prizesParent = prizesContainer.Get();
    if (slotTemplate && prizesParent && prizeItemPrefab) {
        SetShown(slotTemplate, true);
        engine::RectTransform* rt = slotTemplate->rectTransform.Get();
        const float radius = rt ? rt->AnchoredPosition().y : 0.0f;
        // The lower bound of 1 avoids dividing by zero for an empty table. Eight rewards give 45
        // degrees each, the same width StopAngle computes.
        const float slotDegrees = 360.0f / static_cast<float>(std::max<size_t>(1, spinWheelRewards_.size()));
        for (size_t i = 0; i < spinWheelRewards_.size(); ++i) {
            engine::GameObject* copy = engine::Instantiate(prizeItemPrefab, prizesParent->transform());
            copy->SetName("Prize " + std::to_string(i));
            PrizeItem* item = copy->GetComponent<PrizeItem>();
            const Reward& reward = spinWheelRewards_[i].GetReward();
            if (item && reward.type == Reward::Type::Egg) {
                std::optional<SurpriseEgg> egg = SurpriseEgg::FromData(reward.data);
                // Data that cannot be read as an egg falls back to the blue picture, matching
                // ProcessPrize, which then treats it as a normal egg.
                const bool golden = egg && egg->type == SurpriseEgg::Type::Golden;
                item->SetEgg(golden ? spriteEggYellow : spriteEggBlue);
            } else if (item && reward.type == Reward::Type::Currency) {
                item->SetCurrency(reward.amount);
            }
            const float degrees = slotDegrees * static_cast<float>(i);
            // The minus sign makes the slots run counter-clockwise, which StopAngle relies on.
            // Slot 2 of eight gets -90 degrees and lands at (-radius, 0), on the left, while its
            // own rotation of +90 turns its top outward.
            const float a = -degrees * engine::Mathf::Deg2Rad;
            if (engine::RectTransform* place = engine::RectTransform::Of(copy)) {
                place->SetAnchoredPosition({radius * std::sin(a), radius * std::cos(a)});
                place->transform()->SetLocalRotation(engine::Quaternion::FromZ(degrees));
            }
            prizeItems_.push_back(item);
        }
        SetShown(slotTemplate, false);
    }
}

// --- the lamps ---

void SpinWheelController::StopLampAnimation() {
    if (lampsAnimationCoroutine_) StopCoroutine(lampsAnimationCoroutine_);
    lampsAnimationCoroutine_ = {};
}

// Stops the running chase first, so that two coroutines never drive the lamps at once, and then
// puts every lamp into the same unlit state. waitTime is the pause between steps; a shorter one
// makes the light run faster.
void SpinWheelController::StartLampAnimation(float waitTime) {
    StopLampAnimation();
    for (const engine::Handle<Lamp>& h : lamps_)
        if (Lamp* l = h.Get()) {
            l->ResetTransparancy();
            l->SetLampState(false);
        }
    lampsAnimationCoroutine_ = StartCoroutine(LampAnimationCoroutine(waitTime));
}

// Never ends by itself; StopLampAnimation has to stop it. The position is kept in index_ and
// lastLamp_ rather than in locals, so a restart at another speed carries on from the same lamp.
engine::Routine SpinWheelController::LampAnimationCoroutine(float waitTime) {
    for (;;) {
        if (Lamp* last = lastLamp_.Get()) last->SetLampState(false, true);
        // Guards against an empty or shorter ring, as when no lamps could be built; the loop then
        // just keeps waiting.
        if (index_ >= 0 && static_cast<size_t>(index_) < lamps_.size()) {
            if (Lamp* l = lamps_[static_cast<size_t>(index_)].Get()) {
                l->SetLampState(true, true);
                lastLamp_ = l;
            }
        }
        co_await engine::Wait::Seconds(waitTime);
        ++index_;
        // Wraps to 1, not 0, to pass over the hidden template lamp.
        if (index_ >= LampCount) index_ = 1;
    }
}

void SpinWheelController::BlinkAllLamps() {
    // Every lamp shows both pictures, the lit one's fade stopped, and the lit one pulses over the unlit.
    for (const engine::Handle<Lamp>& h : lamps_) {
        Lamp* l = h.Get();
        if (!l) continue;
        if (engine::Image* on = l->imageOn.Get()) {
            // Stops tweens registered under this image. The blink's own tweens carry no target and
            // so survive this call.
            Tweens::Kill(on);
            on->SetEnabled(true);
        }
        if (engine::Image* off = l->imageOff.Get()) off->SetEnabled(true);
    }
    // The sequence is built once for each set of lamps and replayed after later spins.
    if (sequenceBlinkingLights_) {
        sequenceBlinkingLights_.Restart();
        return;
    }
    sequenceBlinkingLights_ = Tweens::Sequence();
    // Auto-kill is off so that the sequence can be restarted, and the loop count of -1 repeats it
    // until it is paused or killed.
    sequenceBlinkingLights_.SetAutoKill(false).SetLoops(-1).SetTarget(this);
    for (const engine::Handle<Lamp>& h : lamps_) {
        Lamp* l = h.Get();
        engine::Image* on = l ? l->imageOn.Get() : nullptr;
        if (!on) continue;
        // Every lamp is inserted at the same two times, so all pulse together: up during the first
        // BlinkHalfSeconds, down during the second.
        sequenceBlinkingLights_.Insert(0.0f, BlinkAlpha(on, 0.0f, 1.0f));
        sequenceBlinkingLights_.Insert(BlinkHalfSeconds, BlinkAlpha(on, 1.0f, 0.0f));
    }
}

// --- the spin ---

void SpinWheelController::ButtonSpin_OnClicked() {
    // Asked again in OnSpinVideoWatched, because isSpinning_ is set only when the reward arrives
    // and the state may change while the video plays.
    if (!IsOpen() || isHiding_ || isSpinning_ || spinsUsed_) return;
    isRVReady_ = AdMediationKit::Instance()->IsRewardedReady();
    SetShown(imageButtonRV.Get(), true);
    if (!isRVReady_) {
        engine::PlatformServices::ShowMessageBox(NoVideoTitle, NoVideoMessage, {"Ok"});
        return;
    }
    GameHost* host = GameHost::Current();
    if (!host) {
        engine::Log::Error("Spin wheel: no host to show the video");
        return;
    }
    engine::Handle<SpinWheelController> self(this);
    // The first spin of an opening and the second are requested under different placements.
    host->ShowRewardedAds(isDoubleSpin_ ? DoublePlacementID : ClaimPlacementID, [self] {
        if (SpinWheelController* s = self.Get()) s->OnSpinVideoWatched();
    });
}

// Closing is refused during a spin, so the prize is presented before the player can leave.
void SpinWheelController::ButtonClose_OnClicked() {
    if (!IsOpen() || isHiding_ || isSpinning_) return;
    Hide(nullptr);
}

void SpinWheelController::OnSpinVideoWatched() {
    // One paid video turns the wheel once: a late second reward, or one for a wheel closed meanwhile,
    // turns nothing.
    if (!IsOpen() || isHiding_ || isSpinning_ || spinsUsed_) return;
    // Set before the buttons start to shrink, so that a second reward or a press during that
    // animation is refused. The sequence is then shrink, spin, relabel and grow back, and only the
    // last step clears the flag.
    isSpinning_ = true;
    // Remembered now because the flag is set to true when this spin ends. The first spin sees
    // false and leaves another on offer; the second sees true, hides the spin button and sets
    // spinsUsed_ until the next Show.
    const bool second = isDoubleSpin_;
    engine::Handle<SpinWheelController> self(this);
    ScaleButtons(0.0f, false, [self, second] {
        SpinWheelController* s = self.Get();
        if (!s) return;
        s->Spin([self, second] {
            SpinWheelController* w = self.Get();
            if (!w) return;
            if (engine::Text* t = w->textButtonSpin.Get()) t->SetText(SpinAgainLabel);
            if (engine::Text* t = w->textButtonClose.Get()) t->SetText(AcceptLabel);
            w->ScaleButtons(1.0f, true, nullptr);
            if (second) {
                SetShown(w->buttonSpin.Get(), false);
                w->spinsUsed_ = true;
            }
            w->isRVReady_ = false;
            w->isDoubleSpin_ = true;
            w->isSpinning_ = false;
        });
    });
}

void SpinWheelController::ScaleButtons(float to, bool in, std::function<void()> done) {
    std::vector<engine::Transform*> placements;
    for (engine::Button* b : {buttonSpin.Get(), buttonClose.Get()})
        if (b) placements.push_back(b->transform());
    // With no buttons to animate, done still has to run, as the whole spin hangs on it.
    if (placements.empty()) {
        if (done) done();
        return;
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        engine::TweenHandle t =
            Tweens::Scale(placements[i], to, ButtonScaleSeconds).SetEase(in ? Ease::OutBack : Ease::InBack);
        // Only the first tween carries the callback; with it on both, one video would start two
        // spins.
        if (i == 0 && done) t.OnComplete(done);
    }
}

void SpinWheelController::Spin(std::function<void()> onComplete) {
    const std::optional<int> chosen = ChooseSlot(spinWheelRewards_, engine::Random::Value());
    if (!chosen) {
        // Nothing drawn (only when the shares fall short of the draw): no prize and no turn.
        if (onComplete) onComplete();
        return;
    }
    const int k = *chosen;
    lastSlot_ = k;
    DisableInput();
    // Copied, so that the closure run at rest keeps its prize even if spinWheelRewards_ is
    // assigned again.
    const Reward prize = spinWheelRewards_[static_cast<size_t>(k)].GetReward();
    // Keeps the stopping point away from the slot's edges, so that it is plain which prize was
    // won. A margin of 0.1, for instance, would leave u between 0.1 and 0.9.
    const float u = engine::Random::Range(SlotMarginShare, 1.0f - SlotMarginShare);
    // Starts from the wheel's present angle; otherwise the first update would count the distance
    // from wherever the last spin left the counter.
    ticks_.Reset(WheelAngle());

    // The prize is the player's from now on: granted and written to the save before the wheel turns, so
    // that a run ended during the turn neither loses it nor grants it again.
    const int64_t coinsBefore = UserData::Coins();
    const int64_t hintsBefore = UserData::Hints();
    ProcessPrize(prize);
    if (VogController* vog = VogController::Existing()) vog->SaveProgress();
    engine::Log::Info("Spin wheel: slot " + std::to_string(k) + " granted: +" +
                      std::to_string(UserData::Coins() - coinsBefore) + " coins, +" +
                      std::to_string(UserData::Hints() - hintsBefore) + " hints");
    onSpinStarted.Invoke(k);

    // The blink left by an earlier spin drives the same lit pictures as the chase, so it is halted
    // before the chase starts.
    if (sequenceBlinkingLights_) {
        sequenceBlinkingLights_.Complete();
        sequenceBlinkingLights_.Pause();
    }
    StartLampAnimation(ChaseStepSpinning);

    engine::RectTransform* wheel = rectWheel.Get();
    engine::Handle<SpinWheelController> self(this);
    // The common ending of a spin. The chase stops before the blink begins because both change the
    // same lamps, and onComplete comes last, when the prize is already on show.
    auto rest = [self, k, prize, onComplete = std::move(onComplete)] {
        SpinWheelController* s = self.Get();
        if (!s) return;
        s->StopLampAnimation();
        s->BlinkAllLamps();
        s->ShowPrize(prize);
        engine::Log::Info("Spin wheel: at rest on slot " + std::to_string(k));
        EnableInput();
        s->onSpinEnded.Invoke(k);
        if (onComplete) onComplete();
    };
    // The prize has already been granted, so without a wheel to turn the spin goes straight to its
    // ending instead of being dropped.
    if (!wheel) {
        rest();
        return;
    }
    // The target does not depend on where the wheel rests now: StopAngle counts from the unturned
    // wheel, the position in which slot 0 is at the top.
    const float target = StopAngle(k, static_cast<int>(spinWheelRewards_.size()), u);
    spinTween_ =
        Tweens::LocalRotateZ(wheel->transform(), target, SpinSeconds)
            .SetEase(Ease::InOutQuad)
            .OnUpdate([self] {
                SpinWheelController* s = self.Get();
                if (!s || !s->ticks_.Advance(s->WheelAngle())) return;
                ++s->ticksPlayed_;
                AudioManager* audio = AudioManager::Existing();
                if (audio && s->sfxSpinWheel)
                    audio->Play(s->sfxSpinWheel, engine::Random::Range(TickVolumeMin, TickVolumeMax));
            })
            .OnComplete(std::move(rest));
}

// Grants the prize while the wheel has yet to turn. Coins are also added to the panel's
// valueToBeAdded, and ShowPrize removes the same amount later: a prize of 100 raises it by 100
// here and lowers it by 100 at rest.
void SpinWheelController::ProcessPrize(const Reward& prize) {
    PanelCoins* coins = panelCoins.Get();
    switch (prize.type) {
        case Reward::Type::Egg: {
            // An egg's coin content is not known beforehand, so it is measured as the difference
            // in the balance around the claim: 250 before and 300 after gives 50.
            const int64_t before = UserData::Coins();
            std::optional<SurpriseEgg> described = SurpriseEgg::FromData(prize.data);
            const SurpriseEgg::Type type = described ? described->type : SurpriseEgg::Type::Normal;
            obtainedEgg_ = SurpriseEggs::Random(type);
            obtainedEgg_.ValidateRewards();
            obtainedEgg_.ClaimRewards();
            // The panel is filled with this egg now but opened only by ShowPrize, so the contents
            // stay unseen until the wheel rests.
            if (initializeEggPanel) initializeEggPanel(obtainedEgg_);
            coinsTobeAdded_ = UserData::Coins() - before;
            if (coins) coins->valueToBeAdded += coinsTobeAdded_;
            break;
        }
        case Reward::Type::Currency: {
            if (Head(prize.data) == "coins" && coins) coins->valueToBeAdded += prize.amount;
            prize.Claim();
            break;
        }
        default:
            // Skins are not among the wheel's prizes: neither held back nor granted.
            break;
    }
}

// Only presents what ProcessPrize has already granted; nothing is added to the player's balance
// here. A prize that is neither an egg nor coins shows nothing.
void SpinWheelController::ShowPrize(const Reward& prize) {
    if (prize.type == Reward::Type::Egg) {
        if (showEggPanel) showEggPanel();
        // The egg's coins show at once, without a flight.
        if (PanelCoins* coins = panelCoins.Get()) coins->valueToBeAdded -= coinsTobeAdded_;
        // Cleared once taken off the panel, so the same egg coins cannot be subtracted twice.
        coinsTobeAdded_ = 0;
        return;
    }
    if (prize.type == Reward::Type::Currency && Head(prize.data) == "coins") CoinRewardRoutine(prize.amount);
}

// Starts the coin flight from the wheel's position, or from this object's when there is no wheel,
// towards the coin panel. Input is blocked until the flight reports back.
void SpinWheelController::CoinRewardRoutine(int64_t amount) {
    DisableInput();
    PanelCoins* coins = panelCoins.Get();
    if (coins) coins->valueToBeAdded -= amount;
    const engine::RectTransform* wheel = rectWheel.Get();
    const Vector3 from = wheel ? wheel->transform()->Position() : transform()->Position();
    // The amount is capped before the cast, because a 64-bit value above INT32_MAX would not fit
    // the int parameter.
    CurrencyEffectController::Instance()->SpawnCurrency(
        static_cast<int>(std::min<int64_t>(amount, INT32_MAX)), {from.x, from.y}, coins, true, "",
        std::nullopt, std::nullopt, [] {
            // Input returns after a further delay of 1.0 when a GameController is there to time
            // it, otherwise at once. Neither callback captures the wheel, so input comes back even
            // if the wheel is gone by then.
            if (GameController* game = GameController::Instance())
                game->DelayedAction(1.0f, true, [] { EnableInput(); });
            else
                EnableInput();
        });
}

}  // namespace brimful
