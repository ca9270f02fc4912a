#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/services/AudioManager.h"
#include "game/util/Singleton.h"

namespace brimful {

class PanelCurrency;

// The flying-coin effect: a handful of icons burst from a point of the screen, pause, and fly into a
// currency panel, whose counter climbs as each one lands, with a count badge ("+100") at the start. It
// lives for the whole run on a screen canvas of its own above every screen. Its canvas units are screen
// pixels, and positions are world positions of screen elements (screen pixels as well).
class CurrencyEffectController : public Singleton<CurrencyEffectController> {
public:
    BRIMFUL_COMPONENT(CurrencyEffectController)

    // Above every screen, below the full-screen input blocker.
    static constexpr int SortingOrder = 29000;
    // The screen width the effect's distances are designed for, in pixels.
    static constexpr float ReferenceWidth = 1242.0f;

    // How one currency looks and sounds when it flies.
    struct Currency {
        // Matched against a panel's Id.
        std::string id;
        // One flying icon (an image).
        engine::Prefab icon;
        // A text shown with the effect (a label); optional.
        engine::Prefab textInformation;
        // The fading count badge: a canvas group with a child label.
        engine::Prefab panel;
        // Played when the effect starts, and as each icon lands; optional.
        AudioManager::Clip soundReward;
        AudioManager::Clip soundFinished;
    };

    // Screen width ÷ ReferenceWidth, recomputed when it starts and every frame.
    float scaleFactor = 1.0f;
    // One record per currency; the coin record is set up when the controller wakes with none.
    std::vector<Currency> currencies;

    // Icons in flight now.
    int AnimatedObjects() const { return animatedObjects_; }

    // Flies count of the target's currency from position (a world position of a screen element) into the
    // target, then shows the count badge (with showText) and the information text when not empty. The
    // badge is coloured color (white without one) and drifts by positionModifier. A target whose Id
    // matches no record spawns nothing and never calls back.
    void SpawnCurrency(int count, engine::Vector2 position, PanelCurrency* target, bool showText,
                       const std::string& information, std::optional<engine::Color> color,
                       std::optional<engine::Vector2> positionModifier, std::function<void()> onComplete);
    // The flight alone: the target drops back by count at once and climbs back as the icons land; the
    // last landing calls onComplete, unless the target was destroyed meanwhile. A count of 0 or no target
    // does nothing and never calls back.
    void Spawn(const engine::Prefab& icon, int count, engine::Vector2 position, PanelCurrency* target,
               const AudioManager::Clip& soundReward, const AudioManager::Clip& soundFinished,
               std::function<void()> onComplete);

    // Number of icons that fly for an amount: up to 10 one each, then 5, 9, 15, 20 and at most 25.
    static int IconCount(int count);
    // The coin record: a coin icon, a count badge on a coin plate, a text above it and the coin sounds.
    static Currency CoinRecord();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Flight;
    void Land(const std::shared_ptr<Flight>& flight);
    void ShowBadge(const Currency& record, int count, engine::Vector2 position, engine::Color color,
                   engine::Vector2 offset);
    void ShowInformation(const Currency& record, const std::string& information, engine::Vector2 position,
                         engine::Vector2 offset);

    int animatedObjects_ = 0;
};

}  // namespace brimful
