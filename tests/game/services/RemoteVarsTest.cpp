/*
 * Checks how RemoteVars, a registry of named values with defaults, works together with
 * SecurePrefs, the store that keeps loaded or forced values over a restart. A variable is
 * registered with Add, may be overwritten through Load or ForceSet, and is then read with Get in
 * the wanted type. Values are held as text, so types matter at the calls and not in the store.
 * Both classes keep their state for the whole process, which is why Restart has to empty them by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/RemoteVars.h"
#include "game/store/SecurePrefs.h"
#include "tests/game/kits/KitFixture.h"

namespace {

using brimful::RemoteVars;
using brimful::SecurePrefs;

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kFileKey = "fedcba9876543210";

class RemoteVarsTest : public kittest::KitFixture {
protected:
    // Each test starts with an initialised store; the one that needs it otherwise calls Reset
    // itself.
    RemoteVarsTest() { SecurePrefs::Init(kKey, kFileKey); }

    // A new process: the registry is empty and the store is read back from its save bytes.
    void Restart() {
        // The bytes must be taken before Reset, which drops what the store holds, and are read
        // back after an Init with the same two keys. A failed assert here leaves Restart but not
        // the calling test.
        auto bytes = SecurePrefs::Serialize();
        ASSERT_TRUE(bytes);
        RemoteVars::Clear();
        SecurePrefs::Reset();
        SecurePrefs::Init(kKey, kFileKey);
        SecurePrefs::Deserialize(*bytes);
    }
};

TEST_F(RemoteVarsTest, DefaultThenRemoteValueWhichWinsOverTheDefaultAfterARestart) {
    RemoteVars::Add<int>("coins_bonus", 100);
    EXPECT_EQ(RemoteVars::Get<int>("coins_bonus"), 100);
    // Registering stores nothing: only a load or a forced set does.
    EXPECT_FALSE(SecurePrefs::HasKey("RemoteVars_coins_bonus"));

    std::vector<std::string> asked;
    // The reader gets each id with its current text, here 100, and the text it returns becomes the
    // value and is stored.
    RemoteVars::Load([&](const std::string& id, const std::string& current) {
        asked.push_back(id + "=" + current);
        return std::string("250");
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"coins_bonus=100"}));
    EXPECT_EQ(RemoteVars::Get<int>("coins_bonus"), 250);
    EXPECT_EQ(SecurePrefs::GetString(RemoteVars::GetSecurePrefsKey("coins_bonus")), "250");

    Restart();
    // After a restart the variable has to be registered again; Add then finds 250 in the store and
    // prefers it to the default of 100.
    RemoteVars::Add<int>("coins_bonus", 100);
    EXPECT_EQ(RemoteVars::Get<int>("coins_bonus"), 250);
}

TEST_F(RemoteVarsTest, UnknownIdsAreLoggedAndChangeNothing) {
    EXPECT_EQ(RemoteVars::Get<int>("nothing"), 0);
    EXPECT_TRUE(log_.HasError("RemoteVars nothing does not exist."));
    EXPECT_EQ(RemoteVars::Get<std::string>("nothing"), "");

    log_.Clear();
    // A forced set does not register the id or leave a stray key in the store.
    RemoteVars::ForceSet<int64_t>("nothing", 5);
    EXPECT_TRUE(log_.HasError("RemoteVars nothing does not exist."));
    EXPECT_FALSE(SecurePrefs::HasKey("RemoteVars_nothing"));
    EXPECT_FALSE(RemoteVars::Has("nothing"));
}

TEST_F(RemoteVarsTest, ForceSetStoresAndTypedReadsConvert) {
    // This value needs more than 32 bits, so it would be damaged on any path through an int.
    RemoteVars::Add<int64_t>("eventStart", 1700000000000LL);
    RemoteVars::Add<bool>("enabled", false);
    RemoteVars::Add<float>("scale", 1.5f);
    RemoteVars::Add<std::string>("name", "spring");
    EXPECT_EQ(RemoteVars::Get<int64_t>("eventStart"), 1700000000000LL);
    EXPECT_FALSE(RemoteVars::Get<bool>("enabled"));
    EXPECT_FLOAT_EQ(RemoteVars::Get<float>("scale"), 1.5f);
    EXPECT_EQ(RemoteVars::Get<std::string>("name"), "spring");

    RemoteVars::ForceSet<bool>("enabled", true);
    EXPECT_TRUE(RemoteVars::Get<bool>("enabled"));
    // The stored text is True with a capital letter, so code that reads the store directly must
    // expect that spelling.
    EXPECT_EQ(SecurePrefs::GetString("RemoteVars_enabled"), "True");

    // Remote texts with blanks around a number read as the number; other texts are an error and 0.
    RemoteVars::ForceSet<std::string>("eventStart", " 42 ");
    EXPECT_EQ(RemoteVars::Get<int64_t>("eventStart"), 42);
    RemoteVars::ForceSet<std::string>("eventStart", "soon");
    // Text that is no number gives 0, not the last good value 42 and not the default.
    EXPECT_EQ(RemoteVars::Get<int64_t>("eventStart"), 0);
    EXPECT_TRUE(log_.Contains("RemoteVars eventStart holds \"soon\""));
}

TEST_F(RemoteVarsTest, RegisteringTwiceKeepsTheFirst) {
    RemoteVars::Add<int>("twice", 1);
    RemoteVars::Add<int>("twice", 2);
    EXPECT_EQ(RemoteVars::Get<int>("twice"), 1);
    EXPECT_TRUE(log_.HasError("RemoteVars twice is already registered."));
}

TEST_F(RemoteVarsTest, LoadNeedsAnInitialisedStore) {
    RemoteVars::Add<int>("v", 3);
    // The variable is registered while the store is up, so the failure comes from Load alone. Load
    // must stop before it asks the reader, and the value stays at 3.
    SecurePrefs::Reset();
    bool asked = false;
    RemoteVars::Load([&](const std::string&, const std::string& current) {
        asked = true;
        return current;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(log_.HasError("RemoteVars requires SecurePrefs to be initialized."));
    EXPECT_EQ(RemoteVars::Get<int>("v"), 3);
}

// Adding to the registry inside the callback must not upset the walk that is going on. The
// appended 0 marks what was asked: 1 becomes 10 and 2 becomes 20, while c would read 90 if the
// walk had reached it.
TEST_F(RemoteVarsTest, AReaderMayRegisterWhileLoadWalks) {
    RemoteVars::Add<int>("a", 1);
    RemoteVars::Add<int>("b", 2);
    RemoteVars::Load([](const std::string& id, const std::string& current) {
        if (id == "a") RemoteVars::Add<int>("c", 9);
        return current + "0";
    });
    EXPECT_EQ(RemoteVars::Get<int>("a"), 10);
    EXPECT_EQ(RemoteVars::Get<int>("b"), 20);
    // Registered during the walk: not part of this load.
    EXPECT_EQ(RemoteVars::Get<int>("c"), 9);
}

TEST_F(RemoteVarsTest, ClearForgetsTheRegistryButNotTheStore) {
    RemoteVars::Add<int>("kept", 1);
    RemoteVars::ForceSet<int>("kept", 8);
    RemoteVars::Clear();
    EXPECT_FALSE(RemoteVars::Has("kept"));
    // The stored 8 outlives the registry, which is what lets a later Add pick it up again.
    EXPECT_EQ(SecurePrefs::GetString("RemoteVars_kept"), "8");
}

}  // namespace
