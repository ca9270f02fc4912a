/*
 * Builds the shop screen with its grid of glass skins, and handles wearing, buying and unlocking
 * them. Create makes the hidden canvas, the tile template and the skin pictures ahead of time.
 * Show and Hide block input, ask PanelFade to fade and change the canvas in its callback, where
 * Show first runs Initialize to lay the tiles out or refresh them. A tile press comes back to
 * OnTileClicked, which changes Cosmetics and UserData and then has the tiles update themselves.
 * Callbacks that may outlast the shop hold a handle to it and check it before use.
 */
#include "game/ui/ShopController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/math/Color.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/level/Global.h"
#include "game/services/ButtonEx.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelStar.h"
#include "game/ui/TileShopUI.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"
#include "game/water/GlassTemplate.h"

namespace brimful {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

// A picture drawn at w × h canvas units at ppu screen pixels per unit.
std::shared_ptr<engine::Sprite> Picture(std::string_view name, Vector2 units, float ppu) {
    // Rounds to the nearest pixel and never below 1, so a tiny unit size still gives a valid
    // picture. For example, 78 units at 0.75 pixels per unit are 58.5, which becomes 59.
    const int w = std::max(1, static_cast<int>(std::lround(units.x * ppu)));
    const int h = std::max(1, static_cast<int>(std::lround(units.y * ppu)));
    return UiBuilder::Picture(name, w, h);
}

// Reads the size from the rect, so offsets and size must be set before this call or the picture is
// drawn for the wrong size.
Image* PictureOn(RectTransform* rt, std::string_view name, float ppu, bool raycast = false) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(Picture(name, rt->Size(), ppu));
    image->SetRaycastTarget(raycast);
    return image;
}

// Text wider than its area runs on past the edge instead of wrapping onto a second line.
Text* BoldLabel(const std::string& name, engine::Transform* parent, const std::string& text, float size,
                Color color) {
    Text* label = UiBuilder::Label(name, parent, text, size, color);
    label->SetFontStyle(Text::FontStyle::Bold);
    label->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    return label;
}

// The glass of a tile is the level glass at this many canvas units per world unit: its outline, with the
// face low inside it.
constexpr float kGlassScale = 120.0f;
const Vector2 kTileOutline = GlassTemplate::OuterSize() * kGlassScale;
const Vector2 kTileFace = GlassTemplate::FaceSize() * kGlassScale;
// The size of a tile's groups and of their icons.
constexpr Vector2 kGroupSize{240, 86};
constexpr Vector2 kIconSize{78, 78};
constexpr Vector2 kTickSize{84, 84};

// The pictures every tile shows, rasterised once for the template: a copy only shares them.
struct TilePictures {
    std::shared_ptr<engine::Sprite> card, price, coin, video, videoIcon, use, used, tick;
};

// For sprites that are already drawn. The image takes no presses, so they reach the tile's card,
// and an empty sprite is accepted for pictures that are filled in later.
Image* PictureOn(RectTransform* rt, const std::shared_ptr<engine::Sprite>& sprite) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// One of a tile's three groups: a plate of the tile's width at its foot, with a label right of an
// optional icon.
RectTransform* Group(const std::string& name, engine::Transform* tile,
                     const std::shared_ptr<engine::Sprite>& plate,
                     const std::shared_ptr<engine::Sprite>& icon, Text** label,
                     Image** plateImage = nullptr) {
    // All three groups get this same spot: 86 high with its middle 62 above the tile's foot, so
    // from 19 to 105.
    RectTransform* group = UiBuilder::At(name, tile, {0.5f, 0.0f}, {0, 62}, kGroupSize);
    Image* image = PictureOn(group, plate);
    if (plateImage) *plateImage = image;
    RectTransform* area = UiBuilder::Fill("Text Area", group->transform());
    // With an icon the text starts at 80, about where the icon ends: its middle is at 44 and it is
    // 78 wide, so it covers 5 to 83. Without one the label has the plate's full width.
    area->SetOffsetMin({icon ? 80.0f : 0.0f, 8});
    if (icon) PictureOn(UiBuilder::At("Icon", group->transform(), {0.0f, 0.5f}, {44, 4}, kIconSize), icon);
    *label = BoldLabel("Label", area->transform(), "", 50, Color::White());
    return group;
}

