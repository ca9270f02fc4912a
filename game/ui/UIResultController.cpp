/*
 * Plays the screen after a win as one tween sequence whose pieces are inserted at fixed times.
 * Initialize, SetCoinsEarned and SetEggProgress or UpdateEggText set the starting state, and Show
 * then builds the timeline from it, so they have to run first. If rewards are due, the sequence
 * ends by starting a coroutine that opens the reward panels in turn and then brings in the
 * buttons; otherwise it scales the buttons in itself. The earned coin count is shared by the
 * badge, the coin flight and the multiplier, and a rewarded video raises it. Scene references are
 * tested before use, so a piece that is not set is skipped.
 */
#include "game/ui/UIResultController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameController.h"
#include "game/level/GameHost.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/services/VogController.h"
#include "game/ui/CurrencyEffectController.h"
#include "game/ui/IRewardPanel.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/ResultConfetti.h"
#include "game/water/PipeMix.h"

namespace brimful {

using engine::Color;
using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;
using engine::Vector3;

namespace {

constexpr float D = UIResultController::AnimationDuration;
// The times of the timeline, built from the time unit.
constexpr float kFlashAt = 2 * D;
// 0.75 s, halfway through the flash, which runs from 0.5 s to 1 s.
constexpr float kTrophyAt = 3 * D;
// 0.5 + 0.25 + 0.1875 = 0.9375 s: the trophy's 0.25 s scale-in is three quarters done, so the
// celebration overlaps its end.
constexpr float kCelebrateAt = 2 * D + D + 0.75f * D;
constexpr float kCoinFlightAt = kCelebrateAt + D;
constexpr float kEggPanelAt = kCoinFlightAt + 1.0f;
// 2.1875 + 0.6 = 2.7875 s. The panel needs 0.25 s to scale in, which leaves 0.35 s to see the old
// progress before the bars move.
constexpr float kEggBarsAt = kEggPanelAt + 0.35f + 0.25f;
// Tweens of no length are given this one, so that their end and completion still come through the
// sequence.
constexpr float kShortest = 0.001f;

// Does nothing for a null component, so callers can pass Get() of an unset handle directly.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform()->SetLocalScale({s, s, 1.0f});
}

// A tween of a graphic's alpha to alpha, starting from from.
TweenHandle FadeGraphic(engine::Graphic* g, float from, float alpha, float duration) {
    // The getter and setter hold a handle, so a graphic destroyed during the tween is read as
    // clear and no longer written to.
    engine::Handle<engine::Graphic> h(g);
    TweenHandle t = Tweens::Fade([h] { return h ? h->GetColor() : Color::Clear(); },
                                 [h](Color c) {
                                     if (engine::Graphic* gg = h.Get()) gg->SetColor(c);
                                 },
                                 alpha, duration);
    t.FromValue(from).SetTarget(g);
    return t;
}

TweenHandle FadeGroup(engine::CanvasGroup* g, float from, float to, float duration) {
    engine::Handle<engine::CanvasGroup> h(g);
    return Tweens::To<float>([h] { return h ? h->Alpha() : 0.0f; },
                             [h](float a) {
                                 if (engine::CanvasGroup* gg = h.Get()) gg->SetAlpha(a);
                             },
                             to, duration)
        .FromValue(from)
        .SetTarget(g);
}

// Unlike the fades, this sets no start value: the bar runs from the fill it already has. The
// length is raised to at least kShortest, so a bar with nothing to move still completes and writes
// its label.
TweenHandle Fill(engine::Image* image, float to, float duration) {
    engine::Handle<engine::Image> h(image);
    return Tweens::To<float>([h] { return h ? h->FillAmount() : 0.0f; },
                             [h](float f) {
                                 if (engine::Image* i = h.Get()) i->SetFillAmount(f);
                             },
                             to, std::max(duration, kShortest))
        .SetTarget(image);
}

// Takes the transform without a null test, so callers have to check the component first.
TweenHandle ScaleFrom(engine::Component* c, float from, float to, float duration) {
    return Tweens::Scale(c->transform(), to, duration).FromValue(Vector3{from, from, 1.0f});
}

}  // namespace

