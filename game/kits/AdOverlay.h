#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace brimful {

class AdMediationKit;

// The stand-in ad on the screen: a full-screen panel above every other canvas saying it is an
// advertisement, a countdown of real seconds and a close button. When the countdown reaches 0 the ad has
// been watched (a rewarded ad's reward is due); the close button ends it at any time. Made by
// AdMediationKit, which it reports to; it destroys itself when closed.
class AdOverlay : public engine::Component {
public:
    BRIMFUL_COMPONENT(AdOverlay)

    // Drawn above every other canvas (the input blocker included), so its close button stays usable.
    static constexpr int SortingOrder = 32000;

    // Builds the overlay object (a scene survivor) for the kit.
    static AdOverlay* Create(AdMediationKit* kit, float countdownSeconds, bool autoClose, bool closeEarly,
                             bool rewarded);

    // Seconds left on the countdown (0 once watched).
    float SecondsLeft() const { return secondsLeft_; }
    bool Watched() const { return watched_; }
    // Ends the ad (the close button).
    void Close();
    // The player pressed the ad itself.
    void Click();

    engine::Canvas* GetCanvas() const { return canvas_.Get(); }
    engine::Button* CloseButton() const { return closeButton_.Get(); }
    engine::Text* CountdownLabel() const { return countdown_.Get(); }

    void Update() override;

private:
    void Build(bool rewarded);
    void ShowCount();

    engine::Handle<AdMediationKit> kit_;
    engine::Handle<engine::Canvas> canvas_;
    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Text> countdown_;
    float secondsLeft_ = 0.0f;
    bool autoClose_ = false;
    bool closeEarly_ = false;
    bool watched_ = false;
    bool closed_ = false;
    int shownCount_ = -1;
};

}  // namespace brimful
