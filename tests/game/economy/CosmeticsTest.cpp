/*
 * Exercises the skin catalogue, ownership, the worn skin and the random choice of skins to unlock.
 * Ownership and the worn id live as keys in SecurePrefs, so tests write keys directly to imitate
 * stores that the normal calls would not produce. Wearing a skin stores its id without an
 * ownership check; reading the worn skin does the check and repairs the stored id. Limited unlocks
 * are timed by a clock the tests control.
 */
#include <set>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "game/economy/Cosmetics.h"
#include "game/store/SecurePrefs.h"

using namespace brimful;
using economytest::EconomyTest;

namespace {

using T = Cosmetics::Type;

// A clock the test moves by hand (seconds since 0001-01-01).
int64_t g_now = 63'000'000'000;
// The clock is handed over as a plain function pointer, which cannot carry state, so the time sits
// in a global.
int64_t TestClock() {
    return g_now;
}

// The destructor removes the test clock so that later fixtures do not run on it. g_now itself is
// not put back between tests, so expectations must rest on time differences, not on its starting
// value.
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
    // The id follows the type's prefix unchanged, and as ids begin with "glass-" themselves, the
    // word appears twice.
    EXPECT_EQ(Cosmetics::CosmeticKey(T::Glass, "glass-angel"), "cosmetic_glass_glass-angel");
    EXPECT_EQ(Cosmetics::CosmeticUsedKey(T::Glass), "cosmetic_used_glass");
    // An unknown id yields the default skin, so a lookup alone cannot prove that an id is in the
    // catalogue.
    EXPECT_EQ(Cosmetics::GetGlass("nothing").Id(), "glass-boy");
}

TEST_F(CosmeticsTest, AFreshPlayerWearsTheDefaultAndAnUnownedWornSkinFallsBackToIt) {
    Cosmetics::Initialize();
    EXPECT_TRUE(Cosmetics::HasItem(T::Glass, "glass-boy"));
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    // The bear is not owned, yet it is stored as worn; the next read finds this out and writes the
    // default back.
    Cosmetics::UseItem(T::Glass, "glass-bear");
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    EXPECT_EQ(SecurePrefs::GetString("cosmetic_used_glass"), "glass-boy");
}

TEST_F(CosmeticsTest, AnUnknownWornSkinGivesTheDefaultWithOneWarningAndStaysStored) {
    Cosmetics::Initialize();
    Cosmetics::UnlockItem(T::Glass, "glass-dog");
    SecurePrefs::SetString(Cosmetics::CosmeticUsedKey(T::Glass), "glass-unicorn");
    // Drops lines logged during set-up, so the counts below start at zero.
    log_.Clear();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    EXPECT_EQ(log_.Count(engine::Log::Level::Warning), 1);
    EXPECT_TRUE(log_.Has(engine::Log::Level::Warning,
                         "Worn glass skin glass-unicorn is not in the catalogue; wearing glass-boy"));
    // Kept for a later version that may know it.
    EXPECT_EQ(SecurePrefs::GetString("cosmetic_used_glass"), "glass-unicorn");
    // Wearing a skin and then finding a bad id again warns again.
    Cosmetics::UseItem(T::Glass, "glass-dog");
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-dog");
    SecurePrefs::SetString(Cosmetics::CosmeticUsedKey(T::Glass), "glass-unicorn");
    Cosmetics::GetUsedGlass();
    EXPECT_EQ(log_.Count(engine::Log::Level::Warning), 2);
}

TEST_F(CosmeticsTest, OwnershipKeysOfUnknownSkinsLeaveTheKnownOnesOwned) {
    // A player's store written by another version: owned-keys and limited keys of skins this catalogue
    // lacks, among those of known skins.
    Cosmetics::UnlockItem(T::Glass, "glass-boy");
    SecurePrefs::SetInt("cosmetic_glass_glass-unicorn", 1);
    SecurePrefs::SetString("cosmetic_glass_glass-robot", "yes");
    SecurePrefs::SetLong("cosmetic_glass_glass-ghost_limited_duration", 3600);
    SecurePrefs::SetLong("cosmetic_glass_glass-ghost_limited_start", g_now);
    // A key with nothing after the prefix, as an empty id would produce.
    SecurePrefs::SetInt("cosmetic_glass_", 1);
    Cosmetics::UnlockItem(T::Glass, "glass-bear");
    Cosmetics::UnlockItem(T::Glass, "glass-angel", 3600);
    Cosmetics::UseItem(T::Glass, "glass-bear");
    // Counted after the set-up and before start-up. The default skin was unlocked above, so
    // granting it at start-up has no new key to add.
    const int keys = SecurePrefs::Count();
    Cosmetics::Initialize();
    for (const char* id : {"glass-boy", "glass-bear", "glass-angel"})
        EXPECT_TRUE(Cosmetics::HasItem(T::Glass, id)) << id;
    for (const char* id : {"glass-girl", "glass-eskimo"})
        EXPECT_FALSE(Cosmetics::HasItem(T::Glass, id)) << id;
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-bear");
    // Nothing is deleted or added: the unknown keys stay.
    EXPECT_EQ(SecurePrefs::Count(), keys);
    EXPECT_TRUE(SecurePrefs::HasKey("cosmetic_glass_glass-unicorn"));
}

