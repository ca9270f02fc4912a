/*
 * Runs the egg panel from opening to claim and builds its canvas in code. Initialize sets up an
 * egg's tiles and pictures, ShowPanel plays the entrance, its last step starts the hatching, and
 * that timeline ends by bringing in the buttons type_ asks for. Grant pays an egg out, directly or
 * after a rewarded video, and counts its coin flights so that CloseAfterCoins can wait for them.
 * Initialize must come before ShowPanel, because the timelines are built from its tiles and type.
 * Callbacks reach the panel through a Handle, as it may be gone when they run.
 */
#include "game/ui/HatchingEggController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/economy/SurpriseEggs.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/services/ButtonEx.h"
#include "game/ui/CurrencyEffectController.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/ResultConfetti.h"
#include "game/ui/TextShadow.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using engine::Color;
using engine::Ease;
using engine::RectTransform;
using engine::TweenHandle;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform()->SetLocalScale({s, s, 1.0f});
}

// Switches the button's object and its interactable flag together. The placement around it is a
// separate object, switched with SetShown, so a button is seen only when both are on.
void SetButton(engine::Button* b, bool on) {
    if (!b) return;
    b->gameObject()->SetActive(on);
    b->SetInteractable(on);
}

// A tween of a graphic's alpha from from to to.
TweenHandle FadeGraphic(engine::Graphic* g, float from, float to, float duration) {
    // The tween works through a handle: if the graphic is destroyed midway, reading gives a clear
    // colour and writing does nothing.
    engine::Handle<engine::Graphic> h(g);
    TweenHandle t = Tweens::Fade([h] { return h ? h->GetColor() : Color::Clear(); },
                                 [h](Color c) {
                                     if (engine::Graphic* gg = h.Get()) gg->SetColor(c);
                                 },
                                 to, duration);
    t.FromValue(from).SetTarget(g);
    return t;
}

// Unlike the helpers above, this one uses c unchecked, so callers test for null first.
TweenHandle ScaleFrom(engine::Component* c, float from, float to, float duration) {
    return Tweens::Scale(c->transform(), to, duration).FromValue(Vector3{from, from, 1.0f});
}

}  // namespace

// Can run before the fields are set, when Create adds the component to an object that is already
// awake; each piece is therefore checked before use.
void HatchingEggController::Awake() {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    // The panel's coin counter counts only while the panel shows, so that the counters of the screens
    // beneath stay the ones the coin effect finds.
    SetShown(panelCoins.Get(), false);
    if (ResultConfetti* confetti = rectParticleConfetti.Get()) confetti->Hide();
    // A sound assigned beforehand is kept; the default is loaded only into an empty field.
    if (!sfxEggTap) sfxEggTap = AudioManager::LoadSound(TapSound);
    if (!sfxEggCrack) sfxEggCrack = AudioManager::LoadSound(CrackSound);
}

void HatchingEggController::Start() {
    engine::Handle<HatchingEggController> self(this);
    // Takes plain functions rather than capturing lambdas, so the handle is the one link to the
    // panel and a click after its destruction does nothing.
    auto wire = [self](engine::Button* b, void (*fn)(HatchingEggController&)) {
        if (!b) return;
        b->onClick().AddListener([self, fn] {
            if (HatchingEggController* panel = self.Get()) fn(*panel);
        });
    };
    wire(buttonClaimPositive.Get(), [](HatchingEggController& p) { p.ButtonClaimPositive_onClick(); });
    wire(buttonClaimNegative.Get(), [](HatchingEggController& p) { p.ButtonClaimNegative_onClick(); });
    wire(buttonDoubleClaimPositive.Get(),
         [](HatchingEggController& p) { p.ButtonDoubleClaimPositive_onClick(); });
    wire(buttonDoubleClaimNegative.Get(),
         [](HatchingEggController& p) { p.ButtonDoubleClaimNegative_onClick(); });
}

// Stops both timelines with the panel. Coin flights and the delayed close may still fire later,
// but they find an empty handle and return.
void HatchingEggController::OnDestroy() {
    sequenceShow_.Kill();
    sequenceHatchingEgg_.Kill();
}

// Replaces the tiles, egg pictures and type without showing anything or starting a timeline. Tiles
// are made row by row from the two templates; a missing container or row template gives no tiles,
// yet the egg is still stored and can be claimed.
void HatchingEggController::Initialize(const SurpriseEgg& egg, Type type) {
    // The tiles and rows of the previous egg go at once: they are hidden now and destroyed at the end of
    // the frame.
    for (auto& tile : hatchingEggRewards_)
        if (HatchingEggRewardUI* t = tile.Get()) {
            t->gameObject()->SetActive(false);
            engine::Destroy(t->gameObject());
        }
    for (auto& row : rectRewardsRows_)
        if (RectTransform* r = row.Get()) {
            r->gameObject()->SetActive(false);
            engine::Destroy(r->gameObject());
        }
    hatchingEggRewards_.clear();
    rectRewardsRows_.clear();

    surpriseEgg_ = egg;
    type_ = type;

    // At least one per row, since the row count divides by this.
    const int perRow = std::max(1, rewardsAmountInEachRow);
    const int count = static_cast<int>(egg.rewards.size());
    // Rounded up: with four per row, 5 rewards give (5 + 3) / 4 = 2 rows, and an egg without
    // rewards gives none.
    const int rows = (count + perRow - 1) / perRow;
    // One slot per reward, sized up front, so that slot i belongs to egg.rewards[i]; Grant relies
    // on this to find the coin tile. A reward whose tile could not be made keeps an empty handle.
    hatchingEggRewards_.resize(static_cast<size_t>(count));
    RectTransform* container = rectRewardsContainer.Get();
    for (int i = 0; i < rows && container && rectRewardsRowTemplate; ++i) {
        engine::GameObject* rowObject = engine::Instantiate(rectRewardsRowTemplate, container->transform());
        RectTransform* row = RectTransform::Of(rowObject);
        const float rowHeight = row->SizeDelta().y;
        // Rows are centred on the container from the top down: two rows 320 high sit at +160 and
        // -160, a single row at 0.
        row->SetAnchoredPosition(
            {0, (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(i)) * rowHeight});
        // The last row may be short: with four per row and 5 rewards, the second row holds min(4,
        // 5 - 4) = 1 tile.
        const int inRow = std::min(perRow, count - i * perRow);
        for (int j = 0; j < perRow; ++j) {
            const int index = i * perRow + j;
            if (index >= count || !hatchingEggRewardTemplate) continue;
            engine::GameObject* tileObject = engine::Instantiate(hatchingEggRewardTemplate, row->transform());
            auto* tile = tileObject->GetComponent<HatchingEggRewardUI>();
            if (!tile) {
                engine::Log::Error("HatchingEggController: the tile template has no HatchingEggRewardUI");
                engine::Destroy(tileObject);
                continue;
            }
            // The tiles of a row sit side by side, centred on the row.
            RectTransform* rt = RectTransform::Of(tileObject);
            // The pitch is that of a full row even when the row is short. In a 1040 wide row of
            // four it is 260, which puts full rows at -390, -130, 130 and 390 and a lone tile at
            // 0.
            const float pitch = row->SizeDelta().x / static_cast<float>(perRow);
            rt->SetAnchoredPosition(
                {(static_cast<float>(j) - static_cast<float>(inRow - 1) * 0.5f) * pitch, 0});
            tile->Initialize(egg.rewards[static_cast<size_t>(index)]);
            tileObject->SetActive(true);
            hatchingEggRewards_[static_cast<size_t>(index)] = tile;
        }
        rowObject->SetActive(true);
        rectRewardsRows_.emplace_back(row);
    }

    // An egg type beyond the asset table falls back to the first entry instead of reading past its
    // end.
    const size_t kind =
        static_cast<size_t>(egg.type) < surpriseEggAssets.size() ? static_cast<size_t>(egg.type) : 0;
    const SurpriseEggAsset& asset = surpriseEggAssets[kind];
    if (engine::Image* image = imageEggFull.Get()) image->SetSprite(asset.spriteFull);
    if (engine::Image* image = ImageEggHalfTop.Get()) image->SetSprite(asset.spriteHalfTop);
    if (engine::Image* image = imageEggHalfBottom.Get()) image->SetSprite(asset.spriteHalfBottom);
}