void UIResultController::Awake() {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (ResultConfetti* confetti = particleConfetti.Get()) confetti->Hide();
}

void UIResultController::Start() {
    engine::Handle<UIResultController> self(this);
    // fn is a plain function pointer, so the lambdas passed below cannot capture anything; they
    // get the screen as an argument, looked up through the handle at each click.
    auto wire = [self](engine::Button* b, void (*fn)(UIResultController&)) {
        if (!b) return;
        b->onClick().AddListener([self, fn] {
            if (UIResultController* screen = self.Get()) fn(*screen);
        });
    };
    wire(buttonNext.Get(), [](UIResultController& s) { s.onNextClicked.Invoke(); });
    wire(buttonRetry.Get(), [](UIResultController& s) { s.LevelRetry(); });
    wire(buttonShop.Get(), [](UIResultController& s) { s.ButtonShop_onClick(); });
    wire(buttonMultiplier.Get(), [](UIResultController& s) { s.ButtonMultiplier_onClick(); });
}

void UIResultController::OnDestroy() {
    // Ends the timeline with the screen, so its remaining tweens and callbacks do not run on after
    // it.
    sequence_.Kill();
}

void UIResultController::Initialize(int64_t currentLevel) {
    if (engine::Image* flash = imageRectBannerFade.Get()) flash->SetColor({1, 1, 1, 0});
    if (engine::CanvasGroup* banner = canvasBanner.Get()) banner->SetAlpha(0.0f);
    // These zeros are more than a tidy start: the buttons and the coin badge are later scaled to 1
    // with no start value of their own, so without this they would already stand at full size and
    // not grow in.
    for (engine::RectTransform* rt : {rectButtonNext.Get(), rectButtonRetry.Get(), rectButtonMultiplier.Get(),
                                      rectButtonShop.Get(), rectCurrencyEffectMarker.Get()})
        SetScale(rt, 0.0f);
    // The rest of the timeline's pieces wait unseen too, so that an early look shows no stray trophy.
    for (engine::RectTransform* rt :
         {rectTrophy.Get(), rectLeafLeft.Get(), rectLeafRight.Get(), rectTransformSurpriseEggProgress.Get()})
        SetScale(rt, 0.0f);
    currentLevel_ = currentLevel;
    if (engine::Text* label = resultLevelText.Get()) label->SetTextFormat("Level {0}", currentLevel);
}

// Call this once per win and before Show. Each call adds to the amount held back on the panel,
// while the coin flight releases only the current coinsEarned_. With 100 coins, 100 is added here
// and 100 is taken off again when the coins fly.
void UIResultController::SetCoinsEarned(int64_t value) {
    coinsEarned_ = value;
    if (value != 0) PrepareCoinFlight();
    if (PanelCoins* panel = panelCoins.Get()) panel->valueToBeAdded += value;
    if (engine::Text* label = textCoinRewardsCount.Get()) label->SetTextFormat("+ {0}", value);
}

void UIResultController::SetEggProgress(int previousNormal, int previousGolden, bool gotNormal,
                                        bool gotGolden) {
    // The previous values are kept for Show, and the bars are set to them now because the fill
    // tweens start from what the bars display. The cast to float avoids integer division: progress
    // 2 of 5 would give 0.4 and not 0.
    previousNormalEggProgress_ = previousNormal;
    previousGoldenEggProgress_ = previousGolden;
    isGetNormalSurpriseEgg_ = gotNormal;
    isGetGoldenSurpriseEgg_ = gotGolden;
    constexpr int n = Global::NormalEggProgressRequirement;
    constexpr int g = Global::GoldenEggProgressRequirement;
    if (engine::Text* label = textGoldenSurpriseEggProgressAmount.Get())
        label->SetTextFormat("{0}/{1}", previousGolden, g);
    if (engine::Image* bar = imageGoldenSurpriseEggProgressBar.Get())
        bar->SetFillAmount(static_cast<float>(previousGolden) / g);
    if (engine::Image* bar = imageNormalSurpriseEggProgressBar.Get())
        bar->SetFillAmount(static_cast<float>(previousNormal) / n);
    if (engine::Text* label = textNormalSurpriseEggProgressAmount.Get())
        label->SetTextFormat("{0}/{1}", previousNormal, n);
}

