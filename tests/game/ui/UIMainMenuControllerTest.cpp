/*
 * Opens and closes a main menu on a bare canvas and checks that its visibility and the screen fade
 * change in step. The fixture builds the canvas, label and menu and links them; the test selects a
 * level, shows the menu, then hides it, counting frames to look at the fade both partway and at
 * its end.
 */
#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/Level.h"
#include "game/services/PanelFade.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/UIMainMenuController.h"

using namespace brimful;

namespace {

// A menu canvas with its level label, on a store of its own; frames of 1/60 s.
class UIMainMenuControllerTest : public enginetest::EngineTest {
protected:
    UIMainMenuControllerTest() : enginetest::EngineTest(1.0 / 60.0) {
        // The store is reached through static calls, so it is reset here and in the destructor to
        // keep tests apart.
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        engine::RectTransform* root = engine::RectTransform::CreateObject("Menu");
        canvas_ = root->gameObject()->AddComponent<engine::Canvas>();
        label_ = engine::RectTransform::CreateObject("Level", root->transform())
                     ->gameObject()
                     ->AddComponent<engine::Text>();
        menu_ = root->gameObject()->AddComponent<UIMainMenuController>();
        menu_->textLevel = label_;
    }
    ~UIMainMenuControllerTest() override { SecurePrefs::Reset(); }

    engine::Canvas* canvas_;
    engine::Text* label_;
    UIMainMenuController* menu_;
};

TEST_F(UIMainMenuControllerTest, ShowOpensTheMenuWithTheSelectedLevelAndHideClosesItOnceCovered) {
    EXPECT_FALSE(menu_->IsVisible());  // closed when made
    Level::Select(7);
    menu_->Show();
    EXPECT_TRUE(menu_->IsVisible());
    EXPECT_EQ(label_->GetText(), "Level 7");
    Frames(20);
    EXPECT_FALSE(PanelFade::Instance()->IsCovering());  // the screen was uncovered

    bool done = false;
    menu_->Hide([&] { done = true; });
    // Five frames are about 0.08 s, and with the next fifteen a third of a second has passed.
    Frames(5);
    // Still open while the screen darkens.
    EXPECT_TRUE(menu_->IsVisible());
    EXPECT_FALSE(done);
    Frames(15);
    EXPECT_TRUE(done);
    EXPECT_FALSE(menu_->IsVisible());
    EXPECT_TRUE(PanelFade::Instance()->IsCovering());
}

}  // namespace