// Puts back what an earlier hatching moved, faded, hid or scaled, so that the panel can play
// again. Before the first hatching there is nothing to undo, as the pieces still stand the way
// Create left them. It works on the current tiles, so it belongs after Initialize.
void HatchingEggController::ResetForShow() {
    if (!hatchedBefore_) return;
    sequenceHatchingEgg_.Kill();
    SetShown(imageEggFull.Get(), true);
    SetShown(ImageEggHalfTop.Get(), false);
    SetShown(imageEggHalfBottom.Get(), false);
    SetShown(rectRewardsContainer.Get(), false);
    if (ResultConfetti* confetti = rectParticleConfetti.Get()) {
        confetti->Hide();
        // The confetti's object is switched off as well; the hatching timeline switches it on
        // again just before it plays.
        confetti->gameObject()->SetActive(false);
    }
    SetShown(rectParticleRay.Get(), false);
    SetShown(rectClaim.Get(), false);
    SetShown(rectDoubleClaim.Get(), false);
    // These are the placements the timeline scales, not the buttons in them. One may have stopped
    // partway through its pop, and the second egg hides the one that offers another. Their views
    // are off at this point, so showing them here makes nothing visible yet.
    for (RectTransform* rt : {rectButtonClaimPositive.Get(), rectButtonClaimNegative.Get(),
                              rectButtonDoubleClaimPositive.Get(), rectButtonDoubleClaimNegative.Get()}) {
        SetShown(rt, true);
        SetScale(rt, 1.0f);
    }
    // The refusing buttons wait for AddButtonsByType to switch them on together with their view.
    SetButton(buttonClaimNegative.Get(), false);
    SetButton(buttonDoubleClaimNegative.Get(), false);
    // The hatching fades the halves' alpha towards 0; full white makes them opaque again.
    for (engine::Image* half : {ImageEggHalfTop.Get(), imageEggHalfBottom.Get()})
        if (half) half->SetColor(Color::White());
    // StartHatching aims the halves relative to where they stand, so without this return to rest
    // the top half would end 100 units higher on each replay.
    if (engine::Image* top = ImageEggHalfTop.Get()) top->transform()->SetLocalPosition({0, HalfTopRestY, 0});
    if (engine::Image* bottom = imageEggHalfBottom.Get())
        bottom->transform()->SetLocalPosition({0, HalfBottomRestY, 0});
    for (auto& handle : hatchingEggRewards_)
        if (HatchingEggRewardUI* tile = handle.Get()) {
            SetScale(tile, 1.0f);
            if (RectTransform* contents = tile->rectContentsContainer.Get())
                contents->SetAnchoredPosition({0, 0});
        }
}

void HatchingEggController::ShowPanel() {
    ShowPanel(nullptr);
}

