/*
 * Flies a currency's icons from a screen point into a panel, while the amount is held back in the
 * panel's valueToBeAdded. SpawnCurrency finds the record by the panel's Id, starts the flight
 * through Spawn and optionally shows the badge and the information text. Each icon runs its own
 * tween sequence that ends in Land, which gives one share back and, on the last icon, whatever is
 * left. The icons of one flight share a Flight object, and the callbacks hold handles, so objects
 * destroyed in the meantime are skipped.
 */
#include "game/ui/CurrencyEffectController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/VogController.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelCurrency.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Templates are drawn in the units of the 1080-wide reference screen; the effect's canvas counts screen
// pixels, so each copy is sized for the screen it appears on.
float UiScale() {
    // At 1440 pixels wide this gives 1.33, so a 110-unit icon becomes about 147 pixels. It is
    // separate from scaleFactor, which divides by ReferenceWidth and sizes only the burst.
    return static_cast<float>(engine::Screen::Width()) / 1080.0f;
}

// Pictures are rasterised at twice their reference size, so they stay sharp on large screens.
constexpr float PictureDensity = 2.0f / Art::PixelsPerUnit;

constexpr float IconSize = 110.0f;

// A haptic tick through the services controller, when it runs; the effect never starts it.
void Tap() {
    if (auto* vog = engine::Engine::Current().FindObjectOfType<VogController>()) vog->TriggerTaptic(1.0f);
}

// An empty clip is skipped, which lets a record leave out its sounds.
void Play(const AudioManager::Clip& clip) {
    if (clip) AudioManager::Instance()->Play(clip, false);
}

// Places a copy at a world position of the screen canvas, at local depth 0.
void PlaceAt(engine::Transform* t, Vector2 position) {
    t->SetPosition({position.x, position.y, 0});
    // Setting the world position can leave some local depth, so z is cleared afterwards while the
    // converted x and y stay.
    Vector3 local = t->LocalPosition();
    local.z = 0;
    t->SetLocalPosition(local);
}

}  // namespace

// What the icons of one flight share: the target, the amount each landing gives back, and the count.
struct CurrencyEffectController::Flight {
    engine::Handle<PanelCurrency> target;
    int icons = 0;
    int landed = 0;
    // Share of one landing, rounded down; what rounding leaves over stays in remainder until the
    // last icon.
    int64_t step = 0;
    // What the landings have not given back yet; the last one gives it all.
    int64_t remainder = 0;
    AudioManager::Clip soundFinished;
    std::function<void()> onComplete;
};

// Limits are inclusive and the result is not monotonic: 10 gives 10 icons, 11 gives 5, 90 gives 9,
// 91 gives 15 and 201 gives 25.
int CurrencyEffectController::IconCount(int count) {
    if (count <= 10) return count;
    if (count <= 50) return 5;
    if (count <= 90) return 9;
    if (count <= 150) return 15;
    if (count <= 200) return 20;
    return 25;
}

CurrencyEffectController::Currency CurrencyEffectController::CoinRecord() {
    Currency coin;
    coin.id = std::string(PanelCoins::CoinId);
    coin.icon = engine::Prefab("CoinIcon", [](GameObject& root) {
        engine::RectTransform* rt = engine::RectTransform::Of(&root);
        rt->SetSizeDelta(Vector2{IconSize, IconSize} * UiScale());
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite(Art::LoadSprite("coin", IconSize * PictureDensity, IconSize * PictureDensity));
        image->SetRaycastTarget(false);
    });
    coin.panel = engine::Prefab("CoinBadge", [](GameObject& root) {
        const float s = UiScale();
        engine::RectTransform* rt = engine::RectTransform::Of(&root);
        rt->SetSizeDelta(Vector2{272, 102} * s);
        // ShowBadge fades the alpha of this group, so the plate and the label vanish together;
        // without it the badge would stay opaque until destroyed.
        root.AddComponent<engine::CanvasGroup>();
        // The plate of the coin panel behind the count, so that a white count reads on any background.
        auto* plate = root.AddComponent<engine::Image>();
        plate->SetSprite(Art::LoadSprite("coin_panel", 272 * PictureDensity, 102 * PictureDensity));
        plate->SetRaycastTarget(false);
        engine::Text* label = UiBuilder::Label("Text", root.transform(), "", 70 * s, engine::Color::White());
        label->SetFontStyle(engine::Text::FontStyle::Bold);
        label->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Overflow);
    });
    coin.textInformation = engine::Prefab("CoinInformation", [](GameObject& root) {
        const float s = UiScale();
        engine::RectTransform* rt = engine::RectTransform::Of(&root);
        rt->SetSizeDelta(Vector2{700, 90} * s);
        // Above the badge: the copy is shifted by its own local position.
        rt->SetAnchoredPosition(Vector2{0, 120} * s);
        auto* label = root.AddComponent<engine::Text>();
        label->SetFontSize(56 * s);
        label->SetAlignment(engine::TextAnchor::MiddleCenter);
        label->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Overflow);
        label->SetColor(engine::Color::White());
        label->SetRaycastTarget(false);
    });
    coin.soundReward = AudioManager::LoadSound("coin_reward");
    coin.soundFinished = AudioManager::LoadSound("coin");
    return coin;
}

