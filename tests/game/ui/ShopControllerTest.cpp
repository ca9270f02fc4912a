#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/AdSettings.h"
#include "game/level/GameHost.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/GlassMainMenu.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/ShopController.h"
#include "game/ui/TileShopUI.h"
#include "game/ui/UIMainMenuController.h"

using namespace brimful;
using State = TileShopUI::State;

namespace {

constexpr auto kGlass = Cosmetics::Type::Glass;

// A host whose rewarded videos are held until the test lets them pay.
class VideoHost : public GameHost {
public:
    Chapter* MainChapter() const override { return nullptr; }
    void ResetGame() override {}
    void ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) override {
        placements.push_back(placementId);
        pending = std::move(onComplete);
    }
    std::vector<std::string> placements;
    std::function<void()> pending;
};

// The shop screen as the game builds it, on a fresh store of a player holding only the default skin,
// with a host for the videos; frames of 1/60 s on a 540 × 960 screen.
class ShopTest : public enginetest::EngineTest {
protected:
    ShopTest() : enginetest::EngineTest(1.0 / 60.0) {
        engine::Screen::Set(540, 960);
        // The services controller opens the player's store from the data folder as it wakes (the shop
        // blocks input through it): an empty folder of the test's own.
        dir_ = std::filesystem::temp_directory_path() / ("brimful_shop_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::AppPaths::SetPersistentData(dir_.string());
        SecurePrefs::Reset();
        VogController::ResetForTests();
        VogController::Instance();
        Fresh();
        GameHost::SetCurrent(&host_);
        shop_ = ShopController::Create();
        // The screen is uncovered, as it is by the time a player can open the shop.
        PanelFade::Instance()->Hide(nullptr, 0);
        Frames(20);
    }
    ~ShopTest() override {
        engine_.reset();
        GameHost::SetCurrent(nullptr);
        UserData::Reset();
        SecurePrefs::Reset();
        VogController::ResetForTests();
        engine::AppPaths::SetPersistentData("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A new player's store: the default skin only, no coins, no message boxes yet.
    static void Fresh() {
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        UserData::Reset();
        Cosmetics::Initialize();
        engine::PlatformServices::ClearRecords();
    }

    // Opens the shop and runs the fades out.
    void Open(
        std::function<void()> onShow = [] {}, std::function<void()> onHide = nullptr) {
        shop_->Show(std::move(onShow), std::move(onHide));
        Frames(40);
    }
    void Close() {
        shop_->Hide();
        Frames(40);
    }
    TileShopUI& Tile(const std::string& id) {
        TileShopUI* tile = shop_->Tile(id);
        EXPECT_NE(tile, nullptr) << id;
        return *tile;
    }
    // Presses a tile the way the pointer does: through its button.
    void Press(const std::string& id) { Tile(id).button->onClick().Invoke(); }
    bool Ticked(const std::string& id) { return Tile(id).imageCheck->gameObject()->ActiveSelf(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : engine::PlatformServices::MessageBoxes())
            texts.push_back(box.title + " / " + box.message + " / " + box.buttons.at(0));
        return texts;
    }

    std::filesystem::path dir_;
    VideoHost host_;
    ShopController* shop_ = nullptr;
};

TEST_F(ShopTest, TheShopOpensBehindTheFaderAndListsTheSkinsByPriceWithTheirStates) {
    bool shownWhileClosed = false;
    shop_->Show([&] { shownWhileClosed = !shop_->IsVisible(); }, nullptr);
    // Closed and without tiles until the fader has covered the screen.
    Frames(5);
    EXPECT_FALSE(shop_->IsVisible());
    EXPECT_TRUE(shop_->listTileShopUI.empty());
    Frames(35);
    EXPECT_TRUE(shownWhileClosed);
    EXPECT_TRUE(shop_->IsVisible());
    EXPECT_FALSE(PanelFade::Instance()->IsCovering());

    struct Row {
        const char* id;
        State state;
        const char* label;  // the price, or the equip button's text
    };
    const std::vector<Row> expected = {
        {"glass-boy", State::Used, "Used"},        {"glass-girl", State::WatchAds, ""},
        {"glass-dog", State::WatchAds, ""},        {"glass-penguin", State::WatchAds, ""},
        {"glass-angel", State::Coin, "250"},       {"glass-bear", State::Coin, "250"},
        {"glass-secretagent", State::Coin, "250"}, {"glass-beach", State::Coin, "500"},
        {"glass-pharaoh", State::Coin, "500"},     {"glass-gentleman", State::Coin, "500"},
        {"glass-hawaii", State::Coin, "1000"},     {"glass-eskimo", State::Coin, "1000"},
    };
    ASSERT_EQ(shop_->listTileShopUI.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        SCOPED_TRACE(row.id);
        TileShopUI* tile = shop_->listTileShopUI[i].Get();
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->Glass(), nullptr);
        EXPECT_EQ(tile->Glass()->Id(), row.id);
        EXPECT_EQ(tile->Shown(), row.state);
        // Exactly one group shows; the tick only on the skin worn.
        const int groups = tile->rectTransformCoin->gameObject()->ActiveSelf() +
                           tile->rectTransformWatchAds->gameObject()->ActiveSelf() +
                           tile->rectTransformEquip->gameObject()->ActiveSelf();
        EXPECT_EQ(groups, 1);
        EXPECT_EQ(Ticked(row.id), row.state == State::Used);
        if (row.state == State::Coin) {
            EXPECT_EQ(tile->tmpCoin->GetText(), row.label);
        }
        if (row.state == State::Used) {
            EXPECT_EQ(tile->tmpEquip->GetText(), row.label);
        }
        // The waiting face and the outline of the skin are shown.
        EXPECT_NE(tile->face->GetSprite(), nullptr);
        EXPECT_NE(tile->outline->GetSprite(), nullptr);
        // Laid out in a grid of three columns, row by row.
        if (i % ShopController::Columns != 0) {
            const auto* prev = shop_->listTileShopUI[i - 1]->GetComponent<engine::RectTransform>();
            const auto* self = tile->GetComponent<engine::RectTransform>();
            EXPECT_GT(self->ScreenPosition().x, prev->ScreenPosition().x);
            EXPECT_NEAR(self->ScreenPosition().y, prev->ScreenPosition().y, 0.5f);
        }
    }
}

TEST_F(ShopTest, ACoinSkinIsBoughtExactlyWhenTheCoinsReachItsPrice) {
    struct Case {
        int64_t coins;
        bool bought;
    };
    for (const Case c : {Case{249, false}, Case{250, true}}) {
        SCOPED_TRACE(c.coins);
        Fresh();
        UserData::AddCoins(c.coins);
        Open();
        Press("glass-angel");
        Frames(2);
        EXPECT_EQ(UserData::Coins(), c.bought ? 0 : c.coins);
        EXPECT_EQ(Cosmetics::HasItem(kGlass, "glass-angel"), c.bought);
        EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), c.bought ? "glass-angel" : "glass-boy");
        EXPECT_EQ(Tile("glass-angel").Shown(), c.bought ? State::Used : State::Coin);
        EXPECT_EQ(Tile("glass-boy").Shown(), c.bought ? State::Use : State::Used);
        EXPECT_EQ(Ticked("glass-angel"), c.bought);
        EXPECT_EQ(Ticked("glass-boy"), !c.bought);
        // The shop's coin panel shows what is left.
        EXPECT_EQ(shop_->panelCoins->valueText->GetText(), std::to_string(c.bought ? 0 : c.coins));
        const std::vector<std::string> refused = {"Whoops! / You don't have enough coins! / Ok"};
        EXPECT_EQ(Messages(), c.bought ? std::vector<std::string>{} : refused);
        Close();
    }
}