// The template of one tile, drawn at ppu screen pixels per canvas unit.
engine::Prefab TileTemplate(float ppu) {
    const Vector2 tileSize{ShopController::TileWidth, ShopController::TileHeight};
    // The shared pictures are made here, outside the builder below, which captures them by value.
    // Running the builder then copies pointers and rasterises nothing.
    TilePictures p;
    p.card = Picture("shop_tile", tileSize, ppu);
    p.price = Picture("shop_price", kGroupSize, ppu);
    p.coin = Picture("coin", kIconSize, ppu);
    p.video = Picture("shop_video", kGroupSize, ppu);
    p.videoIcon = Picture("hud_video", kIconSize, ppu);
    p.use = Picture("shop_button_use", kGroupSize, ppu);
    p.used = Picture("shop_button_used", kGroupSize, ppu);
    p.tick = Picture("shop_tick", kTickSize, ppu);
    return engine::Prefab("TileShopUI", [ppu, p, tileSize](engine::GameObject& root) {
        RectTransform* rt = RectTransform::Of(&root);
        rt->SetSizeDelta(tileSize);
        Image* card = PictureOn(rt, p.card);
        // PictureOn has just turned presses off; the card needs them back because it is the
        // graphic of the button that covers the whole tile.
        card->SetRaycastTarget(true);
        auto* button = root.AddComponent<ButtonEx>();
        button->SetTargetGraphic(card);

        // Measured from the outline's middle: down half the height to the lower edge, up by the
        // wall's thickness to the inner floor, then 0.38 world units higher. That last step is
        // 45.6 canvas units at the scale of 120.
        const float faceY =
            (-GlassTemplate::OuterSize().y * 0.5f + GlassTemplate::WallThickness + 0.38f) * kGlassScale;
        RectTransform* glassArea =
            UiBuilder::At("Glass", root.transform(), {0.5f, 1.0f}, {0, -132}, kTileOutline);
        // Anchored at the middle, not stretched: the tile sizes both pictures to their pixel size.
        Image* outline = PictureOn(
            UiBuilder::At("Outline", glassArea->transform(), {0.5f, 0.5f}, {0, 0}, kTileOutline), {});
        Image* face =
            PictureOn(UiBuilder::At("Face", glassArea->transform(), {0.5f, 0.5f}, {0, faceY}, kTileFace), {});

        auto* tile = root.AddComponent<TileShopUI>();
        tile->pixelsPerUnit = ppu;
        tile->outlineSize = kTileOutline;
        tile->faceSize = kTileFace;
        tile->face = face;
        tile->outline = outline;
        tile->button = button;
        // One local serves all three groups, and each Group call overwrites it, so the label must
        // be stored in the tile before the next call.
        Text* label = nullptr;
        Image* equipPlate = nullptr;
        tile->rectTransformCoin = Group("Coin", root.transform(), p.price, p.coin, &label);
        tile->tmpCoin = label;
        tile->rectTransformWatchAds = Group("Watch Ads", root.transform(), p.video, p.videoIcon, &label);
        label->SetText("FREE");
        tile->tmpWatchAds = label;
        tile->rectTransformEquip = Group("Equip", root.transform(), p.use, nullptr, &label, &equipPlate);
        tile->tmpEquip = label;
        tile->imageEquip = equipPlate;
        tile->spriteUse = p.use;
        tile->spriteUsed = p.used;
        tile->imageCheck =
            PictureOn(UiBuilder::At("Check", root.transform(), {1.0f, 1.0f}, {-44, -44}, kTickSize), p.tick);
    });
}

// Whether the art folder holds the picture folder + name.
bool ArtThere(std::string_view folder, const std::string& name) {
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(Art::Path(std::string(folder) + name), ec);
}

