// The game scene as the executable builds it: level items from the game's own templates, the level's
// default spawner with the pools they spawn from, the water camera rig, and the colour template that
// AppController brings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/ShellTestFixture.h"
#include "game/gameplay/MainFlow.h"
#include "game/kits/PublisherKit.h"
#include "game/level/Stage.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/Glass.h"
#include "game/water/PipeMix.h"
#include "game/water/WaterCamera.h"

namespace {

using namespace brimful;
namespace fs = std::filesystem;

class GameSceneTest : public shelltest::ShellTest {
protected:
    // A colour template whose blue no other template has, so that a glass tinted with it shows which
    // template it read.
    static constexpr const char* Colors = R"({"colorData": [
        {"name": "Blue", "color": {"r": 0.0, "g": 0.25, "b": 0.75, "a": 1.0}}], "colorMixingData": []})";

    void SetUp() override {
        // The pictures and sounds of the items, where the build puts them for the game.
        fs::copy(fs::path(BRIMFUL_SOURCE_DIR) / "content" / "art", AssetsDir() / "Art",
                 fs::copy_options::recursive);
        // The fixture already gives a click sound in the same folder.
        fs::copy(fs::path(BRIMFUL_SOURCE_DIR) / "content" / "sounds", AssetsDir() / "Sounds",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        fs::copy(fs::path(BRIMFUL_BUILT_SOUNDS), AssetsDir() / "Sounds",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        std::ofstream(AssetsDir() / ColorTemplate::AssetFile) << Colors;
        LevelRecord pipe;
        pipe.templateName = "PipeMix";
        pipe.id = "pipe";
        pipe.position = {0.0f, 2.5f, 0.0f};
        LevelRecord glass;
        glass.templateName = "Glass";
        glass.id = "glass";
        glass.position = {0.0f, -2.0f, 0.0f};
        glass.components = {
            {"Brimful.Glass", R"({"lockRotation":true,"colorDataIndex":0,"colorDataName":"Blue"})"}};
        WriteLevel(1, {pipe, glass});
    }
    void TearDown() override { ColorTemplate::SetCurrent(nullptr); }

    void StartLevelOne() {
        LoadApp();
        PublisherKit::Instance()->InitializeNow();
        RunStartUp();
        ASSERT_TRUE(WaitForGame());
    }
};

TEST_F(GameSceneTest, LevelOneIsBuiltFromTheGameTemplatesWithItsSpawnerAndWaterRig) {
    StartLevelOne();
    GameController* game = GameController::Instance();
    ASSERT_TRUE(game->stage && game->stage->IsReady());
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
    EXPECT_EQ(E().FindObjectsOfType<Glass>().size(), 1u);
    EXPECT_EQ(E().FindObjectsOfType<PipeMix>().size(), 1u);
    EXPECT_NE(WaterCamera::Instance(), nullptr);

    // The level's main flow made the default spawner, with the pools the pipes and the pencil take from.
    ASSERT_NE(E().FindObjectOfType<MainFlow>(), nullptr);
    Spawner* spawner = Spawner::Default();
    ASSERT_NE(spawner, nullptr);
    for (const char* pool : {"drop", "line", "jelly", "collider"})
        EXPECT_TRUE(spawner->HasPool(pool)) << pool;

    // A retry rebuilds the scene with a spawner of its own; the old one is no longer the default.
    App()->ResetGame();
    Frames(1);
    EXPECT_EQ(Spawner::Default(), nullptr);
    ASSERT_TRUE(WaitForGame());
    ASSERT_NE(E().FindObjectOfType<MainFlow>(), nullptr);
    EXPECT_NE(Spawner::Default(), nullptr);
}

TEST_F(GameSceneTest, TheColourTemplateComesWithTheControllerAndTintsTheGlass) {
    StartLevelOne();
    ASSERT_TRUE(App()->colorTemplate);
    EXPECT_EQ(ColorTemplate::Current(), App()->colorTemplate.get());
    auto glasses = E().FindObjectsOfType<Glass>();
    ASSERT_EQ(glasses.size(), 1u);
    ASSERT_TRUE(glasses[0]->glassColor);
    engine::Color tint = glasses[0]->glassColor->color;
    EXPECT_FLOAT_EQ(tint.g, 0.25f);
    EXPECT_FLOAT_EQ(tint.b, 0.75f);

    // Once the application scene is gone the game reads the asset again rather than a dead controller's.
    std::weak_ptr<ColorTemplate> held = App()->colorTemplate;
    engine_.reset();
    EXPECT_TRUE(held.expired());
}

}  // namespace