TEST_F(ShopTest, AnOwnedSkinIsWornFreeAndTheWornOneShowsUsedAtOnce) {
    Cosmetics::UnlockItem(kGlass, "glass-hawaii");
    UserData::AddCoins(1000);
    Open();
    EXPECT_EQ(Tile("glass-hawaii").Shown(), State::Use);
    EXPECT_EQ(Tile("glass-hawaii").tmpEquip->GetText(), "Use");
    Press("glass-hawaii");
    EXPECT_EQ(UserData::Coins(), 1000);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-hawaii");
    EXPECT_EQ(Tile("glass-hawaii").Shown(), State::Used);
    EXPECT_TRUE(Ticked("glass-hawaii"));
    // Pressing the worn one again changes nothing.
    Press("glass-hawaii");
    EXPECT_EQ(UserData::Coins(), 1000);
    EXPECT_EQ(Tile("glass-hawaii").Shown(), State::Used);
    EXPECT_EQ(Tile("glass-boy").Shown(), State::Use);
    EXPECT_FALSE(Ticked("glass-boy"));
}

TEST_F(ShopTest, AVideoSkinIsUnlockedOnlyWhenAReadyVideoPays) {
    struct Case {
        const char* name;
        bool ready;
        bool pays;
    };
    for (const Case c : {Case{"no video ready", false, false}, Case{"video closed early", true, false},
                         Case{"video watched", true, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        host_.placements.clear();
        host_.pending = nullptr;
        AdMediationKit* ads = AdMediationKit::Instance();
        ads->Initialize();
        AdSettings settings = ads->Settings();
        settings.rewarded.ready = c.ready;
        ads->SetSettings(settings);
        Open();
        Press("glass-dog");
        EXPECT_EQ(host_.placements,
                  c.ready ? std::vector<std::string>{"rv_shop_glass"} : std::vector<std::string>{});
        const std::vector<std::string> network = {
            "Whoops! / We are having trouble connecting to the network.\nPlease check your connection or try "
            "again later. / Ok"};
        EXPECT_EQ(Messages(), c.ready ? std::vector<std::string>{} : network);
        // Nothing is unlocked before the reward.
        EXPECT_FALSE(Cosmetics::HasItem(kGlass, "glass-dog"));
        EXPECT_EQ(Tile("glass-dog").Shown(), State::WatchAds);
        if (c.pays && host_.pending) host_.pending();
        EXPECT_EQ(Cosmetics::HasItem(kGlass, "glass-dog"), c.pays);
        EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), c.pays ? "glass-dog" : "glass-boy");
        EXPECT_EQ(Tile("glass-dog").Shown(), c.pays ? State::Used : State::WatchAds);
        EXPECT_EQ(Tile("glass-boy").Shown(), c.pays ? State::Use : State::Used);
        Close();
    }
}