void UIResultController::UpdateEggText() {
    normalSurpriseEggProgressCount_ = UserData::NormalEggProgress();
    goldenSurpriseEggProgressCount_ = UserData::GoldenEggProgress();
    // A repeated win moves nothing: the bars start where they stay.
    SetEggProgress(normalSurpriseEggProgressCount_, goldenSurpriseEggProgressCount_, false, false);
}

void UIResultController::SetVisibility(bool isVisible) {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(isVisible);
}

bool UIResultController::IsVisible() const {
    const engine::Canvas* c = canvas.Get();
    return c && c->Enabled();
}

void UIResultController::Tell(Step step) {
    onStep.Invoke(step);
}

// Builds the whole timeline at once and returns; everything after that happens in callbacks.
// Values such as the egg progress and the reward list are read here, so the win has to be stored
// in the wallet before this call.
void UIResultController::Show(int starReceived, float inkValue, bool isWatchedCompleteStars) {
    (void)isWatchedCompleteStars;
    starReceived_ = starReceived;
    inkValue_ = inkValue;
    if (!resultSFX) resultSFX = AudioManager::LoadSound(CelebrationSound);
    if (!IsVisible()) SetVisibility(true);
    // With no coins there is nothing to multiply or to fly, so both the button and the badge are
    // taken off the screen.
    if (coinsEarned_ == 0) {
        SetShown(buttonMultiplier.Get(), false);
        SetShown(rectCurrencyEffectMarker.Get(), false);
    }

    // A second Show replaces a timeline still running, so two of them never drive the same pieces.
    sequence_.Kill();
    sequence_ = Tweens::Sequence();
    engine::SequenceHandle& seq = sequence_;
    // Unscaled time keeps the timeline moving even when the game's time scale is slowed or
    // stopped.
    seq.SetUnscaledTime(true).SetTarget(this);
    engine::Handle<UIResultController> self(this);
    // Makes a callback that reports one step, going through the handle because the sequence may
    // call it long after Show returned.
    auto tell = [self](Step step) {
        return [self, step] {
            if (UIResultController* s = self.Get()) s->Tell(step);
        };
    };

    seq.InsertCallback(0.0f, tell(Step::Banner));
    if (engine::Text* label = resultLevelText.Get())
        seq.Insert(0.0f, FadeGraphic(label, 0.0f, 1.0f, 2 * D).SetEase(Ease::InCubic));
    if (engine::CanvasGroup* banner = canvasBanner.Get())
        seq.Insert(0.0f, FadeGroup(banner, 0.0f, 1.0f, 2 * D).SetEase(Ease::InCubic));
    // The banner shrinks from double size and lands at 0.5 s, just when the flash begins.
    if (engine::RectTransform* banner = rectBannerComplete.Get())
        seq.Insert(0.0f, ScaleFrom(banner, 2.0f, 1.0f, 2 * D).SetEase(Ease::InCubic));

    seq.InsertCallback(kFlashAt, tell(Step::Flash));
    if (engine::Image* flash = imageRectBannerFade.Get())
        seq.Insert(kFlashAt, FadeGraphic(flash, 1.0f, 0.0f, 2 * D).SetEase(Ease::OutQuad));
    // The white copy grows from 1 to 2 while it fades out over the same 0.5 s, so the flash
    // spreads outwards from the banner.
    if (engine::RectTransform* flash = rectBannerCompleteFade.Get())
        seq.Insert(kFlashAt, ScaleFrom(flash, 1.0f, 2.0f, 2 * D).SetEase(Ease::Linear));

    seq.InsertCallback(kTrophyAt, tell(Step::Trophy));
    if (engine::RectTransform* trophy = rectTrophy.Get())
        seq.Insert(kTrophyAt, ScaleFrom(trophy, 0.0f, 1.0f, D).SetEase(Ease::OutBack));

    seq.InsertCallback(kCelebrateAt, [self] {
        UIResultController* s = self.Get();
        if (!s) return;
        s->Tell(Step::Celebrate);
        if (AudioManager* audio = AudioManager::Existing(); audio && s->resultSFX)
            audio->Play(s->resultSFX, false);
        if (ResultConfetti* confetti = s->particleConfetti.Get()) confetti->Play();
    });
    constexpr float kLeafTime = 3 * D;
    // Both leaves use the same code and differ only in their starting angle: they swing from -90
    // and +90 degrees to 0 in 0.75 s. The rect and the image are tested apart, so a leaf with only
    // one of them set still plays that half.
    for (auto [rt, image, from] : {std::tuple{rectLeafLeft.Get(), imageLeafLeft.Get(), -90.0f},
                                   std::tuple{rectLeafRight.Get(), imageLeafRight.Get(), 90.0f}}) {
        if (rt) {
            seq.Insert(kCelebrateAt, ScaleFrom(rt, 0.0f, 1.0f, kLeafTime).SetEase(Ease::OutBack, 2.0f));
            seq.Insert(kCelebrateAt, Tweens::LocalRotateZ(rt->transform(), 0.0f, kLeafTime)
                                         .FromValue(from)
                                         .SetEase(Ease::OutBack, 2.0f));
        }
        if (image) seq.Insert(kCelebrateAt, FadeGraphic(image, 0.0f, 1.0f, kLeafTime).SetEase(Ease::Linear));
    }
    // Grows from the zero left by Initialize and is done at 1.1875 s, the moment the coins start
    // from it.
    if (engine::RectTransform* badge = rectCurrencyEffectMarker.Get())
        seq.Insert(kCelebrateAt, Tweens::Scale(badge->transform(), 1.0f, D).SetEase(Ease::OutBack));

    seq.InsertCallback(kCoinFlightAt, [self] {
        UIResultController* s = self.Get();
        if (!s) return;
        s->Tell(Step::CoinFlight);
        if (VogController* vog = VogController::Existing()) vog->TriggerTaptic(2.0f);
        if (s->coinsEarned_ != 0) {
            // Releases the amount SetCoinsEarned held back, just before the flight to the same
            // panel starts.
            if (PanelCoins* panel = s->panelCoins.Get()) panel->valueToBeAdded -= s->coinsEarned_;
            // CoinsLanded is told from the flight's own completion and not at a fixed time, so it
            // can come after the egg steps have begun.
            s->CoinRewardRoutine(s->coinsEarned_, [self] {
                if (UIResultController* r = self.Get()) r->Tell(Step::CoinsLanded);
            });
        }
    });

    seq.InsertCallback(kEggPanelAt, tell(Step::EggPanel));
    if (engine::RectTransform* panel = rectTransformSurpriseEggProgress.Get())
        seq.Insert(kEggPanelAt, ScaleFrom(panel, 0.0f, 1.0f, D).SetEase(Ease::OutQuad));

    seq.InsertCallback(kEggBarsAt, tell(Step::EggBars));
    AddEggBar(seq, kEggBarsAt, imageNormalSurpriseEggProgressBar.Get(),
              textNormalSurpriseEggProgressAmount.Get(), Global::NormalEggProgressRequirement,
              previousNormalEggProgress_, UserData::NormalEggProgress(), isGetNormalSurpriseEgg_);
    AddEggBar(seq, kEggBarsAt, imageGoldenSurpriseEggProgressBar.Get(),
              textGoldenSurpriseEggProgressAmount.Get(), Global::GoldenEggProgressRequirement,
              previousGoldenEggProgress_, UserData::GoldenEggProgress(), isGetGoldenSurpriseEgg_);

    // The pause covers the longest bar animation. A plain fill takes at most 0.5 s; a completed
    // bar fills within 0.5 s and empties by 0.75 s, so it gets a full second.
    const float pause = (isGetNormalSurpriseEgg_ || isGetGoldenSurpriseEgg_) ? 1.0f : 0.5f;
    // The eggs are taken out of the wallet only when there is a hatching screen to open them; until then
    // they stay pending, for the screen that hatches them later.
    std::vector<SurpriseEgg> eggs;
    if (dynamic_cast<IRewardPanel*>(hatchingEggController.Get())) eggs = UserData::SurpriseEggRewards();
    // Pending eggs count as rewards even without a hatching screen. The routine then opens nothing
    // for them and goes on to the wheel, if due, and the buttons.
    const bool rewards = !eggs.empty() || isShowSpinWheel_ || UserData::PendingSurpriseEggCount() > 0;
    // When rewards are due, the buttons are inactive until RewardRoutine turns them on. Otherwise
    // they are active from now but remain at scale 0 until their step.
    ShowButtons(!rewards);
    if (rewards) {
        // The lambda is mutable so that it can move its egg list on to ShowReward; the list is
        // empty after that, which is fine for a callback that fires once.
        seq.InsertCallback(kEggBarsAt + pause, [self, eggs = std::move(eggs)]() mutable {
            if (UIResultController* s = self.Get()) s->ShowReward(std::move(eggs));
        });
    } else {
        seq.InsertCallback(kEggBarsAt + pause, tell(Step::Buttons));
        ScaleInButtons(&seq, kEggBarsAt + pause);
    }
}

