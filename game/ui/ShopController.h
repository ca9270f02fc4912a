#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Singleton.h"

namespace brimful {

class CosmeticGlass;
class PanelCoins;
class PanelStar;
class TileShopUI;

// The shop: a full-screen grid of the twelve glass skins, one tile each (TileShopUI), with the player's
// coins and stars above it and a close button. A tile's press buys the skin for coins, unlocks it by a
// rewarded video or wears it. The tiles are made on the first opening and refreshed on every later
// one. It opens and closes behind the screen fader, with input blocked meanwhile.
class ShopController : public Singleton<ShopController> {
public:
    BRIMFUL_COMPONENT(ShopController)

    // Drawn above the menu (10), the HUD and the result screen, below the tutorials (101) and the fader.
    static constexpr int SortingOrder = 60;
    // The rewarded video that unlocks a skin.
    static constexpr std::string_view RewardedPlacementID = "rv_shop_glass";
    // The message box of a refused press.
    static constexpr std::string_view WhoopsTitle = "Whoops!";
    static constexpr std::string_view NotEnoughCoinsText = "You don't have enough coins!";
    static constexpr std::string_view NoVideoText =
        "We are having trouble connecting to the network.\nPlease check your connection or try again later.";
    static constexpr std::string_view OkButton = "Ok";
    // The grid: three columns of cells this size (canvas units of the 1080 × 1920 reference screen).
    static constexpr int Columns = 3;
    static constexpr float TileWidth = 320.0f;
    static constexpr float TileHeight = 350.0f;

    // --- set in the scene ---
    // Called when the shop of the current opening has closed (may be empty).
    std::function<void()> onHide;
    // The tiles made, in the sorted order of the catalogue; empty until the first opening.
    std::vector<engine::Handle<TileShopUI>> listTileShopUI;
    // The template of one tile, and the grid it is copied into.
    engine::Prefab tileShopUI;
    engine::Handle<engine::RectTransform> container;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<PanelStar> panelStar;
    engine::Handle<PanelCoins> panelCoins;
    engine::Handle<engine::Button> buttonClose;

    // Builds the shop screen (its canvas off) on an object that survives scene loads, and makes it the
    // instance.
    static ShopController* Create();

    // Covers the screen; once covered, runs onShow (when given), lays out the tiles, opens the shop and
    // uncovers the screen. The star label is refreshed at once. onHide runs when this opening closes.
    void Show(std::function<void()> onShow, std::function<void()> onHide);
    // The close button: covers the screen; once covered, runs onHide (when given), closes the shop and
    // uncovers the screen.
    void Hide();
    // Makes the twelve tiles on the first call, in price order (the free skin, those unlocked by video,
    // then by rising price; equal prices in catalogue order), or refreshes them on later ones.
    void Initialize();
    // Whether the shop's canvas is on.
    bool IsVisible() const;

    // The catalogue in the order the shop lists it.
    static std::vector<const CosmeticGlass*> SortedGlasses();
    // A tile's press: wear an owned skin; buy a priced one when the coins are there; unlock a video one
    // through a rewarded video; then refresh every tile.
    void OnTileClicked(const CosmeticGlass& glass);
    // Every tile shows its skin's state now.
    void RefreshTiles();
    // The tile of a skin id, or nullptr.
    TileShopUI* Tile(std::string_view id) const;

    void Awake() override;
    void Start() override;
};

}  // namespace brimful
