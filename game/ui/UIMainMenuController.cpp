/*
 * Runs the main menu, whose open or closed state is simply whether its canvas is enabled. Start
 * wires the buttons and the glass to handlers, and Show and Hide pair the canvas with the screen
 * fade. The shop route switches the same canvas off and on through two callbacks. Callbacks that
 * can fire later hold engine handles and look the menu up again when they run.
 */
#include "game/ui/UIMainMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/level/Level.h"
#include "game/services/PanelFade.h"
#include "game/ui/GlassMainMenu.h"
#include "game/ui/ShopController.h"

namespace brimful {

void UIMainMenuController::Awake() {
    // A canvas set in the scene wins; otherwise the one on the same object is taken. Later uses
    // test it for null, so a menu with neither never counts as visible.
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (canvas) canvas->SetEnabled(false);
}

void UIMainMenuController::Start() {
    // Starting a level belongs to the application, which listens to the menu.
    if (engine::Button* start = buttonStart.Get()) {
        engine::Handle<UIMainMenuController> self(this);
        // The listener keeps a handle instead of this, so a click that comes after the menu is
        // gone gets null and does nothing.
        start->onClick().AddListener([self] {
            if (UIMainMenuController* menu = self.Get()) menu->onStartClicked.Invoke();
        });
    }
    if (engine::Button* shop = buttonShop.Get()) {
        engine::Handle<UIMainMenuController> self(this);
        shop->onClick().AddListener([self] {
            if (UIMainMenuController* menu = self.Get()) menu->Shop();
        });
    }
    if (GlassMainMenu* glass = glassMainMenu.Get()) {
        // The glass is tapped as a button is pressed; its press tint falls on the clear picture that
        // takes the taps, so nothing shows but the punch.
        auto* tap = glass->gameObject()->GetComponent<engine::Button>();
        // A button already on the glass is reused; one is added only when there is none.
        if (!tap) tap = glass->gameObject()->AddComponent<engine::Button>();
        engine::Handle<UIMainMenuController> self(this);
        engine::Handle<GlassMainMenu> target(glass);
        tap->onClick().AddListener([self, target] {
            UIMainMenuController* menu = self.Get();
            GlassMainMenu* g = target.Get();
            if (menu && g) menu->OnIceGlassClicked(g->transform());
        });
    }
}

void UIMainMenuController::Show() {
    PanelFade::Instance()->Hide(nullptr, 0);
    if (engine::Text* label = textLevel.Get()) label->SetTextFormat("Level {0}", Level::SelectedLevel());
    if (canvas) canvas->SetEnabled(true);
    if (GlassMainMenu* glass = glassMainMenu.Get()) glass->UpdateTheme();
}

void UIMainMenuController::Hide(std::function<void()> onComplete) {
    engine::Handle<UIMainMenuController> self(this);
    PanelFade::Instance()->Show(
        [self, onComplete = std::move(onComplete)] {
            // The canvas goes off only in the fade's callback, so the menu stays drawn until the
            // screen is covered. onComplete sits outside the handle test and runs even if the menu
            // has been destroyed meanwhile.
            if (UIMainMenuController* menu = self.Get())
                if (menu->canvas) menu->canvas->SetEnabled(false);
            if (onComplete) onComplete();
        },
        0);
}

bool UIMainMenuController::IsVisible() const {
    return canvas && canvas->Enabled();
}

void UIMainMenuController::Shop() {
    engine::Handle<UIMainMenuController> self(this);
    ShopController::Instance()->Show(
        [self] {
            if (UIMainMenuController* menu = self.Get())
                if (menu->canvas) menu->canvas->SetEnabled(false);
        },
        [self] {
            UIMainMenuController* menu = self.Get();
            if (!menu) return;
            if (menu->canvas) menu->canvas->SetEnabled(true);
            // The skin may have been changed in the shop, so the glass is refreshed as the menu
            // comes back.
            if (GlassMainMenu* glass = menu->glassMainMenu.Get()) glass->UpdateTheme();
        });
}

void UIMainMenuController::UpdateTheme() {
    if (GlassMainMenu* glass = glassMainMenu.Get()) glass->UpdateTheme();
}

void UIMainMenuController::OnIceGlassClicked(engine::Transform* transform) {
    if (!transform) return;
    // Completing comes before reading the scale. On quick taps the scale would otherwise be read
    // in the middle of a punch, and the next punch would be sized and based on that passing value.
    // At a resting scale of 1 the punch is -0.15, at 2 it is -0.3.
    engine::Tweens::Complete(transform);
    const engine::Vector3 scale = transform->LocalScale();
    engine::Tweens::PunchScale(transform, scale * -0.15f, 0.2f, 1, 1.0f).SetUnscaledTime(true);
    engine::Tweens::PunchRotation(transform, 15.0f, 0.2f, 1, 1.0f).SetUnscaledTime(true);
}

}  // namespace brimful
