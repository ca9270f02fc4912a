#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "game/ui/SettingsPanel.h"
#include "game/water/ColorSymbols.h"
#include "game/water/Glass.h"
#include "game/water/PipeMix.h"

using namespace flowtest;

namespace {

// A glass wanting a colour, standing at x on the shelf.
LevelRecord GlassAt(const std::string& id, float x, const std::string& colour) {
    return {
        "Glass",
        id,
        {x, -2.19f, 0},
        engine::Quaternion::Identity(),
        {1, 1, 1},
        {{"Brimful.Glass", R"({"lockRotation":true,"colorDataIndex":0,"colorDataName":")" + colour + "\"}"}}};
}

// A pipe pouring a colour straight down from above x.
LevelRecord PipeAt(const std::string& id, float x, const std::string& colour) {
    return {"PipeMix",
            id,
            {x, 4.0f, 0},
            engine::Quaternion::Euler(0, 0, -90),
            {1, 1, 1},
            {{"Brimful.PipeMix",
              R"({"velocity":2.0,"spawnRadius":0.05,"waterInterval":0.05,"waterCount":30,"colorDataName":")" +
                  colour + R"(","colorDataIndex":0,"points":[
                  {"tangentMode":0,"position":{"x":-1,"y":0},"leftTangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0}},
                  {"tangentMode":0,"position":{"x":0,"y":0},"leftTangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0}}]})"}}};
}

// Three pipes over three glasses: red into a red glass, blue into a glass that wants purple, yellow into
// one that wants green, so that two glasses hold a colour other than the one they want.
std::vector<LevelRecord> ThreeGlasses() {
    return {PipeAt("red", -2.8f, "Red"),
            PipeAt("blue", 0.0f, "Blue"),
            PipeAt("yellow", 2.8f, "Yellow"),
            GlassAt("glass_red", -2.8f, "Red"),
            GlassAt("glass_purple", 0.0f, "Purple"),
            GlassAt("glass_green", 2.8f, "Green"),
            {"StaticItem_1", "shelf", {0, -3.25f, 0}, engine::Quaternion::Identity(), {8.5f, 0.5f, 1}, {}},
            Metadata(R"({"ink":10,"pencil":true})")};
}

// What the level's items show, in the level's order: each glass's marker and water, each pipe's cap.
struct Shown {
    std::vector<std::string> markers, waters, caps;
};

// The level played on a phone-sized headless picture, so that what the symbols look like can be judged
// too. With $BRIMFUL_SYMBOLS_SHOT set, the picture with the symbols on is written to that file (and to
// the test's temporary folder as color_symbols.png in any case).
class ColorSymbolsLevelTest : public FlowTest {
protected:
    ColorSymbolsLevelTest() {
        engine::Screen::Set(540, 960);
        engine::TextureCache::Clear();
        device_ = engine::RenderDevice::CreateHeadless(540, 960);
        E().System<engine::RenderSystem>().SetDevice(device_.get());
    }
    ~ColorSymbolsLevelTest() override {
        E().System<engine::RenderSystem>().SetDevice(nullptr);
        engine::TextureCache::Clear();
    }

    Shown Read() const {
        Shown s;
        for (const auto& g : Flow()->glasses) {
            s.markers.push_back(g->MarkerSymbol());
            s.waters.push_back(g->WaterSymbol());
        }
        for (const auto& p : Flow()->pipes)
            s.caps.push_back(p->CapSymbol());
        return s;
    }
    // The glass's marker symbol's middle on the screen.
    engine::Color32 PixelAt(engine::Vector3 world) const {
        int w = 0, h = 0;
        std::vector<engine::Color32> pixels = device_->ReadPixels(w, h);
        const engine::Vector2 p = Screen(world);
        return pixels[static_cast<size_t>(static_cast<int>(p.y)) * static_cast<size_t>(w) +
                      static_cast<size_t>(static_cast<int>(p.x))];
    }

    std::unique_ptr<engine::RenderDevice> device_;
};

TEST_F(ColorSymbolsLevelTest, TheSwitchShowsEachItemsSymbolAtOnceAndHidesThemAgain) {
    ASSERT_NE(device_, nullptr);
    // Played as a later level: the first one holds the torch tutorial.
    Play(ThreeGlasses(), 4);
    ASSERT_EQ(Flow()->glasses.size(), 3u);
    ASSERT_EQ(Flow()->pipes.size(), 3u);
    // A short line in free space opens the pipes; the water falls into the glasses below them.
    Drag({{-1.5f, -5.0f, 0}, {-0.5f, -5.0f, 0}, {0.5f, -5.0f, 0}});
    ASSERT_TRUE(PipesOpen());
    Seconds(4.0);

    const std::vector<std::string> none(3, "");
    Shown off = Read();
    EXPECT_EQ(off.markers, none);
    EXPECT_EQ(off.waters, none);
    EXPECT_EQ(off.caps, none);
    EXPECT_FALSE(brimful::ColorSymbols::Enabled());

    // Through the HUD's gear and the panel, as a player does it; the level goes on meanwhile.
    ClickButton("settings");
    ClickButton("settings:symbols");
    Shown on = Read();
    EXPECT_EQ(on.markers, (std::vector<std::string>{"triangle", "diamond", "cross"}));
    EXPECT_EQ(on.waters, (std::vector<std::string>{"triangle", "circle", "star"}));
    EXPECT_EQ(on.caps, (std::vector<std::string>{"triangle", "circle", "star"}));
    ClickButton("settings:close");
    Frames(2);

    const std::string shot = testing::TempDir() + "color_symbols.png";
    auto& render = E().System<engine::RenderSystem>();
    EXPECT_TRUE(render.SaveScreenshot(shot));
    if (const char* path = std::getenv("BRIMFUL_SYMBOLS_SHOT")) {
        EXPECT_TRUE(render.SaveScreenshot(path));
    }
    // The middle of every marker symbol is drawn white (the shape's fill) over the glass.
    for (const auto& g : Flow()->glasses) {
        engine::Color32 c = PixelAt(g->markerSymbol->transform()->Position());
        EXPECT_GT(c.r, 230);
        EXPECT_GT(c.g, 230);
        EXPECT_GT(c.b, 230);
    }

    ClickButton("settings");
    ClickButton("settings:symbols");
    Shown again = Read();
    EXPECT_EQ(again.markers, none);
    EXPECT_EQ(again.waters, none);
    EXPECT_EQ(again.caps, none);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

// The HUD's panel pauses nothing: the pipes pour on and time runs while it is open, but the pointer
// reaches only the panel, so a drag over the level draws no line until it is closed.
TEST_F(ColorSymbolsLevelTest, TheHudsPanelPausesNothingAndKeepsThePointerOffTheLevel) {
    Play(ThreeGlasses(), 4);
    const std::vector<engine::Vector3> line = {{-1.5f, -5.0f, 0}, {-0.5f, -5.0f, 0}, {0.5f, -5.0f, 0}};
    Drag(line);
    ASSERT_TRUE(PipesOpen());
    const size_t lines = Draw()->Lines().size();
    ClickButton("settings");
    brimful::SettingsPanel* panel = E().FindObjectOfType<brimful::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    const int left = Flow()->pipes.at(0)->WaterCount();
    const double time = engine::Time::GameTime();
    Seconds(0.5);
    EXPECT_LT(Flow()->pipes.at(0)->WaterCount(), left);
    EXPECT_GT(engine::Time::GameTime(), time + 0.4);
    Drag({{-1.5f, 1.0f, 0}, {-0.5f, 1.0f, 0}, {0.5f, 1.0f, 0}});
    EXPECT_EQ(Draw()->Lines().size(), lines);
    ClickButton("settings:close");
    EXPECT_FALSE(panel->IsOpen());
    Drag({{-1.5f, 1.0f, 0}, {-0.5f, 1.0f, 0}, {0.5f, 1.0f, 0}});
    EXPECT_EQ(Draw()->Lines().size(), lines + 1);
}

}  // namespace