void UIResultController::AddEggBar(engine::SequenceHandle& seq, float at, engine::Image* bar,
                                   engine::Text* label, int requirement, int previous, int stored,
                                   bool completed) {
    if (!bar) return;
    engine::Handle<engine::Text> text(label);
    engine::Handle<engine::Image> barHandle(bar);
    // A completed bar fills to the end and then empties to 0, and the stored progress takes no
    // part. The fill time is half a second for a whole bar: from 0.8 it takes 0.1 s. It is
    // therefore over by the fixed 0.5 s mark at which the emptying starts.
    if (completed) {
        // Read while the timeline is being built, so it relies on SetEggProgress having already
        // set the bar.
        const float current = bar->FillAmount();
        seq.Insert(at, Fill(bar, 1.0f, (1.0f - current) * 0.5f)
                           .SetEase(Ease::InOutQuad)
                           .OnComplete([text, barHandle, requirement] {
                               if (engine::Text* t = text.Get())
                                   t->SetTextFormat("{0}/{1}", requirement, requirement);
                               if (engine::Image* b = barHandle.Get())
                                   Tweens::PunchScale(b->transform(), {0.05f, 0.05f, 0.05f}, D, 10, 1.0f)
                                       .SetUnscaledTime(true);
                           }));
        seq.Insert(at + 0.5f, Fill(bar, 0.0f, D).SetEase(Ease::InOutSine).OnComplete([text, requirement] {
            if (engine::Text* t = text.Get()) t->SetTextFormat("0/{0}", requirement);
        }));
        return;
    }
    const float to = static_cast<float>(stored) / static_cast<float>(requirement);
    const float from = static_cast<float>(previous) / static_cast<float>(requirement);
    // The previous progress only sets the duration; the movement starts from the bar's own fill.
    // Going from 2 to 3 of 5 covers 0.2 of the bar and takes 0.1 s.
    seq.Insert(at, Fill(bar, to, std::abs(to - from) * 0.5f)
                       .SetEase(Ease::InOutQuad)
                       .OnComplete([text, stored, requirement] {
                           if (engine::Text* t = text.Get()) t->SetTextFormat("{0}/{1}", stored, requirement);
                       }));
}