// The star count: a star on the coin panel's plate with "total/maximum" beside it.
PanelStar* MakePanelStar(engine::Transform* parent, Vector2 position, float ppu) {
    RectTransform* root = UiBuilder::At("PanelStar", parent, {0.0f, 1.0f}, position, {290, 90});
    RectTransform* plate = UiBuilder::Fill("Plate", root->transform());
    // The plate starts 45 units in, so the star overhangs its left end. The offset comes before
    // PictureOn so that the picture is drawn for the narrowed plate, 245 by 90.
    plate->SetOffsetMin({45, 0});
    PictureOn(plate, "coin_panel", ppu);
    RectTransform* star = UiBuilder::At("Icon", root->transform(), {0.0f, 0.5f}, {50, 2}, {100, 100});
    PictureOn(star, "hud_star_on", ppu);
    RectTransform* value = UiBuilder::Fill("Value", root->transform());
    value->SetOffsetMin({100, 0});
    value->SetOffsetMax({-20, 0});
    auto* panel = root->gameObject()->AddComponent<PanelStar>();
    panel->textStar = BoldLabel("Text", value->transform(), "0/0", 50, Color::White());
    return panel;
}

}  // namespace

std::vector<const CosmeticGlass*> ShopController::SortedGlasses() {
    // The pointers aim into the collection AllGlasses returns, so they hold only while that
    // collection stays alive and in place.
    std::vector<const CosmeticGlass*> sorted;
    for (const CosmeticGlass& g : Cosmetics::AllGlasses())
        sorted.push_back(&g);
    // The free skin first, then those unlocked by video, then by rising price.
    auto key = [](const CosmeticGlass* g) -> int64_t {
        // Price 0 gets the smallest key and a video skin keeps its price of -1, which is below any
        // positive price. Prices 300, -1, 0 and 100 therefore come out as 0, -1, 100, 300. A price
        // of INT32_MIN is moved up by one so that it cannot tie with the free skin.
        const int32_t price = g->GetPrice();
        if (price == 0) return INT32_MIN;
        if (price == INT32_MIN) return static_cast<int64_t>(INT32_MIN) + 1;
        return price;
    };
    // The stable sort keeps skins of equal price in their catalogue order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const CosmeticGlass* a, const CosmeticGlass* b) { return key(a) < key(b); });
    return sorted;
}

ShopController* ShopController::Create() {
    RectTransform* root = RectTransform::CreateObject("Shop");
    auto* scaler = root->gameObject()->AddComponent<engine::CanvasScaler>();
    // Taken once from the screen size at creation. Every picture made below uses this scale, so
    // that one canvas unit matches the pixels it will cover.
    const float ppu = scaler->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
    auto* screenCanvas = root->gameObject()->AddComponent<engine::Canvas>();
    screenCanvas->SetSortingOrder(SortingOrder);
    root->gameObject()->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* top = root->transform();

    // The backdrop takes every press, so nothing behind the shop is reached.
    RectTransform* backdrop = UiBuilder::Fill("Backdrop", top);
    auto* back = backdrop->gameObject()->AddComponent<Image>();
    back->SetSprite(Picture("shop_backdrop", {1080, 1920}, ppu));
    back->SetRaycastTarget(true);

    // The header's middle is 290 below the top and it is 190 high, so it ends at 385. The grid
    // starts at 410, which leaves a gap of 25.
    RectTransform* header = UiBuilder::At("Header", top, {0.5f, 1.0f}, {0, -290}, {760, 190});
    PictureOn(header, "shop_header", ppu);
    RectTransform* title = UiBuilder::Fill("Title", header->transform());
    title->SetOffsetMin({0, 40});
    title->SetOffsetMax({0, -10});
    BoldLabel("Text", title->transform(), "SHOP", 100, Color::FromBytes(255, 246, 214));

    // The purse and the stars at the top left, the close button at the top right.
    RectTransform* coinSlot = UiBuilder::At("PanelCoins Slot", top, {0.0f, 1.0f}, {195, -100}, {290, 90});
    PanelCoins* coins = PanelCoins::Create(coinSlot);
    coins->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});
    PanelStar* stars = MakePanelStar(top, {530, -100}, ppu);
    RectTransform* close = UiBuilder::At("Button Close", top, {1.0f, 1.0f}, {-100, -100}, {130, 130});
    Image* closeImage = PictureOn(close, "shop_close", ppu, true);
    auto* closeButton = close->gameObject()->AddComponent<ButtonEx>();
    closeButton->SetTargetGraphic(closeImage);

    // The grid of tiles below the header.
    RectTransform* grid = UiBuilder::At("Container", top, {0.5f, 1.0f}, {0, -410},
                                        {Columns * TileWidth + 2 * 20.0f, 1500}, {0.5f, 1.0f});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize({TileWidth, TileHeight});
    layout->SetSpacing({20, 20});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, Columns);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);

    // Every skin's tile pictures are rasterised now, while the application starts, and kept by the
    // texture cache: the first opening lays out its twelve tiles without drawing any SVG. A skin whose
    // pictures are not there is left to the opening, which reports them where they are missed.
    for (const CosmeticGlass& glass : Cosmetics::AllGlasses())
        if (ArtThere(Global::ResourcesCosmeticsGlassPath, glass.resourcesName) &&
            ArtThere(Global::ResourcesCosmeticsFacePath, glass.faceSadEyesOpened))
            TileShopUI::PicturesOf(glass, ppu, kTileOutline, kTileFace);

    auto* shop = root->gameObject()->AddComponent<ShopController>();
    // The template and the grid must both be wired before the first opening, since Initialize
    // refuses to build tiles without them.
    shop->tileShopUI = TileTemplate(ppu);
    shop->container = grid;
    shop->canvas = screenCanvas;
    shop->panelStar = stars;
    shop->panelCoins = coins;
    shop->buttonClose = closeButton;
    // Only the canvas is switched off; the object stays active. IsVisible reads this same flag.
    screenCanvas->SetEnabled(false);
    return shop;
}