// Shows the egg and type last given to Initialize, from the first frame of the entrance. Leftovers
// are cleared before the new timeline is built, because StartHatching later reads the pieces'
// positions. onComplete runs when the entrance ends and the hatching begins, not when the hatching
// is over.
void HatchingEggController::ShowPanel(std::function<void()> onComplete) {
    TogglePanel(true);
    // Calls off a close still waiting for coins of the last showing; otherwise their landing, or
    // the time limit in CloseAfterCoins, would hide the panel that has just been opened again.
    closeWhenLanded_ = false;
    if (shownBefore_) {
        sequenceShow_.Kill();
        // A fade cut short leaves the overlay partly clear, so it is set back to its resting
        // darkness, and the egg to opaque.
        if (engine::Image* overlay = imageBackgroundOverlay.Get()) overlay->SetColor({0, 0, 0, 0.8f});
        if (engine::Image* egg = imageEggFull.Get()) egg->SetColor(Color::White());
    }
    shownBefore_ = true;
    ResetForShow();
    // A press that closed the panel last time left the offers unpressable.
    for (engine::Button* b : {buttonClaimPositive.Get(), buttonDoubleClaimPositive.Get()})
        if (b) b->SetInteractable(true);
    // After the second egg there is no offer left to refuse, so the same button reads as a way
    // onward.
    if (textDoubleClaimNegative)
        textDoubleClaimNegative->SetText(type_ == Type::Claimed ? "CONTINUE" : "NO THANKS");

    // Unscaled time keeps the entrance going at its own pace while the game's time is slowed or
    // stopped.
    sequenceShow_ = Tweens::Sequence();
    engine::SequenceHandle& seq = sequenceShow_;
    seq.SetUnscaledTime(true).SetTarget(this);
    if (engine::Image* overlay = imageBackgroundOverlay.Get())
        seq.Insert(0.0f, FadeGraphic(overlay, 0.0f, 0.8f, 0.25f).SetEase(Ease::OutQuad));
    if (engine::Image* egg = imageEggFull.Get()) {
        // The back ease overshoots full size before settling, so the egg pops in; it takes the
        // same 0.375 seconds as the hop below and lands with it.
        seq.Insert(0.0f, ScaleFrom(egg, 0.0f, 1.0f, 0.375f).SetEase(Ease::OutBack, 2.0f));
        // One hop back onto the egg's own place.
        engine::Handle<RectTransform> rt(egg->GetRectTransform());
        // An entrance or shake cut short leaves the egg off its place or tilted: the next one jumps in
        // from its place, upright.
        if (!eggHome_) eggHome_ = egg->GetRectTransform()->AnchoredPosition();
        // The home was noted once, at the first showing, so a hop interrupted later cannot shift
        // it.
        egg->GetRectTransform()->SetAnchoredPosition(*eggHome_);
        egg->transform()->SetLocalRotation(engine::Quaternion::Identity());
        const Vector2 home = *eggHome_;
        seq.Insert(0.0f, Tweens::Jump<Vector2>([rt] { return rt ? rt->AnchoredPosition() : Vector2{}; },
                                               [rt](Vector2 p) {
                                                   if (RectTransform* r = rt.Get()) r->SetAnchoredPosition(p);
                                               },
                                               home, 200.0f, 1, 0.375f)
                             .SetTarget(egg));
    }
    engine::Handle<HatchingEggController> self(this);
    // The hatching is started before the caller is told. The caller's function is run even if the
    // panel has gone by then.
    seq.InsertCallback(EntranceDuration, [self, onComplete = std::move(onComplete)] {
        if (HatchingEggController* panel = self.Get()) panel->StartHatching();
        if (onComplete) onComplete();
    });
}

// Builds the hatching timeline in seconds from now: tap sound and shake at 0, crack at 0.75, shell
// halves for the whole egg at 0.8125, tiles and rays for the halves at 1.3125, buttons at
// HatchingDuration. Targets for the halves are worked out here, at build time, so they must be at
// rest already.
void HatchingEggController::StartHatching() {
    sequenceHatchingEgg_.Kill();
    hatchedBefore_ = true;
    sequenceHatchingEgg_ = Tweens::Sequence();
    engine::SequenceHandle& seq = sequenceHatchingEgg_;
    seq.SetUnscaledTime(true).SetTarget(this);
    engine::Handle<HatchingEggController> self(this);
    // Takes a pointer to the member rather than the clip, so the clip is looked up when the sound
    // is due. Without a panel, an audio manager or a clip the step is silent.
    auto play = [self](AudioManager::Clip HatchingEggController::*clip) {
        return [self, clip] {
            HatchingEggController* panel = self.Get();
            AudioManager* audio = AudioManager::Existing();
            if (panel && audio && panel->*clip) audio->Play(panel->*clip, false);
        };
    };

    seq.InsertCallback(0.0f, play(&HatchingEggController::sfxEggTap));
    if (engine::Image* egg = imageEggFull.Get()) {
        // The shake: ever smaller swings either way, back to upright.
        struct Swing {
            float at, degrees, duration;
        };
        // Each swing starts where the one before ends: 1/12 + 0.15 = 0.2333, then + 0.1167 = 0.35,
        // and so on. The last brings the egg upright at 0.5 seconds, a quarter of a second before
        // the crack. A changed duration means moving the later start times too.
        constexpr Swing kSwings[] = {{0.0f, 10.0f, 1.0f / 12.0f}, {1.0f / 12.0f, -8.0f, 0.15f},
                                     {0.2333f, 6.0f, 0.1167f},    {0.35f, -4.0f, 1.0f / 12.0f},
                                     {0.4333f, 2.0f, 0.05f},      {0.4833f, 0.0f, 1.0f / 60.0f}};
        for (const Swing& s : kSwings)
            seq.Insert(s.at,
                       Tweens::LocalRotateZ(egg->transform(), s.degrees, s.duration).SetEase(Ease::OutQuad));
    }
    seq.InsertCallback(0.75f, play(&HatchingEggController::sfxEggCrack));
    // The whole egg and its halves change places in one step, so that there is no frame with both
    // or neither.
    seq.InsertCallback(0.8125f, [self] {
        HatchingEggController* panel = self.Get();
        if (!panel) return;
        SetShown(panel->imageEggFull.Get(), false);
        SetShown(panel->ImageEggHalfTop.Get(), true);
        SetShown(panel->imageEggHalfBottom.Get(), true);
        // The object has to be active before Play, since ResetForShow switches it off between
        // showings.
        if (ResultConfetti* confetti = panel->rectParticleConfetti.Get()) {
            confetti->gameObject()->SetActive(true);
            confetti->Play();
        }
    });
    // The top half rises 100 units and the bottom one falls 50, measured in their parent, which is
    // scaled down: at about 0.275 the top moves some 27 canvas units on the reference screen.
    if (engine::Image* top = ImageEggHalfTop.Get())
        seq.Insert(0.8125f,
                   Tweens::LocalMoveY(top->transform(), top->transform()->LocalPosition().y + 100.0f, 0.5f)
                       .SetEase(Ease::OutQuad));
    if (engine::Image* bottom = imageEggHalfBottom.Get())
        seq.Insert(0.8125f, Tweens::LocalMoveY(bottom->transform(),
                                               bottom->transform()->LocalPosition().y - 50.0f, 0.5f)
                                .SetEase(Ease::OutQuad));
    // The fade overlaps the second half of the movement, which ends at 0.8125 + 0.5 = 1.3125. The
    // halves are hidden at that same moment, when the tiles take over.
    for (engine::Image* half : {ImageEggHalfTop.Get(), imageEggHalfBottom.Get()})
        if (half) seq.Insert(1.0625f, FadeGraphic(half, 1.0f, 0.0f, 0.5f).SetEase(Ease::OutQuad));
    seq.InsertCallback(1.3125f, [self] {
        HatchingEggController* panel = self.Get();
        if (!panel) return;
        SetShown(panel->ImageEggHalfTop.Get(), false);
        SetShown(panel->imageEggHalfBottom.Get(), false);
        SetShown(panel->rectRewardsContainer.Get(), true);
        SetShown(panel->rectParticleRay.Get(), true);
    });
    if (RectTransform* ray = rectParticleRay.Get())
        seq.Insert(1.3125f, ScaleFrom(ray, 0.0f, 1.0f, 0.5f).SetEase(Ease::OutQuad));
    // Tiles pop with a stronger overshoot than the egg, all at once. Slots without a tile are
    // passed over.
    for (auto& handle : hatchingEggRewards_)
        if (HatchingEggRewardUI* tile = handle.Get())
            seq.Insert(1.3125f, ScaleFrom(tile, 0.0f, 1.0f, 0.375f).SetEase(Ease::OutBack, 4.0f));
    AddButtonsByType(seq, HatchingDuration);
}