void UIResultController::ShowButtons(bool shown) {
    // The multiplier needs coins to multiply and a video not yet used. LateUpdate then narrows
    // this further to the frames in which a video is ready.
    SetShown(buttonMultiplier.Get(), shown && coinsEarned_ != 0 && !isAdShown_);
    SetShown(buttonNext.Get(), shown);
    SetShown(buttonRetry.Get(), shown);
    SetShown(buttonShop.Get(), shown);
}

// Given a sequence, the tweens are inserted at the given time and follow its clock. Given null,
// they start at once, at is ignored, and each is set to unscaled time.
void UIResultController::ScaleInButtons(engine::SequenceHandle* seq, float at) {
    std::vector<engine::RectTransform*> placements{rectButtonNext.Get(), rectButtonRetry.Get(),
                                                   rectButtonShop.Get()};
    // This depends on the coins and not on whether a video is ready, so the button is already at
    // full size if LateUpdate turns it on later.
    if (coinsEarned_ != 0) placements.push_back(rectButtonMultiplier.Get());
    for (engine::RectTransform* rt : placements) {
        if (!rt) continue;
        TweenHandle t = Tweens::Scale(rt->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack);
        if (seq)
            seq->Insert(at, t);
        else
            t.SetUnscaledTime(true);
    }
}

