#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/app/LevelSession.h"
#include "game/app/ShellTestFixture.h"
#include "game/level/Level.h"
#include "game/services/AudioManager.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/SettingsPanel.h"
#include "game/water/ColorSymbols.h"

using namespace brimful;
using Switch = SettingsPanel::Switch;

namespace {

// The application as it starts for a player who has won a level: the main menu with its gear, the
// services controller and the sound player.
class SettingsPanelTest : public shelltest::ShellTest {
protected:
    // The pictures as the build ships them: the switches show which way they stand by them.
    SettingsPanelTest() {
        std::filesystem::copy(std::filesystem::path(BRIMFUL_SOURCE_DIR) / "content" / "art",
                              AssetsDir() / "Art", std::filesystem::copy_options::recursive);
    }
    void StartToMenu() {
        StartApp();
        ASSERT_TRUE(Menu()->IsVisible());
        ASSERT_NE(Panel(), nullptr);
    }
    SettingsPanel* Panel() const { return Menu()->settingsPanel.Get(); }
    static VogController* Vog() { return VogController::Existing(); }
    static AudioManager* Audio() { return AudioManager::Existing(); }
    engine::Button* SwitchButton(Switch s) const {
        return Panel()->buttonSwitches[static_cast<size_t>(s)].Get();
    }

    // The four switches as the services and the store have them now, and as the panel shows them.
    struct State {
        bool sound, music, vibration, symbols;
        bool operator==(const State&) const = default;
    };
    static State Applied() {
        return {!Vog()->IsSFXMuted() && !Audio()->IsSFXMuted(), !Vog()->IsMuted() && !Audio()->IsMusicMuted(),
                Vog()->IsVibrationEnabled(), ColorSymbols::Enabled()};
    }
    State Pictured() const {
        return {Panel()->ShowsOn(Switch::Sound), Panel()->ShowsOn(Switch::Music),
                Panel()->ShowsOn(Switch::Vibration), Panel()->ShowsOn(Switch::Symbols)};
    }
};

TEST_F(SettingsPanelTest, TheMenusGearOpensThePanelAndCloseClosesIt) {
    WriteWonLevelOne();
    StartToMenu();
    EXPECT_FALSE(Panel()->IsOpen());
    // Closed: only the gear is there for scripted input.
    EXPECT_TRUE(LevelSession::ButtonScreenPosition("settings").has_value());
    EXPECT_FALSE(LevelSession::ButtonScreenPosition("settings:sound").has_value());
    Menu()->buttonSettings->Click();
    EXPECT_TRUE(Panel()->IsOpen());
    EXPECT_FALSE(LevelSession::ButtonScreenPosition("settings").has_value());
    for (const char* name :
         {"settings:sound", "settings:music", "settings:vibration", "settings:symbols", "settings:close"})
        EXPECT_TRUE(LevelSession::ButtonScreenPosition(name).has_value()) << name;
    // A first run's settings: sound, music and vibration on, symbols off.
    EXPECT_EQ(Pictured(), (State{true, true, true, false}));
    Panel()->buttonClose->Click();
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_TRUE(Menu()->IsVisible());
}

TEST_F(SettingsPanelTest, EachSwitchActsAtOnceOnItsOwnSettingAndBack) {
    WriteWonLevelOne();
    StartToMenu();
    Menu()->buttonSettings->Click();
    const State start{true, true, true, false};
    ASSERT_EQ(Applied(), start);
    struct Case {
        Switch which;
        State flipped;
    };
    for (const Case& c :
         {Case{Switch::Sound, {false, true, true, false}}, Case{Switch::Music, {true, false, true, false}},
          Case{Switch::Vibration, {true, true, false, false}},
          Case{Switch::Symbols, {true, true, true, true}}}) {
        SCOPED_TRACE(std::string(SettingsPanel::ButtonName(c.which)));
        SwitchButton(c.which)->Click();
        EXPECT_EQ(Applied(), c.flipped);
        EXPECT_EQ(Pictured(), c.flipped);
        SwitchButton(c.which)->Click();
        EXPECT_EQ(Applied(), start);
        EXPECT_EQ(Pictured(), start);
    }
    // Music off: the music channel is silent while the track goes on under it, and comes back with it.
    SwitchButton(Switch::Music)->Click();
    EXPECT_TRUE(Audio()->MusicSource()->mute);
    SwitchButton(Switch::Music)->Click();
    EXPECT_FALSE(Audio()->MusicSource()->mute);
}

TEST_F(SettingsPanelTest, TheSwitchesAreStoredAndComeBackOnTheNextRun) {
    WriteWonLevelOne();
    StartToMenu();
    Menu()->buttonSettings->Click();
    for (Switch s : SettingsPanel::Switches)
        SwitchButton(s)->Click();
    const State flipped{false, false, false, true};
    ASSERT_EQ(Applied(), flipped);
    EXPECT_TRUE(SecurePrefs::GetBool(VogController::KeyMuteSfx));
    EXPECT_TRUE(SecurePrefs::GetBool(VogController::KeyMute));
    EXPECT_FALSE(SecurePrefs::GetBool(VogController::KeyVibration));
    EXPECT_TRUE(SecurePrefs::GetBool(ColorSymbols::Key));
    // Going to the background writes the save.
    E().BroadcastPause(true);
    ASSERT_TRUE(std::filesystem::exists(SavePath()));

    engine_.reset();
    ResetRunState();
    auto clock = std::make_unique<engine::ManualClock>(1.0 / 60.0);
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    StartToMenu();
    // The sound player is muted at start-up as stored, and the panel shows what was stored.
    EXPECT_EQ(Applied(), flipped);
    Menu()->buttonSettings->Click();
    EXPECT_EQ(Pictured(), flipped);
}

// The main menu with the panel open, drawn on a phone-sized headless picture: written to the test's
// temporary folder as settings_panel.png (the menu before it opens as settings_menu.png), and to
// $BRIMFUL_SETTINGS_SHOT when set, for a look by eye.
TEST_F(SettingsPanelTest, TheOpenPanelIsDrawnOverTheMenu) {
    engine::Screen::Set(540, 960);
    engine::TextureCache::Clear();
    auto device = engine::RenderDevice::CreateHeadless(540, 960);
    ASSERT_NE(device, nullptr);
    auto& render = E().System<engine::RenderSystem>();
    render.SetDevice(device.get());
    WriteWonLevelOne();
    StartToMenu();
    Frames(2);
    // The menu with its gear, before the panel opens.
    EXPECT_TRUE(render.SaveScreenshot(testing::TempDir() + "settings_menu.png"));
    Menu()->buttonSettings->Click();
    SwitchButton(Switch::Symbols)->Click();
    Frames(2);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
    EXPECT_TRUE(render.SaveScreenshot(testing::TempDir() + "settings_panel.png"));
    if (const char* shot = std::getenv("BRIMFUL_SETTINGS_SHOT")) {
        EXPECT_TRUE(render.SaveScreenshot(shot));
    }
    int w = 0, h = 0;
    std::vector<engine::Color32> pixels = device->ReadPixels(w, h);
    ASSERT_EQ(w, 540);
    // The card's cream in the middle of the screen, between the rows' names and switches.
    engine::Color32 card =
        pixels[static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)];
    EXPECT_GT(card.r, 220);
    EXPECT_GT(card.g, 210);
    EXPECT_GT(card.r, card.b);
    render.SetDevice(nullptr);
    engine_.reset();
    engine::TextureCache::Clear();
}

}  // namespace