// Adds the buttons to the timeline at time at. A normal claim brings the claim view, the other
// types the double claim view. The callback shows the view and its refusing button, while the
// tweens beside it scale the placements up from nothing.
void HatchingEggController::AddButtonsByType(engine::SequenceHandle& seq, float at) {
    engine::Handle<HatchingEggController> self(this);
    const bool claim = type_ == Type::NomalClaim;
    RectTransform* positive = claim ? rectButtonClaimPositive.Get() : rectButtonDoubleClaimPositive.Get();
    RectTransform* negative = claim ? rectButtonClaimNegative.Get() : rectButtonDoubleClaimNegative.Get();
    // Copied for the callback, so the timeline keeps to the type it was built for even if
    // Initialize sets another before it fires.
    const Type type = type_;
    seq.InsertCallback(at, [self, type] {
        HatchingEggController* panel = self.Get();
        if (!panel) return;
        if (type == Type::NomalClaim) {
            SetShown(panel->rectClaim.Get(), true);
            SetButton(panel->buttonClaimNegative.Get(), true);
            return;
        }
        SetShown(panel->rectDoubleClaim.Get(), true);
        // The second egg is granted already: nothing more is offered.
        if (type == Type::Claimed) SetShown(panel->rectButtonDoubleClaimPositive.Get(), false);
        SetButton(panel->buttonDoubleClaimNegative.Get(), true);
    });
    // With the second egg claimed the offering button is hidden, so there is nothing to scale in.
    if (positive && type_ != Type::Claimed)
        seq.Insert(at, ScaleFrom(positive, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutBack));
    if (negative) seq.Insert(at, ScaleFrom(negative, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutBack));
}

// Both timelines count, because the entrance hands over to the hatching; the pop of the buttons is
// part of the second.
bool HatchingEggController::IsHatching() const {
    return sequenceShow_.IsActive() || sequenceHatchingEgg_.IsActive();
}

void HatchingEggController::HidePanel() {
    HidePanel(nullptr);
}

// Hides at once, with no closing animation, so onComplete has already run when this returns.
void HatchingEggController::HidePanel(std::function<void()> onComplete) {
    TogglePanel(false);
    if (onComplete) onComplete();
}

// Switches the canvas rather than the panel's object, which stays active while closed. The coin
// counter has an object of its own and is switched with it.
void HatchingEggController::TogglePanel(bool isVisible) {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(isVisible);
    SetShown(panelCoins.Get(), isVisible);
    if (!isVisible)
        if (ResultConfetti* confetti = rectParticleConfetti.Get()) confetti->Hide();
}

// The way in for an egg that has not been claimed: it is shown with the normal claim buttons.
// Without an egg the panel stays as it is and an error is logged.
void HatchingEggController::Open(const std::optional<SurpriseEgg>& egg) {
    if (!egg) {
        engine::Log::Error("HatchingEggController: opened without an egg");
        return;
    }
    Initialize(*egg, Type::NomalClaim);
    ShowPanel();
}

// The canvas switch that TogglePanel sets is the record of being open; there is no separate flag
// to keep in step.
bool HatchingEggController::IsOpen() const {
    const engine::Canvas* c = canvas.Get();
    return c && c->Enabled();
}

// The order matters: completing the entrance creates the hatching timeline, which the second check
// then finds active and completes as well. The other way round, the hatching would start and be
// left running.
void HatchingEggController::JumpToEnd() {
    // The entrance's end starts the hatching; the hatching's end shows the buttons.
    if (sequenceShow_.IsActive()) sequenceShow_.Complete();
    if (sequenceHatchingEgg_.IsActive()) sequenceHatchingEgg_.Complete();
}

void HatchingEggController::ShowNoVideoMessage() const {
    engine::PlatformServices::ShowMessageBox(NoVideoTitle, NoVideoMessage, {"Ok"});
}

std::string HatchingEggController::ClaimPlacement() const {
    return surpriseEgg_.type == SurpriseEgg::Type::Golden ? ClaimPlacementGolden : ClaimPlacementNormal;
}

std::string HatchingEggController::DoubleClaimPlacement() const {
    return surpriseEgg_.type == SurpriseEgg::Type::Golden ? DoubleClaimPlacementGolden
                                                          : DoubleClaimPlacementNormal;
}

// Claims the egg for a video. With no video ready a message is shown and nothing changes, so the
// player can try again or refuse. Otherwise the timelines are run to their end first, so that the
// tiles are in place for the coins to fly from.
void HatchingEggController::ClaimRewards() {
    if (!AdMediationKit::Instance()->IsRewardedReady()) {
        ShowNoVideoMessage();
        return;
    }
    JumpToEnd();
    engine::Handle<HatchingEggController> self(this);
    // Once the video is done the claim view gives way to the double claim view, which offers one
    // more egg. The refusing button needs both switches here, its placement and the button inside
    // it.
    ClaimRewards([self] {
        HatchingEggController* panel = self.Get();
        if (!panel) return;
        SetShown(panel->rectClaim.Get(), false);
        SetShown(panel->rectButtonClaimNegative.Get(), false);
        SetButton(panel->buttonClaimNegative.Get(), false);
        SetShown(panel->rectDoubleClaim.Get(), true);
        SetShown(panel->rectButtonDoubleClaimNegative.Get(), true);
        SetButton(panel->buttonDoubleClaimNegative.Get(), true);
    });
}