void UIResultController::PrepareCoinFlight() {
    // Done once for the life of this screen, however often coins are set.
    if (coinFlightPrepared_) return;
    coinFlightPrepared_ = true;
    // The flight's pictures are rasterised now, behind the fade, rather than in the middle of the
    // timeline: a copy of each of its templates is made once and thrown away.
    CurrencyEffectController* effect = CurrencyEffectController::Instance();
    for (const CurrencyEffectController::Currency& record : effect->currencies)
        for (const engine::Prefab* prefab : {&record.icon, &record.panel})
            if (*prefab) {
                engine::GameObject* copy = engine::Instantiate(*prefab, effect->transform());
                copy->SetActive(false);
                engine::Destroy(copy);
            }
}

// Input is blocked from here until finish runs, which happens only after the spawner reports the
// end of the flight.
void UIResultController::CoinRewardRoutine(int64_t count, std::function<void()> done) {
    if (VogController* vog = VogController::Existing()) vog->DisableInput();
    const engine::RectTransform* badge = rectCurrencyEffectMarker.Get();
    // Without a badge the coins start from the screen's own position.
    const Vector3 from = badge ? badge->transform()->Position() : transform()->Position();
    // The spawner takes an int, so a larger count is capped: 3,000,000,000 would fly as
    // 2,147,483,647.
    CurrencyEffectController::Instance()->SpawnCurrency(
        static_cast<int>(std::min<int64_t>(count, INT32_MAX)), {from.x, from.y}, panelCoins.Get(), true, "",
        std::nullopt, std::nullopt, [done = std::move(done)] {
            // One closure serves both paths below, so input is unblocked and done is run whether
            // or not there is a GameController to time the delay.
            auto finish = [done] {
                if (VogController* vog = VogController::Existing()) vog->EnableInput();
                if (done) done();
            };
            if (GameController* game = GameController::Instance())
                game->DelayedAction(1.0f, true, finish);
            else
                finish();
        });
}

void UIResultController::ShowReward(std::vector<SurpriseEgg> eggs) {
    // Stops a reward routine still running, so two of them do not open panels at the same time.
    StopAllCoroutines();
    StartCoroutine(RewardRoutine(std::move(eggs)));
}