void ShopController::Awake() {
    Singleton<ShopController>::Awake();
    // If the object is being destroyed once the base class has done its step, there is nothing
    // left to set up.
    if (gameObject()->IsDestroying()) return;
    if (!canvas) canvas = GetComponent<engine::Canvas>();
}

void ShopController::Start() {
    // The close button is wired here and not in Create, so a shop without one simply gets no
    // listener.
    if (engine::Button* close = buttonClose.Get()) {
        engine::Handle<ShopController> self(this);
        close->onClick().AddListener([self] {
            if (ShopController* shop = self.Get()) shop->Hide();
        });
    }
}

bool ShopController::IsVisible() const {
    return canvas && canvas->Enabled();
}

void ShopController::Show(std::function<void()> onShow, std::function<void()> onHideCallback) {
    // Stored at once, before the fade, so it replaces the callback of any earlier opening straight
    // away.
    onHide = std::move(onHideCallback);
    VogController::Instance()->DisableInput();
    engine::Handle<ShopController> self(this);
    PanelFade::Instance()->Show(
        [self, onShow = std::move(onShow)] {
            // The caller's callback runs first and does not depend on the shop still existing.
            if (onShow) onShow();
            ShopController* shop = self.Get();
            if (!shop) return;
            // Tiles are built or refreshed before the canvas is enabled, so the shop never appears
            // with outdated ones. Input comes back only after that.
            shop->Initialize();
            if (shop->canvas) shop->canvas->SetEnabled(true);
            VogController::Instance()->EnableInput();
            PanelFade::Instance()->Hide(nullptr, 0);
        },
        0);
    // Outside the callback, so the star count does not depend on the fade reaching it.
    if (PanelStar* stars = panelStar.Get()) stars->UpdateStar();
}

void ShopController::Hide() {
    VogController::Instance()->DisableInput();
    engine::Handle<ShopController> self(this);
    PanelFade::Instance()->Show(
        [self] {
            ShopController* shop = self.Get();
            if (!shop) return;
            // Taken first: the callback may open the shop again with a callback of its own.
            std::function<void()> done = shop->onHide;
            // Runs while the canvas is still enabled, so IsVisible still gives true inside the
            // callback.
            if (done) done();
            if (shop->canvas) shop->canvas->SetEnabled(false);
            VogController::Instance()->EnableInput();
            PanelFade::Instance()->Hide(nullptr, 0);
        },
        0);
}