void HatchingEggController::ClaimRewards(std::function<void()> onCompleteWatchingRewardedVideo) {
    ClaimEggRewards(ClaimPlacement(), std::move(onCompleteWatchingRewardedVideo));
}

// An empty placement stands for no video, which makes ClaimEggRewards grant the egg straight away.
void HatchingEggController::ClaimRewards(bool isWatchingRewardedVideo) {
    ClaimEggRewards(isWatchingRewardedVideo ? ClaimPlacement() : std::string(), nullptr);
}

// Without a placement the egg is granted before this returns and the callback is not used. With
// one, the grant waits for the host to report the video, and the callback runs just before it, so
// the new buttons are up when the coins start to fly. Without a host nothing is granted.
void HatchingEggController::ClaimEggRewards(const std::string& rewardedVideoPlacementId,
                                            std::function<void()> onCompleteWatchingRewardedVideo) {
    if (rewardedVideoPlacementId.empty()) {
        Grant(surpriseEgg_);
        return;
    }
    GameHost* host = GameHost::Current();
    if (!host) {
        engine::Log::Error("HatchingEggController: no host to show the claim video");
        return;
    }
    engine::Handle<HatchingEggController> self(this);
    host->ShowRewardedAds(rewardedVideoPlacementId,
                          [self, done = std::move(onCompleteWatchingRewardedVideo)] {
                              if (done) done();
                              if (HatchingEggController* panel = self.Get())
                                  panel->Grant(panel->surpriseEgg_);
                          });
}

// The second egg follows the same steps as the claim: no video, no change; otherwise finish the
// timelines and show the video under the placement for this egg's type.
void HatchingEggController::ClaimDoubleRewards() {
    if (!AdMediationKit::Instance()->IsRewardedReady()) {
        ShowNoVideoMessage();
        return;
    }
    JumpToEnd();
    DoubleClaimEggRewards(DoubleClaimPlacement(), [] {});
}

void HatchingEggController::DoubleClaimEggRewards(const std::string& rewardedVideoPlacementId,
                                                  std::function<void()> onCompleteWatchingRewardedVideo) {
    GameHost* host = GameHost::Current();
    if (!host) {
        engine::Log::Error("HatchingEggController: no host to show the second egg's video");
        return;
    }
    engine::Handle<HatchingEggController> self(this);
    host->ShowRewardedAds(rewardedVideoPlacementId,
                          [self, done = std::move(onCompleteWatchingRewardedVideo)] {
                              if (done) done();
                              HatchingEggController* panel = self.Get();
                              if (!panel) return;
                              // The second egg is drawn after the video, of the same type as the
                              // first. Its rewards are validated before they are granted and
                              // shown, so the tiles match what was paid.
                              SurpriseEgg egg = SurpriseEggs::Random(panel->surpriseEgg_.type);
                              egg.ValidateRewards();
                              panel->Grant(egg);
                              // Claimed makes the new egg play the whole entrance and hatching
                              // again but end with a single button, so there is no third egg.
                              panel->Initialize(egg, Type::Claimed);
                              panel->ShowPanel();
                          });
}

// Pays the egg out and, if that added coins, sends them flying to the panel's counter. The egg may
// be another than the one on show, as with the second egg. Other rewards are granted without any
// flight.
void HatchingEggController::Grant(const SurpriseEgg& egg) {
    // The payment is taken from the balance, not from the reward texts: a balance going from 120
    // to 170 makes 50 coins fly, however many rewards they came from.
    const int64_t before = UserData::Coins();
    egg.ClaimRewards();
    const int64_t paid = UserData::Coins() - before;
    PanelCoins* target = panelCoins.Get();
    if (paid <= 0 || !target) return;
    // The coins fly from the coin tile when there is one, else from the middle of the tiles.
    const engine::Transform* from = rectRewardsContainer ? rectRewardsContainer->transform() : transform();
    // Stops at the first coin reward that has a tile. Both lengths are checked, since the tiles
    // may be fewer than the rewards of the egg being granted.
    for (size_t i = 0; i < egg.rewards.size() && i < hatchingEggRewards_.size(); ++i)
        if (egg.rewards[i].type == Reward::Type::Currency && egg.rewards[i].data.starts_with("coins"))
            if (HatchingEggRewardUI* tile = hatchingEggRewards_[i].Get()) {
                from = tile->transform();
                break;
            }
    const Vector3 p = from->Position();
    // Counted before the effect is asked to start, so a landing can never be reported ahead of its
    // flight.
    ++coinFlights_;
    engine::Handle<HatchingEggController> self(this);
    // The effect takes an int, so a larger payment is cut to INT32_MAX for the flight; the balance
    // already holds the full sum.
    CurrencyEffectController::Instance()->SpawnCurrency(
        static_cast<int>(std::min<int64_t>(paid, INT32_MAX)), {p.x, p.y}, target, true, "", std::nullopt,
        std::nullopt, [self] {
            HatchingEggController* panel = self.Get();
            if (!panel) return;
            // Held at zero, because the time limit in CloseAfterCoins may have reset the count
            // before a late flight lands.
            panel->coinFlights_ = std::max(0, panel->coinFlights_ - 1);
            // The last landing closes the panel, but only if a close was asked for; after a claim
            // by video it stays open for the next offer.
            if (panel->coinFlights_ == 0 && panel->closeWhenLanded_) {
                panel->closeWhenLanded_ = false;
                panel->HidePanel();
            }
        });
}

