#include <set>
#include <string>

#include "EconomyFixture.h"
#include "game/economy/Cosmetics.h"
#include "game/store/SecurePrefs.h"

using namespace brimful;
using economytest::EconomyTest;

namespace {

using T = Cosmetics::Type;

// A clock the test moves by hand (seconds since 0001-01-01).
int64_t g_now = 63'000'000'000;
int64_t TestClock() {
    return g_now;
}

class CosmeticsTest : public EconomyTest {
protected:
    CosmeticsTest() { Cosmetics::SetClockForTests(&TestClock); }
    ~CosmeticsTest() override { Cosmetics::SetClockForTests(nullptr); }
};

TEST_F(CosmeticsTest, TheCatalogueHoldsTwelveSkinsWithTheirPricesAndFaces) {
    const auto& all = Cosmetics::AllGlasses();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0].Id(), "glass-boy");
    EXPECT_EQ(all[0].GetPrice(), 0);
    EXPECT_EQ(all[0].faceExcited, "Water_emote_boy-03");
    EXPECT_EQ(all[2].Id(), "glass-dog");
    EXPECT_EQ(all[2].resourcesName, "dog_ornament_outline");
    EXPECT_EQ(all[2].faceSadEyesClosed, "dog_blink");
    EXPECT_EQ(all[2].faceExcited, "dog_curious");
    EXPECT_EQ(all[6].Id(), "glass-secretagent");
    EXPECT_EQ(all[6].GetPrice(), 250);
    EXPECT_EQ(all[11].Id(), "glass-eskimo");
    EXPECT_EQ(all[11].GetPrice(), 1000);
    EXPECT_EQ(Cosmetics::CosmeticKey(T::Glass, "glass-angel"), "cosmetic_glass_glass-angel");
    EXPECT_EQ(Cosmetics::CosmeticUsedKey(T::Glass), "cosmetic_used_glass");
    EXPECT_EQ(Cosmetics::GetGlass("nothing").Id(), "glass-boy");
}

TEST_F(CosmeticsTest, AFreshPlayerWearsTheDefaultAndAnUnownedWornSkinFallsBackToIt) {
    Cosmetics::Initialize();
    EXPECT_TRUE(Cosmetics::HasItem(T::Glass, "glass-boy"));
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    Cosmetics::UseItem(T::Glass, "glass-bear");
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    EXPECT_EQ(SecurePrefs::GetString("cosmetic_used_glass"), "glass-boy");
}

TEST_F(CosmeticsTest, ALimitedSkinIsOwnedForItsTimeOnly) {
    Cosmetics::UnlockItem(T::Glass, "glass-dog", 3600);
    EXPECT_TRUE(Cosmetics::HasItem(T::Glass, "glass-dog"));
    g_now += 3000;
    EXPECT_EQ(Cosmetics::GetUnlockLimitedDuration(T::Glass, "glass-dog"), 600);
    g_now += 600;
    EXPECT_FALSE(Cosmetics::HasItem(T::Glass, "glass-dog"));
    g_now += 100;
    EXPECT_EQ(Cosmetics::GetUnlockLimitedDuration(T::Glass, "glass-dog"), 0);
}

TEST_F(CosmeticsTest, UnlockableSkinsComeFromTheirPriceGroupAndRepeatOnceAllAreOwned) {
    std::set<std::string> rv, priced;
    for (int i = 0; i < 200; ++i) {
        rv.insert(Cosmetics::GetUnlockableRVGlass());
        priced.insert(Cosmetics::GetUnlockableGlass());
    }
    EXPECT_EQ(rv, (std::set<std::string>{"glass-girl", "glass-dog", "glass-penguin"}));
    EXPECT_EQ(priced.size(), 8u);
    EXPECT_FALSE(priced.count("glass-boy"));
    // Not owned first.
    for (const char* id : {"glass-girl", "glass-dog"})
        Cosmetics::UnlockItem(T::Glass, id);
    EXPECT_EQ(Cosmetics::GetUnlockableRVGlass(), "glass-penguin");
    Cosmetics::UnlockItem(T::Glass, "glass-penguin");
    const std::string any = Cosmetics::GetUnlockableRVGlass();
    EXPECT_TRUE(any == "glass-girl" || any == "glass-dog" || any == "glass-penguin") << any;
}

}  // namespace
