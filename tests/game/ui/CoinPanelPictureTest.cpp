#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CurrencyFixture.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"

using namespace brimful;

namespace {

// The coin panel and a flight drawn on a phone-sized headless picture over the sky colour of the menu.
// The picture is written to the test's temporary folder (coin_flight.png) for a look by eye.
class CoinPanelPictureTest : public uitest::CurrencyTest {
protected:
    CoinPanelPictureTest() : CurrencyTest(1080, 1920) {
        device_ = engine::RenderDevice::CreateHeadless(1080, 1920);
        auto& rs = E().System<engine::RenderSystem>();
        rs.SetDevice(device_.get());
        rs.clearColor = engine::Color::FromBytes(206, 232, 246);
    }
    ~CoinPanelPictureTest() override {
        E().System<engine::RenderSystem>().SetDevice(nullptr);
        engine_.reset();
        engine::TextureCache::Clear();
    }

    engine::Color32 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Pixels in a screen rectangle (origin bottom-left) that are warm gold: much more red than blue.
    int Gold(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                engine::Color32 c = At(x, y);
                n += c.r > 200 && c.g > 120 && c.b < 110;
            }
        return n;
    }

    std::unique_ptr<engine::RenderDevice> device_;
    std::vector<engine::Color32> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(CoinPanelPictureTest, ThePanelAndTheCoinsInFlightAreDrawn) {
    ASSERT_NE(device_, nullptr);
    UserData::AddCoins(1250);
    Frames(1);
    Grant(100);
    // Mid-air: the burst has spread and the icons wait before they fly.
    Frames(28);
    pixels_ = device_->ReadPixels(width_, height_);
    ASSERT_EQ(width_, 1080);
    const std::string path = testing::TempDir() + "coin_flight.png";
    EXPECT_TRUE(E().System<engine::RenderSystem>().SaveScreenshot(path));

    // Coins round the middle of the screen, and the panel's own coin in the upper right corner.
    EXPECT_GT(Gold(340, 760, 740, 1160), 2000);
    EXPECT_GT(Gold(1080 - 40 - 385, 1920 - 60 - 120, 1080 - 40 - 385 + 130, 1920 - 60), 2000);
    // The plate's right end, below the figures, is blue, not the sky.
    engine::Color32 plate = At(1080 - 40 - 30, 1920 - 60 - 95);
    EXPECT_LT(plate.r, 120);
    EXPECT_GT(plate.b, plate.r + 50);
    EXPECT_EQ(panel_->valueText->GetText(), "1,250");
}

}  // namespace