// Closes now if no coins are in the air. Otherwise it leaves a note in closeWhenLanded_, and
// whichever comes first, the last landing or the time limit, clears the note and hides the panel.
void HatchingEggController::CloseAfterCoins() {
    if (coinFlights_ > 0) {
        closeWhenLanded_ = true;
        // A flight that never lands (no coin record in the effect) must not keep the owner waiting.
        engine::Handle<HatchingEggController> self(this);
        Tweens::DelayedCall(CloseAfterCoinsAtMost,
                            [self] {
                                HatchingEggController* panel = self.Get();
                                // The note is gone if the coins have landed or the panel has been
                                // shown again, and then there is nothing to close.
                                if (!panel || !panel->closeWhenLanded_) return;
                                panel->closeWhenLanded_ = false;
                                // Flights that did not report back are forgotten, or they would
                                // hold up the next close as well.
                                panel->coinFlights_ = 0;
                                panel->HidePanel();
                            })
            .SetUnscaledTime(true)
            .SetTarget(this);
        return;
    }
    HidePanel();
}

void HatchingEggController::ButtonClaimNegative_onClick() {
    // No thanks to the video: the egg is still granted, once, and the panel closes after its coins.
    SetButton(buttonClaimNegative.Get(), false);
    if (engine::Button* b = buttonClaimPositive.Get()) b->SetInteractable(false);
    // Brings the tiles to rest first, so that the coins leave from where the tile finally stands.
    // The grant that follows is immediate, so its flight is counted by the time CloseAfterCoins
    // looks.
    JumpToEnd();
    ClaimRewards(false);
    CloseAfterCoins();
}

// Grants nothing, as the egg on show was paid before this button appeared; coins from that payment
// may still be flying, hence the waiting close.
void HatchingEggController::ButtonDoubleClaimNegative_onClick() {
    SetButton(buttonDoubleClaimNegative.Get(), false);
    if (engine::Button* b = buttonDoubleClaimPositive.Get()) b->SetInteractable(false);
    CloseAfterCoins();
}

// --- the panel built in code ---

namespace {

// The egg's middle, from the screen's middle, in canvas units of the 1080 × 1920 reference screen.
constexpr float kEggY = 200.0f;
// The whole egg is drawn at three canvas units per unit of its picture (130 × 150).
constexpr float kEggUnit = 3.0f;
// The shell halves are pictures of 130 × 92 units, the top one from the egg's top down, the bottom one up
// from its foot; their middles lie 29 units above and below the egg's. They rest 633 units apart in their
// parent, which is scaled down to match the whole egg.
constexpr float kHalfUnits =
    (HatchingEggController::HalfTopRestY - HatchingEggController::HalfBottomRestY) / 58.0f;
// With the rest positions 633 apart, a picture unit is 633 / 58 ≈ 10.9 units in the halves'
// parent, so the parent is scaled by 3 / 10.9 ≈ 0.275 to come back to three canvas units.
constexpr float kHalvesScale = kEggUnit / kHalfUnits;
// The tiles: their size, and a row of four.
constexpr Vector2 kTileSize{240, 290};
// Four tiles in 1040 units give a pitch of 260, which leaves 20 between tiles 240 wide; the row
// height leaves 30 between tiles 290 high.
constexpr Vector2 kRowSize{1040, 320};

// Screen pixels per canvas unit, set when the panel is built: pictures are rasterised at the pixel size
// they are drawn at.
float g_pixelsPerUnit = 1.0f;

// Rounds to whole pixels and asks for at least one each way, so that a small scale cannot give an
// empty picture. g_pixelsPerUnit has to be set by then.
std::shared_ptr<engine::Sprite> Picture(std::string_view name, float unitsW, float unitsH) {
    const int w = std::max(1, static_cast<int>(std::lround(unitsW * g_pixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(unitsH * g_pixelsPerUnit)));
    return UiBuilder::Picture(name, w, h);
}

RectTransform* At(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    return UiBuilder::At(name, parent, anchor, position, size);
}

// A picture on rt drawn at size canvas units (by default rt's own size, for a rectangle anchored at one
// point).
engine::Image* AddPicture(RectTransform* rt, std::string_view picture, bool raycast = false,
                          std::optional<Vector2> drawnAt = std::nullopt) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // A stretched rectangle's size delta is relative to its parent and not its real size, so
    // callers with such a rectangle pass drawnAt.
    const Vector2 size = drawnAt.value_or(rt->SizeDelta());
    image->SetSprite(Picture(picture, size.x, size.y));
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Text* LabelOn(const std::string& name, engine::Transform* parent, const std::string& text, float size,
                      Color color) {
    engine::Text* label = UiBuilder::Label(name, parent, text, size, color);
    label->SetFontStyle(engine::Text::FontStyle::Bold);
    label->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Overflow);
    // The labels pop in with their tiles and buttons: glyphs of the size at rest, drawn scaled meanwhile.
    label->SetGlyphsAtCanvasScale(true);
    return label;
}

// A label with a dark copy a little below it, so that white text stands out on any colour.
engine::Text* ShadowedLabel(const std::string& name, engine::Transform* parent, const std::string& text,
                            float size, Color color, float drop) {
    // The shadow is made first so that it lies under the label. Moving both offsets by the same
    // amount shifts it down without changing its size.
    RectTransform* shadowArea = UiBuilder::Fill(name + " Shadow", parent);
    shadowArea->SetOffsetMin({0, -drop});
    shadowArea->SetOffsetMax({0, -drop});
    engine::Text* shadow =
        LabelOn("Text", shadowArea->transform(), text, size, Color{0.09f, 0.12f, 0.22f, 0.55f});
    RectTransform* area = UiBuilder::Fill(name, parent);
    engine::Text* label = LabelOn("Text", area->transform(), text, size, color);
    auto* follow = area->gameObject()->AddComponent<TextShadow>();
    follow->source = label;
    follow->shadow = shadow;
    return label;
}

// A button on a placement that the timeline scales in: the placement holds the button, which fills it.
ButtonEx* PlacedButton(const std::string& name, engine::Transform* parent, Vector2 position, Vector2 size,
                       std::string_view body, const std::string& text, float textSize, bool video,
                       RectTransform** placement, engine::Text** labelOut = nullptr) {
    // Anchored to the bottom middle of the view, so positions count upward from the screen's foot.
    // The placement is what the timeline scales and the view logic hides; the button inside keeps
    // its own switch.
    RectTransform* place = At(name, parent, {0.5f, 0.0f}, position, size);
    *placement = place;
    RectTransform* face = UiBuilder::Fill("Button", place->transform());
    engine::Image* plate = AddPicture(face, body, true, size);
    RectTransform* area = UiBuilder::Fill("Text Area", face->transform());
    area->SetOffsetMin({video ? 40.0f : 0.0f, size.y * 0.09f});
    // Keeps the text clear of the video icon: centred 78 units in from the right edge and 104
    // wide, the icon reaches 130 units in, and the text ends at 140.
    if (video) area->SetOffsetMax({-140, 0});
    engine::Text* label = ShadowedLabel("Label", area->transform(), text, textSize, Color::White(), 5.0f);
    if (labelOut) *labelOut = label;
    if (video) {
        RectTransform* icon = At("Video", face->transform(), {1.0f, 0.5f}, {-78, 8}, {104, 78});
        AddPicture(icon, "hud_video");
    }
    auto* button = face->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    return button;
}

// The template of one reward tile: the plate, and over it the contents that hold the thumbnails (a
// picture; a glass outline with its water and face) and the amount.
void BuildTile(engine::GameObject& root) {
    RectTransform* rt = RectTransform::Of(&root);
    // Anchored at one point in the middle, because Initialize places tiles by their distance from
    // the row's centre.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(kTileSize);
    auto* plate = root.AddComponent<engine::Image>();
    plate->SetSprite(Picture("egg_reward_tile", kTileSize.x, kTileSize.y));
    plate->SetRaycastTarget(false);
    auto* tile = root.AddComponent<HatchingEggRewardUI>();

    // The contents are apart from the plate, so they can be moved without it; ResetForShow brings
    // them back to the middle.
    RectTransform* contents = UiBuilder::Fill("Contents", root.transform());
    tile->rectContentsContainer = contents;
    constexpr float kThumbY = 30.0f;
    RectTransform* thumb =
        At("Default Thumbnail", contents->transform(), {0.5f, 0.5f}, {0, kThumbY}, {150, 150});
    auto* defaultImage = thumb->gameObject()->AddComponent<engine::Image>();
    defaultImage->SetRaycastTarget(false);
    defaultImage->SetPreserveAspect(true);
    tile->imageDefaultThumbnail = defaultImage;
    RectTransform* powerup =
        At("Powerup Thumbnail", contents->transform(), {0.5f, 0.5f}, {0, kThumbY}, {150, 150});
    engine::Image* powerupImage = AddPicture(powerup, "hud_hint");
    tile->imagePowerupThumbnail = powerupImage;

    const Vector2 glassSize =
        Vector2{HatchingEggRewardUI::GlassPicturePixelsWide, HatchingEggRewardUI::GlassPicturePixelsHigh} *
        HatchingEggRewardUI::GlassSizeMultiplier;
    RectTransform* glass =
        At("Glass Thumbnail", contents->transform(), {0.5f, 0.5f}, {0, kThumbY + 4}, glassSize);
    tile->rectGlassThumbnail = glass;
    RectTransform* water = UiBuilder::Fill("Water", glass->transform());
    // The water fills its parent, so its own size delta does not tell how large it is drawn; the
    // glass size is passed instead.
    engine::Image* waterImage = AddPicture(water, "egg_tile_water", false, glassSize);
    tile->imageGlassColorThumbnail = waterImage;
    RectTransform* outline = At("Outline", glass->transform(), {0.5f, 0.5f}, {0, 0}, glassSize);
    auto* outlineImage = outline->gameObject()->AddComponent<engine::Image>();
    outlineImage->SetRaycastTarget(false);
    tile->imageGlassOutlineThumbnail = outlineImage;
    RectTransform* face = At("Face", glass->transform(), {0.5f, 0.5f}, {0, -glassSize.y * 0.1f}, {90, 54});
    auto* faceImage = face->gameObject()->AddComponent<engine::Image>();
    faceImage->SetRaycastTarget(false);
    tile->imageGlassFaceThumbnail = faceImage;

    RectTransform* amount = At("Amount", contents->transform(), {0.5f, 0.0f}, {0, 50}, {220, 70});
    tile->textAmount = ShadowedLabel("Label", amount->transform(), "0", 58, Color::White(), 5.0f);

    // The thumbnails are shown at their pictures' own pixel size, so these are drawn at the canvas size
    // they take, whatever the screen.
    tile->spriteRewardCoinsThumbnail = UiBuilder::Picture("coin", 150, 150);
    tile->spriteRewardHintThumbnail = UiBuilder::Picture("hud_hint", 150, 150);
    tile->DisplayThumbnail(0);
}

}  // namespace

