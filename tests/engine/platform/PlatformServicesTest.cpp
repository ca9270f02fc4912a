/*
 * Exercises the recording side of the platform services, where requests are stored instead of
 * shown to a user. The records are static and shared by the whole process, so the fixture clears
 * them around every test. The tests make calls and then read the stored lists and counters back.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>

namespace {

using engine::PlatformServices;

class PlatformServicesTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps a test independent of records left by other code, and leaves
    // none of its own behind.
    PlatformServicesTest() { PlatformServices::ClearRecords(); }
    ~PlatformServicesTest() override { PlatformServices::ClearRecords(); }
};

TEST_F(PlatformServicesTest, RecorderAnswersWithFirstButtonAndKeepsTheQuestion) {
    ASSERT_FALSE(PlatformServices::Native());
    // A value that is neither a button index nor the -1 for "no button", so an unchanged variable
    // shows that the callback never ran.
    int seen = -2;
    int answer = PlatformServices::ShowMessageBox("Hint", "No more hints available", {"Ok", "Later"},
                                                  [&](int a) { seen = a; });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(PlatformServices::ShowMessageBox("Empty", "no buttons", {}), -1);
    const auto& boxes = PlatformServices::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Hint");
    EXPECT_EQ(boxes[0].message, "No more hints available");
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"Ok", "Later"}));
    EXPECT_EQ(boxes[0].answer, 0);
    EXPECT_EQ(boxes[1].answer, -1);
}

TEST_F(PlatformServicesTest, HapticsVibrationAndLinksAreRecorded) {
    PlatformServices::HapticTick();
    PlatformServices::HapticTick();
    PlatformServices::Vibrate();
    EXPECT_TRUE(PlatformServices::OpenUrl("https://example.org/app"));
    EXPECT_EQ(PlatformServices::HapticTicks(), 2);
    EXPECT_EQ(PlatformServices::Vibrations(), 1);
    EXPECT_EQ(PlatformServices::OpenedUrls(), (std::vector<std::string>{"https://example.org/app"}));
}

TEST_F(PlatformServicesTest, HeadlessDisplayAndOperatingSystem) {
    auto d = PlatformServices::Display();
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_EQ(d.dpi, 160.0f);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The text after "Linux " is left open, as it depends on the machine.
    EXPECT_EQ(PlatformServices::OperatingSystem().rfind("Linux ", 0), 0u);
}

}  // namespace
