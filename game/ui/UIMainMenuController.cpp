#include "game/ui/UIMainMenuController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/level/Level.h"
#include "game/services/PanelFade.h"

namespace brimful {

void UIMainMenuController::Awake() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (canvas) canvas->SetEnabled(false);
}

void UIMainMenuController::Start() {
    // Starting a level belongs to the application, which listens to the menu.
    if (engine::Button* start = buttonStart.Get()) {
        engine::Handle<UIMainMenuController> self(this);
        start->onClick().AddListener([self] {
            if (UIMainMenuController* menu = self.Get()) menu->onStartClicked.Invoke();
        });
    }
}

void UIMainMenuController::Show() {
    PanelFade::Instance()->Hide(nullptr, 0);
    if (engine::Text* label = textLevel.Get()) label->SetTextFormat("Level {0}", Level::SelectedLevel());
    if (canvas) canvas->SetEnabled(true);
}

void UIMainMenuController::Hide(std::function<void()> onComplete) {
    engine::Handle<UIMainMenuController> self(this);
    PanelFade::Instance()->Show(
        [self, onComplete = std::move(onComplete)] {
            if (UIMainMenuController* menu = self.Get())
                if (menu->canvas) menu->canvas->SetEnabled(false);
            if (onComplete) onComplete();
        },
        0);
}

bool UIMainMenuController::IsVisible() const {
    return canvas && canvas->Enabled();
}

}  // namespace brimful