void CurrencyEffectController::Awake() {
    Singleton<CurrencyEffectController>::Awake();
    if (gameObject()->IsDestroying()) return;
    // A canvas of its own without a scaler: its units are screen pixels, like the positions it is given.
    engine::RectTransform::Of(gameObject());
    if (!GetComponent<engine::Canvas>())
        gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(SortingOrder);
    // Records present before waking are kept as they are; the coin record is not added beside
    // them.
    if (currencies.empty()) currencies.push_back(CoinRecord());
}

void CurrencyEffectController::Start() {
    scaleFactor = static_cast<float>(engine::Screen::Width()) / ReferenceWidth;
}

void CurrencyEffectController::Update() {
    // Follows a resized window. Spawn reads the value at launch, so icons already flying keep
    // their burst distance.
    scaleFactor = static_cast<float>(engine::Screen::Width()) / ReferenceWidth;
}

void CurrencyEffectController::SpawnCurrency(int count, Vector2 position, PanelCurrency* target,
                                             bool showText, const std::string& information,
                                             std::optional<engine::Color> color,
                                             std::optional<Vector2> positionModifier,
                                             std::function<void()> onComplete) {
    if (!target) return;
    auto record = std::find_if(currencies.begin(), currencies.end(),
                               [&](const Currency& c) { return c.id == target->Id(); });
    if (record == currencies.end()) return;
    // A copy: the flight's callbacks may outlive a change of the records.
    const Currency chosen = *record;
    // The callback goes to the flight alone; the texts below run on their own timing and do not
    // delay it.
    Spawn(chosen.icon, count, position, target, chosen.soundReward, chosen.soundFinished,
          std::move(onComplete));
    if (!showText) return;
    const Vector2 offset = positionModifier.value_or(Vector2{0, 0});
    if (chosen.textInformation && !information.empty())
        ShowInformation(chosen, information, position, offset);
    ShowBadge(chosen, count, position, color.value_or(engine::Color::White()), offset);
}

void CurrencyEffectController::Spawn(const engine::Prefab& icon, int count, Vector2 position,
                                     PanelCurrency* target, const AudioManager::Clip& soundReward,
                                     const AudioManager::Clip& soundFinished,
                                     std::function<void()> onComplete) {
    if (count == 0 || !target) return;
    // Without an icon nothing could land and give the amount back, so nothing is held back either.
    if (!icon) {
        engine::Log::Error("CurrencyEffectController: no icon for " + std::string(target->Id()));
        return;
    }
    auto flight = std::make_shared<Flight>();
    flight->target = target;
    flight->icons = IconCount(count);
    // The lower bound of 1 keeps the divisor positive; 47 over five icons gives 9.
    flight->step = count / std::max(1, flight->icons);
    flight->remainder = count;
    flight->soundFinished = soundFinished;
    flight->onComplete = std::move(onComplete);

    // Added rather than assigned, so flights to the same panel can overlap; each one later takes
    // off only its own count. It happens before any icon exists, so no landing can come first.
    target->valueToBeAdded += count;
    Play(soundReward);
    Tap();

    // Read once: icons fly to where the panel was when they set off.
    const Vector3 aim = target->AimPosition();
    // The sequences are not linked to the controller, so their callbacks must check whether it
    // still exists.
    engine::Handle<CurrencyEffectController> self(this);
    for (int i = 0; i < flight->icons; ++i) {
        GameObject* go = engine::Instantiate(icon, transform());
        if (!go) continue;
        go->SetActive(true);
        engine::Transform* t = go->transform();
        PlaceAt(t, position);
        if (auto* image = go->GetComponentInChildren<engine::Image>(true)) image->SetPreserveAspect(true);
        ++animatedObjects_;

        // At a scaleFactor of 1 the icon bursts to a random point at most 180 canvas units away;
        // at 621 pixels wide the factor is 0.5 and the limit 90.
        const Vector2 r = engine::Random::InsideUnitCircle();
        const Vector3 burst = t->LocalPosition() + Vector3{r.x, r.y, 0} * (180.0f * scaleFactor);
        engine::Handle<GameObject> iconHandle(go);
        engine::SequenceHandle seq = engine::Tweens::Sequence();
        // Later icons take longer, so the landings are spread out: icon 0 needs 0.3 + 0.3 + 0.3 =
        // 0.9 s and each next one 0.03 s more, up to 1.62 s for icon 24.
        seq.Append(engine::Tweens::LocalMove(t, burst, 0.3f + 0.02f * static_cast<float>(i))
                       .SetEase(engine::Ease::OutQuad));
        seq.AppendInterval(0.3f);
        // Unlike the burst, this leg moves in world coordinates, because aim is a world position.
        seq.Append(
            engine::Tweens::Move(t, aim, 0.3f + 0.01f * static_cast<float>(i)).SetEase(engine::Ease::InQuad));
        // Screens fly coins while the game may be paused.
        seq.SetUnscaledTime(true);
        // The landing counts even if the icon is already gone, so its share still reaches the
        // panel. Capturing flight by value keeps the shared state alive until the last callback is
        // released.
        seq.OnComplete([self, iconHandle, flight] {
            if (GameObject* landed = iconHandle.Get()) engine::Destroy(landed);
            if (CurrencyEffectController* controller = self.Get()) controller->Land(flight);
        });
    }
}