void ShopController::Initialize() {
    const std::vector<const CosmeticGlass*> sorted = SortedGlasses();
    // Repairs the skin worn before any tile asks for it.
    Cosmetics::GetUsedGlass();
    // Handles of destroyed tiles are dropped first, so that only live tiles count in the test
    // below. If one is left, the grid counts as laid out and the tiles are merely refreshed;
    // otherwise all are built anew.
    std::erase_if(listTileShopUI, [](const engine::Handle<TileShopUI>& t) { return !t; });
    if (!listTileShopUI.empty()) {
        RefreshTiles();
        return;
    }
    // Without a template or a grid the list stays empty, so the next opening tries again and logs
    // again.
    if (!tileShopUI || !container) {
        engine::Log::Error("Shop: no tile template or grid to lay the skins out in");
        return;
    }
    engine::Handle<ShopController> self(this);
    for (const CosmeticGlass* glass : sorted) {
        engine::GameObject* copy =
            engine::Instantiate(tileShopUI, container->transform(), {0, 0, 0}, engine::Quaternion{});
        // A copy that could not be made, or one without a TileShopUI, is passed over so that the
        // other skins still get their tiles.
        if (!copy) continue;
        copy->SetActive(true);
        auto* tile = copy->GetComponent<TileShopUI>();
        if (!tile) continue;
        // The tile hands back its own skin when pressed, so one handler serves them all.
        tile->Initialize(*glass, [self](const CosmeticGlass& g) {
            if (ShopController* shop = self.Get()) shop->OnTileClicked(g);
        });
        listTileShopUI.emplace_back(tile);
    }
}

void ShopController::RefreshTiles() {
    // Every live tile is updated, not just the pressed one, because wearing one skin also changes
    // the tile of the skin worn before.
    for (const auto& handle : listTileShopUI)
        if (TileShopUI* tile = handle.Get()) tile->UpdateUI();
}

// Gives null for an unknown id, and also before the first opening, when no tiles have been built.
TileShopUI* ShopController::Tile(std::string_view id) const {
    for (const auto& handle : listTileShopUI)
        if (TileShopUI* tile = handle.Get(); tile && tile->Glass() && tile->Glass()->Id() == id) return tile;
    return nullptr;
}

void ShopController::OnTileClicked(const CosmeticGlass& glass) {
    // Kept as a string of its own because the reward callback below uses it after this method has
    // returned.
    const std::string id = glass.Id();
    constexpr auto kGlass = Cosmetics::Type::Glass;
    // Ownership is tested before the price, so pressing an owned skin only puts it on and never
    // charges again.
    if (Cosmetics::HasItem(kGlass, id)) {
        Cosmetics::UseItem(kGlass, id);
    } else if (const int32_t price = glass.GetPrice(); price != -1) {
        // Having exactly the price is enough: 500 coins buy a skin at 500 and leave 0, while 499
        // bring up the message. Nothing has changed in that case, so the early return skips the
        // refresh.
        if (UserData::Coins() < price) {
            engine::PlatformServices::ShowMessageBox(
                std::string(WhoopsTitle), std::string(NotEnoughCoinsText), {std::string(OkButton)});
            return;
        }
        // Widened to 64 bits before the sign is turned, since negating the smallest 32-bit value
        // would overflow.
        UserData::AddCoins(-static_cast<int64_t>(price));
        Cosmetics::UnlockItem(kGlass, id);
        Cosmetics::UseItem(kGlass, id);
    } else {
        // A price of -1 leads here: the skin is earned by watching a video. With no current host
        // the ad kit is not even asked, and the player gets the same message as when no video is
        // ready.
        GameHost* host = GameHost::Current();
        if (host && AdMediationKit::Instance()->IsRewardedReady()) {
            engine::Handle<ShopController> self(this);
            // The skin is unlocked and worn even if the shop has gone by the time the reward
            // arrives. The callback refreshes the tiles itself because the refresh at the end of
            // this method does not wait for it.
            host->ShowRewardedAds(std::string(RewardedPlacementID), [self, id] {
                Cosmetics::UnlockItem(kGlass, id);
                Cosmetics::UseItem(kGlass, id);
                if (ShopController* shop = self.Get()) shop->RefreshTiles();
            });
        } else {
            engine::PlatformServices::ShowMessageBox(std::string(WhoopsTitle), std::string(NoVideoText),
                                                     {std::string(OkButton)});
        }
    }
    RefreshTiles();
}

}  // namespace brimful
