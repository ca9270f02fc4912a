/*
 * Draws the ad on a canvas of its own and plays it as a small state machine. Update lowers
 * secondsLeft_ until watched_ turns true, which tells the kit a reward is due, and Close sets
 * closed_, destroys the object and tells the kit. Both flags go from false to true once and are
 * not set back. The kit is held by handle and checked before each report, so the overlay can
 * outlive it.
 */
#include "game/kits/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/kits/AdMediationKit.h"
#include "game/util/UiBuilder.h"

namespace brimful {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Places the pivot midway between the anchors. The close button's anchors (1, 1) give pivot (1,
// 1), its own top-right corner, and the centred boxes get (0.5, 0.5).
RectTransform* Box(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 position, Vector2 size) {
    const Vector2 pivot{(anchorMin.x + anchorMax.x) * 0.5f, (anchorMin.y + anchorMax.y) * 0.5f};
    return UiBuilder::Box(name, parent, anchorMin, anchorMax, pivot, position, size);
}
}  // namespace

AdOverlay* AdOverlay::Create(AdMediationKit* kit, float countdownSeconds, bool autoClose, bool closeEarly,
                             bool rewarded) {
    RectTransform* root = RectTransform::CreateObject("AdOverlay");
    engine::Engine::Current().DontDestroyOnLoad(root->gameObject());
    auto* overlay = root->gameObject()->AddComponent<AdOverlay>();
    overlay->kit_ = kit;
    // A negative countdown becomes 0: the label reads "Done" from the start and the first Update
    // marks the ad watched, unless it closes early.
    overlay->secondsLeft_ = std::max(0.0f, countdownSeconds);
    overlay->autoClose_ = autoClose;
    overlay->closeEarly_ = closeEarly;
    // Build comes after the fields are set, because it ends by showing secondsLeft_.
    overlay->Build(rewarded);
    return overlay;
}

void AdOverlay::Build(bool rewarded) {
    engine::GameObject* go = gameObject();
    go->AddComponent<engine::CanvasScaler>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    canvas_ = canvas;

    // The panel covers the screen and catches every touch, so nothing below reacts while the ad is up;
    // pressing it counts as a click on the ad.
    RectTransform* panel = UiBuilder::Fill("Panel", transform());
    auto* backdrop = panel->gameObject()->AddComponent<engine::Image>();
    backdrop->SetColor(Color::FromBytes(24, 28, 40, 240));
    auto* adButton = panel->gameObject()->AddComponent<engine::Button>();
    adButton->SetTargetGraphic(backdrop);
    // Keeps the full-screen panel at its size while pressed.
    adButton->SetPressedScale(1.0f);
    adButton->onClick().AddListener([this] { Click(); });

    RectTransform* title =
        Box("Title", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {1000, 160});
    UiBuilder::Label("Text", title->transform(), "ADVERTISEMENT", 96, Color::White());
    RectTransform* kind = Box("Kind", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1000, 90});
    UiBuilder::Label("Text", kind->transform(), rewarded ? "Rewarded video" : "Interstitial", 56,
                     Color::FromBytes(200, 210, 230));
    RectTransform* count =
        Box("Countdown", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {600, 200});
    countdown_ = UiBuilder::Label("Text", count->transform(), "", 140, Color::FromBytes(255, 210, 90));

    RectTransform* close = Box("Close", panel->transform(), {1, 1}, {1, 1}, {-40, -40}, {150, 150});
    auto* plate = close->gameObject()->AddComponent<engine::Image>();
    plate->SetColor(Color::FromBytes(240, 240, 245, 230));
    auto* closeButton = close->gameObject()->AddComponent<engine::Button>();
    closeButton->SetTargetGraphic(plate);
    closeButton->onClick().AddListener([this] { Close(); });
    closeButton_ = closeButton;
    UiBuilder::Label("Text", close->transform(), "X", 90, Color::FromBytes(30, 30, 40));
    // Must follow the creation of the label: ShowCount remembers the number even when there is no
    // label, and would then skip writing it.
    ShowCount();
}

void AdOverlay::ShowCount() {
    // Rounding up keeps a started second on screen: 2.1 shows 3, and 1 stays until the time is
    // really 0. The initial shownCount_ of -1 matches no count, so the first call writes the
    // label.
    int whole = static_cast<int>(std::ceil(secondsLeft_));
    if (whole == shownCount_) return;
    shownCount_ = whole;
    // Once watched the count gives way to a word, so the player knows the close button ends it.
    if (engine::Text* label = countdown_.Get()) label->SetText(whole > 0 ? std::to_string(whole) : "Done");
}

void AdOverlay::Update() {
    if (closed_) return;
    // The player closing at once: before any reward.
    if (closeEarly_) {
        Close();
        return;
    }
    if (!watched_) {
        // Real time: the game may be paused behind the ad.
        secondsLeft_ = std::max(0.0f, secondsLeft_ - engine::Time::UnscaledDeltaTime());
        ShowCount();
        if (secondsLeft_ <= 0.0f) {
            // Set before the kit is told, so the reward is reported once even if its callback
            // leads back into this overlay.
            watched_ = true;
            if (AdMediationKit* kit = kit_.Get()) kit->OnOverlayRewardDue();
        }
    }
    // Runs after the reward report, so onRewardGranted comes before onHidden within the same
    // frame. If the reward callback has already closed the ad, this call does nothing.
    if (watched_ && autoClose_) Close();
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set first, so a close from inside the kit's callbacks cannot report a second time.
    closed_ = true;
    engine::Destroy(gameObject());
    if (AdMediationKit* kit = kit_.Get()) kit->OnOverlayClosed();
}

void AdOverlay::Click() {
    // A click after closing is dropped, as the kit has already given up the request it would
    // belong to.
    if (closed_) return;
    if (AdMediationKit* kit = kit_.Get()) kit->OnOverlayClicked();
}

}  // namespace brimful
