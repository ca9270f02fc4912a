// The shop in the game's own scenes: opened over the result screen, and the buttons scripted input finds
// on the main menu and in the shop.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/app/ShellTestFixture.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/level/Level.h"
#include "game/services/PanelFade.h"
#include "game/ui/ShopController.h"
#include "game/ui/UIResultController.h"

using namespace brimful;

namespace {

class ShopShellTest : public shelltest::ShellTest {
protected:
    // Starts the game on the main menu of a player who has won level 1.
    void StartOnTheMenu() {
        WriteWonLevelOne();
        StartApp();
    }
    bool Found(const std::string& button) const {
        return ShellScenes::ButtonScreenPosition(button).has_value();
    }
};

TEST_F(ShopShellTest, TheResultScreensShopOpensOverItAndClosingLeavesTheResultScreenOpen) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    // A first run owns and wears the default skin, so the shop offers it to wear again.
    EXPECT_TRUE(Cosmetics::HasItem(Cosmetics::Type::Glass, "glass-boy"));
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    ASSERT_TRUE(WaitForGame());
    ASSERT_TRUE(RunUntil([] { return !PanelFade::Instance()->IsCovering(); }));
    auto* result = E().FindObjectOfType<UIResultController>();
    ASSERT_NE(result, nullptr);
    result->SetVisibility(true);
    result->buttonShop->Click();
    ShopController* shop = ShopController::Existing();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(RunUntil([shop] { return shop->IsVisible() && !PanelFade::Instance()->IsCovering(); }, 60));
    EXPECT_EQ(shop->listTileShopUI.size(), 12u);
    EXPECT_TRUE(result->IsVisible());
    EXPECT_FALSE(shop->onHide);

    shop->buttonClose->Click();
    ASSERT_TRUE(RunUntil([shop] { return !shop->IsVisible() && !PanelFade::Instance()->IsCovering(); }, 60));
    EXPECT_TRUE(result->IsVisible());
    EXPECT_FALSE(Menu()->IsVisible());
}

TEST_F(ShopShellTest, ScriptedInputFindsTheMenusButtonsOnTheMenuAndTheShopsInTheShop) {
    StartOnTheMenu();
    ASSERT_TRUE(Menu()->IsVisible());
    EXPECT_TRUE(ShellScenes::ReadyForInput());
    const std::vector<std::string> menuButtons = {"menu_start", "menu_shop", "menu_glass"};
    const std::vector<std::string> shopButtons = {"shop_close", "shop_tile_glass-boy",
                                                  "shop_tile_glass-eskimo"};
    for (const std::string& b : menuButtons)
        EXPECT_TRUE(Found(b)) << b;
    for (const std::string& b : shopButtons)
        EXPECT_FALSE(Found(b)) << b;
    // No level is there: the HUD's buttons are not.
    EXPECT_FALSE(Found("retry"));

    Menu()->buttonShop->Click();
    // Nothing to press while the screen is covered.
    Frames(5);
    EXPECT_FALSE(ShellScenes::ReadyForInput());
    ShopController* shop = ShopController::Existing();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(RunUntil([shop] { return shop->IsVisible() && !PanelFade::Instance()->IsCovering(); }, 60));
    EXPECT_TRUE(ShellScenes::ReadyForInput());
    for (const std::string& b : menuButtons)
        EXPECT_FALSE(Found(b)) << b;
    for (const std::string& b : shopButtons)
        EXPECT_TRUE(Found(b)) << b;
    // Twelve tiles at twelve places.
    std::vector<engine::Vector2> places;
    for (const CosmeticGlass& g : Cosmetics::AllGlasses()) {
        std::optional<engine::Vector2> at = ShellScenes::ButtonScreenPosition("shop_tile_" + g.Id());
        ASSERT_TRUE(at) << g.Id();
        for (const engine::Vector2& other : places)
            EXPECT_FALSE(std::abs(other.x - at->x) < 1 && std::abs(other.y - at->y) < 1) << g.Id();
        places.push_back(*at);
    }

    shop->buttonClose->Click();
    ASSERT_TRUE(RunUntil([this] { return Menu()->IsVisible() && !PanelFade::Instance()->IsCovering(); }, 60));
    for (const std::string& b : menuButtons)
        EXPECT_TRUE(Found(b)) << b;
    for (const std::string& b : shopButtons)
        EXPECT_FALSE(Found(b)) << b;
}

}  // namespace
