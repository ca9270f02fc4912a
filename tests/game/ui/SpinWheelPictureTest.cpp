// The spin wheel drawn on a phone-sized headless picture before, during and after a spin. The pictures are
// written to the test's temporary folder (wheel_before.png, wheel_turning.png, wheel_after.png) for a look
// by eye; the test checks that the slot drawn under the pointer at rest is the slot the spin chose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "RewardScreenTest.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/SpinWheelScreen.h"

namespace {

using brimful::SpinWheelController;

class SpinWheelPictureTest : public uitest::RewardScreenTest {
protected:
    SpinWheelPictureTest() : uitest::RewardScreenTest(1080, 1920) {
        brimful::AdMediationKit::Instance()->Initialize();
        device_ = engine::RenderDevice::CreateHeadless(1080, 1920);
        wheel_ = brimful::SpinWheelScreen::Create();
        Frames(1);
    }
    ~SpinWheelPictureTest() override {
        E().System<engine::RenderSystem>().SetDevice(nullptr);
        engine_.reset();
        engine::TextureCache::Clear();
    }

    // Draws one frame (only the frames shot are drawn, which keeps the test quick) and keeps its pixels.
    void Shoot(const std::string& name) {
        engine::RenderSystem& render = E().System<engine::RenderSystem>();
        render.SetDevice(device_.get());
        Frames(1);
        EXPECT_TRUE(render.SaveScreenshot(testing::TempDir() + name));
        pixels_ = device_->ReadPixels(width_, height_);
        render.SetDevice(nullptr);
    }
    // The mean colour of a 5 × 5 patch of the last picture at radius r from the wheel's middle, degrees
    // counter-clockwise from straight up (screen pixels, origin bottom-left).
    engine::Color32 On(float degrees, float r) const {
        const engine::Vector2 middle = wheel_->rectWheel->ScreenPosition();
        const float a = degrees * 3.14159265f / 180.0f;
        const int x0 = static_cast<int>(std::lround(middle.x - r * std::sin(a)));
        const int y0 = static_cast<int>(std::lround(middle.y + r * std::cos(a)));
        int sum[3] = {0, 0, 0};
        for (int y = y0 - 2; y <= y0 + 2; ++y)
            for (int x = x0 - 2; x <= x0 + 2; ++x) {
                const engine::Color32 c = pixels_[static_cast<size_t>(y) * width_ + x];
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        return {static_cast<uint8_t>(sum[0] / 25), static_cast<uint8_t>(sum[1] / 25),
                static_cast<uint8_t>(sum[2] / 25), 255};
    }
    static int Distance(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<engine::RenderDevice> device_;
    SpinWheelController* wheel_ = nullptr;
    std::vector<engine::Color32> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(SpinWheelPictureTest, TheSlotDrawnUnderThePointerAtRestIsTheOneChosen) {
    ASSERT_NE(device_, nullptr);
    wheel_->Open(std::nullopt);
    Run(0.6);
    Shoot("wheel_before.png");
    ASSERT_EQ(width_, 1080);
    // Each slot's own colour, between the cap and its label, while the wheel stands at 0.
    constexpr float kRadius = 150.0f;
    std::vector<engine::Color32> slotColour;
    for (int k = 0; k < 8; ++k)
        slotColour.push_back(On(45.0f * static_cast<float>(k), kRadius));
    for (int k = 0; k < 8; ++k)
        EXPECT_GT(Distance(slotColour[static_cast<size_t>(k)], slotColour[static_cast<size_t>((k + 1) % 8)]),
                  30)
            << "slots " << k << " and " << (k + 1) % 8 << " look alike";

    engine::Random::Seed(5);
    wheel_->ButtonSpin_OnClicked();
    Run(1.5);
    ASSERT_TRUE(wheel_->IsSpinning());
    Shoot("wheel_turning.png");
    Run(2.5);
    ASSERT_FALSE(wheel_->IsSpinning());
    ASSERT_TRUE(wheel_->LastSlot());
    // Once the coins have flown out of the middle and landed.
    Run(3.0);
    Shoot("wheel_after.png");
    const int k = *wheel_->LastSlot();
    const engine::Color32 under = On(0.0f, kRadius);
    for (int j = 0; j < 8; ++j) {
        const int d = Distance(under, slotColour[static_cast<size_t>(j)]);
        if (j == k)
            EXPECT_LT(d, 12) << "slot " << k << " is not under the pointer";
        else
            EXPECT_GT(d, 12) << "slot " << j << " is under the pointer instead of " << k;
    }
}

}  // namespace