// Runs once per icon. With 47 held back over five icons, four landings take off 9 each and leave
// 11; the fifth takes 9, then the final 2, so exactly 47 is returned.
void CurrencyEffectController::Land(const std::shared_ptr<Flight>& flight) {
    --animatedObjects_;
    ++flight->landed;
    Play(flight->soundFinished);
    if (PanelCurrency* target = flight->target.Get()) {
        target->valueToBeAdded -= flight->step;
        flight->remainder -= flight->step;
        if (flight->landed >= flight->icons) {
            target->valueToBeAdded -= flight->remainder;
            flight->remainder = 0;
            // Called after the subtraction, so the callback finds nothing of this flight held back
            // any more.
            if (flight->onComplete) flight->onComplete();
        }
    }
    Tap();
}

void CurrencyEffectController::ShowBadge(const Currency& record, int count, Vector2 position,
                                         engine::Color color, Vector2 offset) {
    GameObject* badge = engine::Instantiate(record.panel, transform());
    if (!badge) return;
    badge->SetActive(true);
    engine::Transform* t = badge->transform();
    t->SetLocalScale(Vector3::Zero());
    PlaceAt(t, position);
    if (auto* label = badge->GetComponentInChildren<engine::Text>(true)) {
        label->SetTextFormat("+{0}", count);
        label->SetColor(color);
    }
    engine::Handle<engine::CanvasGroup> group(badge->GetComponentInChildren<engine::CanvasGroup>(true));
    engine::Handle<GameObject> handle(badge);
    engine::SequenceHandle seq = engine::Tweens::Sequence();
    seq.Insert(0.0f, engine::Tweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
    // The end point is computed here from the current position, so PlaceAt has to run first. A
    // zero offset leaves the badge in place.
    seq.Insert(0.0f, engine::Tweens::LocalMove(t, t->LocalPosition() + Vector3{offset.x, offset.y, 0}, 0.5f));
    seq.Insert(1.0f, engine::Tweens::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                               [group](float a) {
                                                   if (group) group->SetAlpha(a);
                                               },
                                               0.0f, 0.5f)
                         .SetLink(badge));
    seq.SetUnscaledTime(true).SetLink(badge);
    seq.OnComplete([handle] {
        if (GameObject* go = handle.Get()) engine::Destroy(go);
    });
}

void CurrencyEffectController::ShowInformation(const Currency& record, const std::string& information,
                                               Vector2 position, Vector2 offset) {
    GameObject* info = engine::Instantiate(record.textInformation, transform());
    if (!info) return;
    info->SetActive(true);
    engine::Transform* t = info->transform();
    // The template's own placement is its shift from the effect's position.
    const Vector3 shift = t->LocalPosition();
    t->SetLocalScale(Vector3::Zero());
    // PlaceAt overwrites the local position, which is why shift is read before it and added again
    // after it.
    PlaceAt(t, position);
    t->SetLocalPosition(t->LocalPosition() + shift);
    engine::Handle<engine::Text> label(info->GetComponentInChildren<engine::Text>(true));
    if (label) label->SetText(information);
    engine::Handle<GameObject> handle(info);
    engine::SequenceHandle seq = engine::Tweens::Sequence();
    seq.Insert(0.0f, engine::Tweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
    seq.Insert(0.0f, engine::Tweens::Move(t, t->Position() + Vector3{offset.x, offset.y, 0}, 0.5f));
    // No canvas group is used here, unlike the badge: the fade acts on the label's own colour.
    // With the label gone, the getter returns clear and the setter does nothing.
    seq.Insert(1.0f,
               engine::Tweens::Fade([label] { return label ? label->GetColor() : engine::Color::Clear(); },
                                    [label](engine::Color c) {
                                        if (label) label->SetColor(c);
                                    },
                                    0.0f, 0.5f)
                   .SetLink(info));
    seq.SetUnscaledTime(true).SetLink(info);
    seq.OnComplete([handle] {
        if (GameObject* go = handle.Get()) engine::Destroy(go);
    });
}

}  // namespace brimful