TEST_F(CosmeticsTest, WearingAGlassSkinTellsTheListenersTheIdStored) {
    std::vector<std::string> heard;
    const int id =
        Cosmetics::GlassWorn().Subscribe([&heard](const std::string& worn) { heard.push_back(worn); });
    Cosmetics::UseItem(T::Glass, "glass-hawaii");
    // Wearing the skin worn already changes nothing and tells nothing.
    Cosmetics::UseItem(T::Glass, "glass-hawaii");
    Cosmetics::UseItem(T::Glass, "glass-unicorn");
    Cosmetics::GlassWorn().Unsubscribe(id);
    Cosmetics::UseItem(T::Glass, "glass-dog");
    // Four calls give two entries: the repeat is silent, and the last comes after unsubscribing.
    // The unknown id is told as well, because wearing does not check the catalogue.
    EXPECT_EQ(heard, (std::vector<std::string>{"glass-hawaii", "glass-unicorn"}));
}

TEST_F(CosmeticsTest, AListenerAskingForTheWornSkinEndsWhenTheRepairCannotHold) {
    // A glass asks for the worn skin when told; with the default skin not owned (no start-up yet), or
    // with no store open, the repair to the default cannot make it owned, and telling each repair anew
    // would never end.
    std::vector<std::string> heard;
    const int id = Cosmetics::GlassWorn().Subscribe([&heard](const std::string& worn) {
        heard.push_back(worn);
        Cosmetics::GetUsedGlass();
    });
    Cosmetics::UseItem(T::Glass, "glass-dog");
    // Wearing the dog tells "glass-dog"; the listener's read finds it not owned and repairs to
    // "glass-boy", which is told too. The read nested in that second call finds the default
    // already stored, so nothing changes and the chain stops.
    EXPECT_EQ(heard, (std::vector<std::string>{"glass-dog", "glass-boy"}));
    heard.clear();
    SecurePrefs::Reset();
    Cosmetics::UseItem(T::Glass, "glass-bear");
    EXPECT_EQ(Cosmetics::GetUsedGlass().Id(), "glass-boy");
    // With the store closed the worn id cannot be kept, so no listener is told, while reads still
    // answer with the default.
    EXPECT_TRUE(heard.empty());
    // The listener holds a reference to the local vector, and the event outlives this test, so it
    // must be removed before returning.
    Cosmetics::GlassWorn().Unsubscribe(id);
}

// After 3000 of 3600 seconds, 600 remain. At exactly 3600 the skin is no longer owned, so the end
// is exclusive, and 100 seconds later the remaining time reads 0 rather than -100.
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
    // With 200 draws from groups of 3 and 8, missing a member is very unlikely, and the fixture's
    // fixed seed makes the outcome repeatable.
    EXPECT_EQ(rv, (std::set<std::string>{"glass-girl", "glass-dog", "glass-penguin"}));
    // Twelve skins less the free default and the three video skins leave eight.
    EXPECT_EQ(priced.size(), 8u);
    EXPECT_FALSE(priced.count("glass-boy"));
    // Not owned first.
    for (const char* id : {"glass-girl", "glass-dog"})
        Cosmetics::UnlockItem(T::Glass, id);
    // Two of the three are owned, so a single draw has only one possible result.
    EXPECT_EQ(Cosmetics::GetUnlockableRVGlass(), "glass-penguin");
    Cosmetics::UnlockItem(T::Glass, "glass-penguin");
    const std::string any = Cosmetics::GetUnlockableRVGlass();
    EXPECT_TRUE(any == "glass-girl" || any == "glass-dog" || any == "glass-penguin") << any;
}

}  // namespace