// Builds the closed panel and returns its controller, which has no egg yet; Open gives it one.
// Pieces are added from back to front, since later siblings draw over earlier ones: overlay, rays,
// counter, tiles, halves, whole egg, confetti, then the buttons.
HatchingEggController* HatchingEggController::Create() {
    RectTransform* root = RectTransform::CreateObject("Hatching Egg Screen");
    auto* scaler = root->gameObject()->AddComponent<engine::CanvasScaler>();
    // Must come before the first picture is made, as Picture reads it. The tile template reads it
    // too, each time a tile is built later on.
    g_pixelsPerUnit = scaler->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
    auto* canvasComponent = root->gameObject()->AddComponent<engine::Canvas>();
    canvasComponent->SetSortingOrder(SortingOrder);
    root->gameObject()->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* top = root->transform();

    // The dark overlay takes every press, so that nothing behind the panel is reached.
    RectTransform* overlayArea = UiBuilder::Fill("Overlay", top);
    auto* overlay = overlayArea->gameObject()->AddComponent<engine::Image>();
    overlay->SetColor({0, 0, 0, 0.8f});
    overlay->SetRaycastTarget(true);

    RectTransform* rayArea = At("Ray", top, {0.5f, 0.5f}, {0, kEggY}, {1100, 1100});
    engine::Image* ray = AddPicture(rayArea, "result_rays");
    ray->SetColor({1, 1, 1, 0.6f});
    rayArea->gameObject()->SetActive(false);

    // The panel's own coin counter, where the result screen has its.
    RectTransform* coinSlot = At("PanelCoins", top, {1.0f, 1.0f}, {-165, -112}, {290, 90});
    PanelCoins* coins = PanelCoins::Create(coinSlot);
    coins->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});

    RectTransform* rewards = At("Rewards", top, {0.5f, 0.5f}, {0, kEggY - 40}, kRowSize);
    rewards->gameObject()->SetActive(false);

    RectTransform* halves = At("Egg Halves", top, {0.5f, 0.5f}, {0, kEggY - 75.0f * kHalvesScale}, {10, 10});
    halves->transform()->SetLocalScale({kHalvesScale, kHalvesScale, 1.0f});
    // About 1419 units wide here, which the parent's scale brings back to 130 × 3 = 390, the width
    // of the whole egg. The halves therefore line up with it when they take its place.
    const Vector2 halfSize{130.0f * kHalfUnits, 92.0f * kHalfUnits};
    RectTransform* topHalf = At("Half Top", halves->transform(), {0.5f, 0.5f}, {0, HalfTopRestY}, halfSize);
    RectTransform* bottomHalf =
        At("Half Bottom", halves->transform(), {0.5f, 0.5f}, {0, HalfBottomRestY}, halfSize);
    auto* topImage = topHalf->gameObject()->AddComponent<engine::Image>();
    auto* bottomImage = bottomHalf->gameObject()->AddComponent<engine::Image>();
    // They stay hidden, and without a picture, until Initialize gives them one and the hatching
    // shows them.
    for (engine::Image* half : {topImage, bottomImage}) {
        half->SetRaycastTarget(false);
        half->gameObject()->SetActive(false);
    }

    RectTransform* eggArea = At("Egg", top, {0.5f, 0.5f}, {0, kEggY}, {130 * kEggUnit, 150 * kEggUnit});
    auto* eggImage = eggArea->gameObject()->AddComponent<engine::Image>();
    eggImage->SetRaycastTarget(false);

    RectTransform* confettiArea = At("Confetti", top, {0.5f, 0.5f}, {0, kEggY}, {10, 10});
    auto* confetti = confettiArea->gameObject()->AddComponent<ResultConfetti>();
    confetti->pieceSprite = Picture("result_confetti", 26, 16);
    confetti->origins = {{-120.0f, 0.0f}, {120.0f, 0.0f}};

    // --- the two button views ---
    RectTransform* claimView = UiBuilder::Fill("Claim", top);
    RectTransform* claimPositive = nullptr;
    RectTransform* claimNegative = nullptr;
    ButtonEx* claim = PlacedButton("Button Claim", claimView->transform(), {0, 560}, {600, 170},
                                   "egg_button_claim", "CLAIM", 72, true, &claimPositive);
    ButtonEx* noThanks = PlacedButton("Button No Thanks", claimView->transform(), {0, 380}, {400, 110},
                                      "egg_button_no_thanks", "NO THANKS", 46, false, &claimNegative);
    claimView->gameObject()->SetActive(false);

    // Uses the same two heights as the claim view, 560 and 380, so that when one view replaces the
    // other the new buttons stand where the old ones were.
    RectTransform* doubleView = UiBuilder::Fill("Double Claim", top);
    RectTransform* doublePositive = nullptr;
    RectTransform* doubleNegative = nullptr;
    engine::Text* doubleNegativeLabel = nullptr;
    ButtonEx* another = PlacedButton("Button Another Egg", doubleView->transform(), {0, 560}, {680, 170},
                                     "egg_button_another", "ONE MORE EGG", 56, true, &doublePositive);
    ButtonEx* close =
        PlacedButton("Button Close", doubleView->transform(), {0, 380}, {400, 110}, "egg_button_no_thanks",
                     "NO THANKS", 46, false, &doubleNegative, &doubleNegativeLabel);
    doubleView->gameObject()->SetActive(false);
    // The refusing buttons are also off inside their hidden views; AddButtonsByType, or the end of
    // the claim video, switches them on.
    for (ButtonEx* b : {noThanks, close})
        SetButton(b, false);

    auto* panel = root->gameObject()->AddComponent<HatchingEggController>();
    panel->canvas = canvasComponent;
    panel->rectCanvas = root;
    panel->imageBackgroundOverlay = overlay;
    panel->imageEggFull = eggImage;
    panel->ImageEggHalfTop = topImage;
    panel->imageEggHalfBottom = bottomImage;
    panel->rectRewardsContainer = rewards;
    // The row's size is set in the template because Initialize reads it back for the row height
    // and the tile pitch.
    panel->rectRewardsRowTemplate = engine::Prefab("Rewards Row", [](engine::GameObject& row) {
        RectTransform* rt = RectTransform::Of(&row);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(kRowSize);
    });
    panel->hatchingEggRewardTemplate = engine::Prefab("Reward Tile", BuildTile);
    panel->rectClaim = claimView;
    panel->rectButtonClaimPositive = claimPositive;
    panel->rectButtonClaimNegative = claimNegative;
    panel->buttonClaimPositive = claim;
    panel->buttonClaimNegative = noThanks;
    panel->rectDoubleClaim = doubleView;
    panel->rectButtonDoubleClaimPositive = doublePositive;
    panel->rectButtonDoubleClaimNegative = doubleNegative;
    panel->buttonDoubleClaimPositive = another;
    panel->buttonDoubleClaimNegative = close;
    panel->textDoubleClaimNegative = doubleNegativeLabel;
    panel->rectParticleConfetti = confetti;
    panel->rectParticleRay = rayArea;
    panel->panelCoins = coins;
    const Vector2 eggPixels{130 * kEggUnit, 150 * kEggUnit};
    int kind = 0;
    // The order is tied to the egg type, which Initialize uses as the index into these assets:
    // normal at 0, golden at 1. The halves are rasterised at the 390 × 276 canvas units they cover
    // after scaling, not at their larger size inside the scaled parent.
    for (const char* name : {"egg_normal", "egg_golden"}) {
        const std::string n(name);
        panel->surpriseEggAssets[static_cast<size_t>(kind++)] = {
            Picture(n, eggPixels.x, eggPixels.y), Picture(n + "_half_top", 130 * kEggUnit, 92 * kEggUnit),
            Picture(n + "_half_bottom", 130 * kEggUnit, 92 * kEggUnit)};
    }
    // Closed until opened, also when it woke as it was added (outside a scene being built), before its
    // pieces were set.
    panel->TogglePanel(false);
    return panel;
}

}  // namespace brimful