TEST_F(ShopTest, ASecondOpeningRefreshesTheSameTwelveTilesAndRunsOnlyItsOwnCloseCallback) {
    int menuHides = 0;
    Open([] {}, [&] { ++menuHides; });
    const std::vector<engine::Handle<TileShopUI>> first = shop_->listTileShopUI;
    Close();
    EXPECT_EQ(menuHides, 1);
    EXPECT_FALSE(shop_->IsVisible());

    // Won elsewhere (an egg) while the shop was closed.
    Cosmetics::UnlockItem(kGlass, "glass-eskimo");
    Cosmetics::UseItem(kGlass, "glass-eskimo");
    // Opened as the result screen opens it: no close callback of its own.
    Open([] {}, nullptr);
    EXPECT_EQ(shop_->listTileShopUI.size(), 12u);
    EXPECT_EQ(shop_->container->transform()->ChildCount(), 12);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(shop_->listTileShopUI[i].Get(), first[i].Get());
    EXPECT_EQ(Tile("glass-eskimo").Shown(), State::Used);
    EXPECT_EQ(Tile("glass-boy").Shown(), State::Use);
    Close();
    // The menu's callback belonged to the first opening.
    EXPECT_EQ(menuHides, 1);
}

// The main menu with its glass and the shop, as the application scene builds them.
class MenuShopTest : public ShopTest {
protected:
    MenuShopTest() {
        engine::RectTransform* root = engine::RectTransform::CreateObject("Menu");
        root->gameObject()->AddComponent<engine::CanvasScaler>();
        canvas_ = root->gameObject()->AddComponent<engine::Canvas>();
        menu_ = root->gameObject()->AddComponent<UIMainMenuController>();
        menu_->canvas = canvas_;
        menu_->glassMainMenu = GlassMainMenu::Create(root, {0, 180}, 0.5f);
        Frames(1);
        menu_->Show();
        Frames(20);
    }
    engine::Canvas* canvas_;
    UIMainMenuController* menu_;
};

TEST_F(MenuShopTest, ClosingAShopOpenedFromTheMenuShowsTheMenuWithItsGlassInTheNewSkin) {
    ASSERT_TRUE(menu_->IsVisible());
    GlassMainMenu* glass = menu_->glassMainMenu.Get();
    ASSERT_NE(glass->Equipped(), nullptr);
    EXPECT_EQ(glass->Equipped()->Id(), "glass-boy");
    EXPECT_NE(glass->imageFace->GetSprite(), nullptr);
    EXPECT_EQ(glass->imageFace->GetSprite(), glass->faceSad);

    UserData::AddCoins(300);
    menu_->Shop();
    Frames(40);
    EXPECT_FALSE(menu_->IsVisible());
    EXPECT_TRUE(shop_->IsVisible());
    Press("glass-bear");
    // Not before the shop is closed.
    EXPECT_EQ(glass->Equipped()->Id(), "glass-boy");
    shop_->Hide();
    Frames(5);
    EXPECT_FALSE(menu_->IsVisible());
    Frames(35);
    EXPECT_TRUE(menu_->IsVisible());
    EXPECT_FALSE(shop_->IsVisible());
    EXPECT_EQ(glass->Equipped()->Id(), "glass-bear");
    EXPECT_EQ(glass->imageFace->GetSprite(), glass->faceSad);
    EXPECT_EQ(UserData::Coins(), 50);
}

TEST_F(MenuShopTest, TappingTheGlassPunchesItAndItComesBackToRestEvenWhenTappedAgainMidway) {
    engine::Transform* t = menu_->glassMainMenu->transform();
    const engine::Vector3 rest = t->LocalScale();
    // The first tap as the pointer gives it, on the glass itself.
    auto* tap = menu_->glassMainMenu->GetComponent<engine::Button>();
    ASSERT_NE(tap, nullptr);
    tap->Click();
    Frames(3);
    EXPECT_LT(t->LocalScale().x, rest.x);
    EXPECT_NE(t->LocalEulerAngles().z, 0.0f);
    // A second tap finishes the first punch before its own starts, so the glass never drifts.
    menu_->OnIceGlassClicked(t);
    Frames(30);
    EXPECT_FLOAT_EQ(t->LocalScale().x, rest.x);
    EXPECT_FLOAT_EQ(t->LocalScale().y, rest.y);
    EXPECT_NEAR(std::fmod(t->LocalEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-3f);
}

}  // namespace
