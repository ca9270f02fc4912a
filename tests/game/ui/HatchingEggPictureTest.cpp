// The egg hatching screen drawn on a phone-sized headless picture at each of its stages, over the sky
// colour of the menu. The pictures are written to the test's temporary folder (hatching_*.png) for a
// look by eye; the checks read a few telling colours.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "RewardScreenTest.h"
#include "engine/core/Screen.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/HatchingEggController.h"

namespace {

using brimful::HatchingEggController;
using brimful::Reward;
using brimful::SurpriseEgg;

class HatchingEggPictureTest : public uitest::RewardScreenTest {
protected:
    HatchingEggPictureTest() : uitest::RewardScreenTest(1080, 1920) {
        device_ = engine::RenderDevice::CreateHeadless(1080, 1920);
        auto& rs = E().System<engine::RenderSystem>();
        rs.SetDevice(device_.get());
        rs.clearColor = engine::Color::FromBytes(206, 232, 246);
        brimful::AdMediationKit::Instance()->Initialize();
        panel_ = HatchingEggController::Create();
        Frames(1);
    }
    ~HatchingEggPictureTest() override {
        E().System<engine::RenderSystem>().SetDevice(nullptr);
        engine_.reset();
        engine::TextureCache::Clear();
    }

    // Saves the frame as hatching_NAME.png and keeps its pixels.
    void Snap(const std::string& name) {
        Frames(1);
        pixels_ = device_->ReadPixels(width_, height_);
        EXPECT_TRUE(E().System<engine::RenderSystem>().SaveScreenshot(testing::TempDir() + "hatching_" +
                                                                      name + ".png"));
    }
    // Pixels in a screen rectangle (origin bottom-left) that pass test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(engine::Color32)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(pixels_[static_cast<size_t>(y) * width_ + x]);
        return n;
    }

    HatchingEggController* panel_ = nullptr;
    std::unique_ptr<engine::RenderDevice> device_;
    std::vector<engine::Color32> pixels_;
    int width_ = 0, height_ = 0;
};

// The egg's middle on the picture: 200 canvas units above the screen's.
constexpr int kEggX = 540, kEggY = 960 + 200;

TEST_F(HatchingEggPictureTest, EachStageOfANormalAndAGoldenEggIsDrawn) {
    auto sky = [](engine::Color32 c) { return c.r > 190 && c.g > 220 && c.b > 230; };
    auto blue = [](engine::Color32 c) { return c.b > 180 && c.r < 160; };
    auto gold = [](engine::Color32 c) { return c.r > 200 && c.g > 120 && c.b < 110; };
    auto violet = [](engine::Color32 c) { return c.b > 180 && c.r > 80 && c.r < 190 && c.g < 170; };
    const SurpriseEgg normal({{Reward::Type::Currency, "coins", 100},
                              {Reward::Type::Currency, "hints", 1},
                              {Reward::Type::Cosmetic, "glass-boy", 1}});
    panel_->Initialize(normal, HatchingEggController::Type::NomalClaim);
    panel_->ShowPanel();
    Run(0.5);
    Snap("1_entrance");
    // The dark overlay hides the sky, and the blue egg stands in the middle.
    EXPECT_EQ(Count(0, 0, 1080, 200, sky), 0);
    EXPECT_GT(Count(kEggX - 150, kEggY - 150, kEggX + 150, kEggY + 150, blue), 20000);
    Run(0.625 + 1.0 - 0.5);
    Snap("2_cracking");
    EXPECT_GT(Count(kEggX - 200, kEggY - 300, kEggX + 200, kEggY + 300, blue), 5000);
    Run(0.6);
    Snap("3_tiles");
    EXPECT_GT(Count(0, kEggY - 300, 1080, kEggY + 100, violet), 30000);
    Run(1.0);
    Snap("4_claim");
    panel_->ButtonClaimPositive_onClick();
    Run(1.5);
    Snap("5_double_claim");
    panel_->Initialize(SurpriseEgg(SurpriseEgg::Type::Golden, {{Reward::Type::Currency, "coins", 750},
                                                               {Reward::Type::Currency, "hints", 1},
                                                               {Reward::Type::Currency, "coins", 50},
                                                               {Reward::Type::Currency, "hints", 2},
                                                               {Reward::Type::Cosmetic, "glass-girl", 1}}),
                       HatchingEggController::Type::Claimed);
    panel_->ShowPanel();
    Run(0.5);
    Snap("6_golden_entrance");
    EXPECT_GT(Count(kEggX - 150, kEggY - 150, kEggX + 150, kEggY + 150, gold), 20000);
    Run(0.625 + 0.95 - 0.5);
    Snap("7_golden_cracking");
    Run(1.5);
    Snap("8_claimed");
}

}  // namespace
