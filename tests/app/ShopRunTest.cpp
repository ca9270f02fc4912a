// Runs the built game headless with a save of a returning player and scripted input on the main menu:
// the shop is opened from the menu, a skin is bought and worn, the shop is closed and a level started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameRunFixture.h"
#include "game/economy/Cosmetics.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

namespace {

namespace fs = std::filesystem;
using brimful::Cosmetics;
using brimful::SecurePrefs;

class ShopRunTest : public GameRunFixture {
protected:
    ShopRunTest() : GameRunFixture("brimful_shop_run_") {}

    // A save of a player who won level 1 (so the game opens on the main menu at level 2) and holds coins.
    void WriteSave(int64_t coins) {
        brimful::SecurePrefsSettings keys = brimful::SecurePrefsSettings::Load();
        ASSERT_TRUE(SecurePrefs::Init(keys.key, keys.serializeKey));
        SecurePrefs::SetLong(brimful::Global::UserCoins, coins);
        brimful::Level::Complete(1, 1.0f, 0.0f);
        brimful::Level::Select(2);
        ASSERT_TRUE(SecurePrefs::SaveFile(dir_ / "data" / "save.dat"));
        SecurePrefs::Reset();
    }
    // Runs the game headless for frames frames with the input; the exit status, the log kept in log_.
    int Run(int frames, const std::string& input) {
        std::ofstream(dir_ / "input.json") << input;
        return GameRunFixture::Run(frames, "shot.png", "--input '" + (dir_ / "input.json").string() + "'");
    }
    // Where fragment is first logged (npos when never).
    size_t At(const std::string& fragment) const { return log_.find(fragment); }
};

TEST_F(ShopRunTest, BuyingTheAngelSkinInTheShopDressesTheMenuGlassAndTheNextLevelsGlasses) {
    WriteSave(250);
    // Each press waits for the fade before it (a quarter of a second each way) to be over.
    ASSERT_EQ(Run(600, R"([{"at":0.2,"button":"menu_shop"},
                           {"at":1.2,"button":"shop_tile_glass-angel"},
                           {"at":1.6,"button":"shop_close"},
                           {"at":2.6,"button":"menu_start"}])"),
              0)
        << log_;
    EXPECT_TRUE(Logged("Start-up: main menu at level 2")) << log_;
    EXPECT_FALSE(Logged("Input: action")) << log_;
    // The menu's glass wore the default skin when the menu opened, and the angel once the shop closed.
    const size_t boy = At("Main menu: the glass wears glass-boy");
    const size_t angel = At("Main menu: the glass wears glass-angel");
    ASSERT_NE(boy, std::string::npos) << log_;
    ASSERT_NE(angel, std::string::npos) << log_;
    EXPECT_LT(boy, angel);
    // Level 2 was built after that, its glasses in the angel's outline.
    const size_t built = At("Level 2 of type main built");
    ASSERT_NE(built, std::string::npos) << log_;
    EXPECT_LT(angel, built);
    EXPECT_TRUE(Logged("wears glass-angel (angel_ornament_outline)")) << log_;
    EXPECT_FALSE(Logged("wears glass-boy (glass_outline)")) << log_;

    OpenSave();
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 0);
    EXPECT_TRUE(Cosmetics::HasItem(Cosmetics::Type::Glass, "glass-angel"));
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-angel");
    // The default skin was given at start-up: it stays the player's, to wear again for free.
    EXPECT_TRUE(Cosmetics::HasItem(Cosmetics::Type::Glass, "glass-boy"));
}

}  // namespace