// The list is taken by value because the coroutine outlives the call that starts it; a reference
// would dangle after the first wait.
engine::Routine UIResultController::RewardRoutine(std::vector<SurpriseEgg> eggs) {
    Tell(Step::Rewards);
    // Golden eggs hatch before normal ones: the list is walked from its end.
    for (auto it = eggs.rbegin(); it != eggs.rend(); ++it) {
        auto* panel = dynamic_cast<IRewardPanel*>(hatchingEggController.Get());
        if (!panel) break;
        panel->Open(*it);
        // The handle is looked up again every frame before panel is touched. If the hatching
        // screen is destroyed while open, the first test fails and the raw pointer is not used.
        while (dynamic_cast<IRewardPanel*>(hatchingEggController.Get()) && panel->IsOpen())
            co_await engine::Wait::NextFrame();
    }
    if (isShowSpinWheel_) {
        if (auto* wheel = dynamic_cast<IRewardPanel*>(spinWheel.Get())) {
            // The wheel opens through the same interface as the hatching screen, but with no egg
            // to hand over.
            wheel->Open(std::nullopt);
            while (dynamic_cast<IRewardPanel*>(spinWheel.Get()) && wheel->IsOpen())
                co_await engine::Wait::NextFrame();
        }
    }
    ShowButtons(true);
    Tell(Step::Buttons);
    // The sequence's part is over by now, so the buttons get tweens of their own.
    ScaleInButtons(nullptr, 0.0f);
}

void UIResultController::LateUpdate() {
    // Once the video has paid out, this stops touching the button, which keeps it hidden.
    if (!IsVisible() || isAdShown_ || coinsEarned_ == 0) return;
    isRewardedAdReady_ = AdMediationKit::Instance()->IsRewardedReady();
    SetShown(buttonMultiplier.Get(), isRewardedAdReady_);
}

void UIResultController::ButtonMultiplier_onClick() {
    if (isAdShown_ || coinsEarned_ == 0) return;
    if (VogController* vog = VogController::Existing()) vog->DisableInput();
    GameHost* host = GameHost::Current();
    if (!host) {
        engine::Log::Error("Result: no host to show the multiplier video");
        // Input was blocked above and no video will come to unblock it, so this exit has to do it.
        if (VogController* vog = VogController::Existing()) vog->EnableInput();
        return;
    }
    engine::Handle<UIResultController> self(this);
    host->ShowRewardedAds(MultiplierPlacementID, [self] {
        UIResultController* s = self.Get();
        // The payout happens once: if the callback came again, the tripled amount would be tripled
        // a second time.
        if (!s || s->isAdShown_) return;
        const int64_t old = s->coinsEarned_;
        // Only the difference is new. With 100 earned and a multiplier of 3, extra is 200 and the
        // badge shows 300, while 200 is added to the wallet and flown to the panel. old has to be
        // read before coinsEarned_ is overwritten.
        const int64_t extra = (Multiplier - 1) * old;
        s->coinsEarned_ = Multiplier * old;
        if (engine::Text* label = s->textCoinRewardsCount.Get())
            label->SetTextFormat("+ {0}", s->coinsEarned_);
        UserData::AddCoins(extra);
        s->CoinRewardRoutine(extra, nullptr);
        SetShown(s->buttonMultiplier.Get(), false);
        // Hiding the button alone would not last, as LateUpdate would show it again while a video
        // is ready; this flag stops that.
        s->isAdShown_ = true;
        if (VogController* vog = VogController::Existing()) vog->EnableInput();
    });
}

void UIResultController::LevelRetry() {
    // The win selected the next level already: the level just won is the one before it.
    const int64_t level = Level::SelectedLevel() - 1;
    Level::Select(level);
    GameController::SetGameInfo(Level::Main, level, {});
    PipeMix::ClearWaters();
    GameHost* host = GameHost::Current();
    // The retry is reported from here only when the host's trigger point is 0.
    if (host && host->InterstitialTriggerPoint() == 0)
        host->TrackLevelRetry(static_cast<int>(level), levelAttempt, static_cast<int>(Level::GetScore(level)),
                              std::string(Global::PlacementIDResult));
    // Comes last, once the selection and game info name the old level and the waters are cleared.
    if (GameController* game = GameController::Instance()) game->Retry(true);
}

void UIResultController::ButtonShop_onClick() {
    onShopClicked.Invoke();
}

}  // namespace brimful
