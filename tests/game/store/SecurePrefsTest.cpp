/*
 * Exercises the enciphered key-value store: typed reads and writes, the exact stored text, saving
 * and loading, damaged data, key handling and the files on disk. The store is static, so a fixture
 * calls Init before each test and Reset after it, and a second Init with the same keys plays the
 * part of a new start with an empty store. Keys and values are enciphered one by one with the
 * value key, joined as lines, and the whole text is enciphered again with the file key. The
 * helpers undo or redo just the outer layer, which lets tests build faulty saves that still
 * decipher. The file tests add a temporary folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/AesEcb.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

using brimful::SecurePrefs;
using brimful::SecurePrefsError;
using brimful::SecurePrefsSettings;

namespace {

// This key enciphers single keys and values, the next one the whole save text. They are 16 and 32
// bytes long; a length other than 16, 24 or 32 would make Init fail in SetUp and with it all the
// tests of the fixture.
const std::string kValueKey = "value-key-16-byt";
const std::string kFileKey = "file-key-for-the-store-32-bytes!";

// Gives a view and not a copy, so the string must live at least as long as the span is used.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class SecurePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SecurePrefs::Init(kValueKey, kFileKey)); }
    void TearDown() override { SecurePrefs::Reset(); }

    // Does what the services controller does at start: load, and log a failure.
    void LoadLikeTheGame(std::span<const uint8_t> bytes) {
        try {
            SecurePrefs::Deserialize(bytes);
        } catch (const SecurePrefsError& e) {
            // An exception of another type is not caught here and fails the test.
            engine::Log::Error(std::string("Error parsing save file: ") + e.what());
        }
    }

    // The save text behind the current store, and a save file made from any text.
    std::string SaveText() {
        // Takes off the outer cipher alone. The lines that come back, a key line followed by its
        // value line for each entry, are still enciphered with the value key. The store must be
        // initialized, because the result of Serialize() is used without a check.
        engine::AesEcb file;
        file.SetKey(Bytes(kFileKey));
        auto plain = file.Decrypt(*SecurePrefs::Serialize());
        return {plain->begin(), plain->end()};
    }
    // The reverse of SaveText(): the text is taken as it is, so a missing value or a repeated key
    // gets past the outer cipher and reaches the reading of entries.
    std::vector<uint8_t> SaveOf(const std::string& text) {
        engine::AesEcb file;
        file.SetKey(Bytes(kFileKey));
        return *file.Encrypt(Bytes(text));
    }

    engine::Log::Capture log_;
};

TEST_F(SecurePrefsTest, EmptyStoreIsOnePaddingBlock) {
    auto bytes = SecurePrefs::Serialize();
    ASSERT_TRUE(bytes);
    // Padding adds a whole block when the text already fills its blocks, and a text of length 0
    // does, hence 16 bytes.
    EXPECT_EQ(bytes->size(), 16u);
    EXPECT_EQ(SaveText(), "");
    // This one block loads as an empty store without an error, unlike a save of zero bytes, which
    // is refused as damaged.
    SecurePrefs::Deserialize(*bytes);
    EXPECT_EQ(SecurePrefs::Count(), 0);
}

TEST_F(SecurePrefsTest, AbsentKeysReadAsDefaultsWithoutBeingCreated) {
    EXPECT_EQ(SecurePrefs::GetInt("a"), 0);
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 0);
    EXPECT_EQ(SecurePrefs::GetFloat("a"), 0.0f);
    EXPECT_FALSE(SecurePrefs::GetBool("a"));
    EXPECT_EQ(SecurePrefs::GetString("a"), "");
    EXPECT_FALSE(SecurePrefs::HasKey("coins"));
    // None of the reads above may leave an entry behind, or asking for a key would change what is
    // saved next.
    EXPECT_EQ(SecurePrefs::Count(), 0);
    SecurePrefs::DeleteKey("coins");  // absent: no effect
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(SecurePrefsTest, AddLongDoesNotClampAndLastWriteWins) {
    SecurePrefs::SetLong("coins", 30);
    EXPECT_EQ(SecurePrefs::AddLong("coins", -50), -20);
    EXPECT_EQ(SecurePrefs::GetLong("coins"), -20);
    // An absent key counts as 0, so the result is 0 + 3.
    EXPECT_EQ(SecurePrefs::AddLong("hints", 3), 3);

    SecurePrefs::SetInt("k", 5);
    // A write of another kind replaces the entry and does not add a second one, so the count below
    // is 3: coins, hints and k.
    SecurePrefs::SetString("k", "five");
    EXPECT_EQ(SecurePrefs::GetString("k"), "five");
    EXPECT_EQ(SecurePrefs::Count(), 3);
    SecurePrefs::DeleteKey("k");
    EXPECT_FALSE(SecurePrefs::HasKey("k"));
}

TEST_F(SecurePrefsTest, StoredTextFormsAreExact) {
    struct Case {
        float value;
        const char* text;
    };
    // Floats keep seven significant digits: 1234567 fits as it stands, while 12345678 is rounded
    // to 1.234568 and takes an exponent. An exponent has at least two digits and a sign. Saves
    // already written hold these forms, so a change here changes how they compare with new ones.
    const Case floats[] = {{0.1f, "0.1"},
                           {1.0f, "1"},
                           {-2.5f, "-2.5"},
                           {1234567.0f, "1234567"},
                           {12345678.0f, "1.234568E+07"},
                           {1e10f, "1E+10"},
                           {0.0001f, "0.0001"},
                           {1.5e-5f, "1.5E-05"},
                           {1.0f / 3.0f, "0.3333333"},
                           {std::numeric_limits<float>::infinity(), "Infinity"},
                           {-std::numeric_limits<float>::infinity(), "-Infinity"},
                           {std::nanf(""), "NaN"}};
    for (auto& c : floats) {
        SecurePrefs::SetFloat("f", c.value);
        // GetString returns the stored text whatever kind was written, which makes the exact form
        // visible.
        EXPECT_EQ(SecurePrefs::GetString("f"), c.text);
    }
    SecurePrefs::SetBool("b", true);
    EXPECT_EQ(SecurePrefs::GetString("b"), "True");
    SecurePrefs::SetBool("b", false);
    EXPECT_EQ(SecurePrefs::GetString("b"), "False");
    SecurePrefs::SetInt("i", -42);
    EXPECT_EQ(SecurePrefs::GetString("i"), "-42");
    // The smallest value has no positive counterpart in 64 bits, so a conversion that negates
    // first and adds the sign later would break here.
    SecurePrefs::SetLong("l", std::numeric_limits<int64_t>::min());
    EXPECT_EQ(SecurePrefs::GetString("l"), "-9223372036854775808");
}

TEST_F(SecurePrefsTest, TypedValuesSurviveASaveAndLoad) {
    SecurePrefs::SetInt("int_min", std::numeric_limits<int32_t>::min());
    SecurePrefs::SetInt("int_max", std::numeric_limits<int32_t>::max());
    SecurePrefs::SetLong("long_max", std::numeric_limits<int64_t>::max());
    SecurePrefs::SetFloat("level_main_3", 1.0f);
    // Seven digits do not bring back every float: 1/3 is stored as 0.3333333, which reads as a
    // different float. The values here need few digits, so exact equality may be asked for.
    SecurePrefs::SetFloat("small", -0.015625f);
    SecurePrefs::SetFloat("big", 3.0e20f);
    SecurePrefs::SetBool("mute", true);
    SecurePrefs::SetString("empty", "");
    // Line ends separate the entries of a save. This value has its own, and it survives because it
    // is enciphered before it is put on a line.
    SecurePrefs::SetString("text", "héllo wörld\nsecond line\r\n");
    auto bytes = *SecurePrefs::Serialize();
    // The cipher works in blocks of 16 bytes, so a save is always a whole number of them.
    EXPECT_EQ(bytes.size() % 16, 0u);

    SecurePrefs::Init(kValueKey, kFileKey);  // a fresh, empty store, as at the next start
    EXPECT_EQ(SecurePrefs::Count(), 0);
    SecurePrefs::Deserialize(bytes);
    EXPECT_EQ(SecurePrefs::Count(), 9);
    EXPECT_EQ(SecurePrefs::GetInt("int_min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SecurePrefs::GetInt("int_max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SecurePrefs::GetLong("long_max"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SecurePrefs::GetFloat("level_main_3"), 1.0f);
    EXPECT_EQ(SecurePrefs::GetFloat("small"), -0.015625f);
    EXPECT_EQ(SecurePrefs::GetFloat("big"), 3.0e20f);
    EXPECT_TRUE(SecurePrefs::GetBool("mute"));
    // An empty value is still an entry. GetString gives "" for an absent key too, so HasKey is
    // needed to tell them apart.
    EXPECT_TRUE(SecurePrefs::HasKey("empty"));
    EXPECT_EQ(SecurePrefs::GetString("empty"), "");
    EXPECT_EQ(SecurePrefs::GetString("text"), "héllo wörld\nsecond line\r\n");
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(SecurePrefsTest, ReadingAnotherKindLogsAndGivesTheDefault) {
    SecurePrefs::SetString("s", "abc");
    // 2^40 is far above the largest int, 2^31 - 1, but fits a long.
    SecurePrefs::SetLong("big", 1LL << 40);
    EXPECT_EQ(SecurePrefs::GetInt("s"), 0);
    EXPECT_EQ(SecurePrefs::GetInt("big"), 0);  // out of the int range
    EXPECT_EQ(SecurePrefs::GetFloat("s"), 0.0f);
    EXPECT_FALSE(SecurePrefs::GetBool("s"));
    EXPECT_TRUE(log_.HasError("SecurePrefs: the stored value of \"s\" is not an int"));
    // Cutting 2^40 down to 32 bits would give 0 as well, so this log line is what tells a refusal
    // from a silent cut.
    EXPECT_TRUE(log_.HasError("SecurePrefs: the stored value of \"big\" is not an int"));
    // The message names the key and leaves out the value, so stored data does not end up in the
    // log.
    EXPECT_FALSE(log_.Contains("abc"));
    // A read of the wrong kind leaves the entry as it was; the right kind still finds it.
    EXPECT_EQ(SecurePrefs::GetLong("big"), 1LL << 40);
}

// A comma-decimal locale, built in so that the test needs no installed locale.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(SecurePrefsTest, FloatsKeepTheDotUnderACommaLocale) {
    // The locale takes ownership of the facet and deletes it, so the new here needs no matching
    // delete.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // The C library's locale too, where one with a comma is installed.
    std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first name that is installed. Where none is, the C library keeps its locale and
    // the C++ one above still tests the comma.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    SecurePrefs::SetFloat("f", 2.25f);
    std::string text = SecurePrefs::GetString("f");
    SecurePrefs::SetString("g", "0.5");
    float read = SecurePrefs::GetFloat("g");
    // Both locales are put back before the checks, so nothing after this line runs with a comma.
    // The old name was copied into a string because later setlocale calls may overwrite the text
    // that the first one returned.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    EXPECT_EQ(text, "2.25");
    EXPECT_EQ(read, 0.5f);
}

TEST_F(SecurePrefsTest, EveryAesKeySizeWorksAndOthersAreRefused) {
    for (size_t n : {16u, 24u, 32u}) {
        // The lengths add up to 48, giving the pairs 16 and 32, 24 and 24, 32 and 16, so each size
        // is tried for both keys.
        ASSERT_TRUE(SecurePrefs::Init(std::string(n, 'k'), std::string(48 - n, 'f'))) << n;
        SecurePrefs::SetInt("x", static_cast<int>(n));
        auto bytes = *SecurePrefs::Serialize();
        SecurePrefs::Init(std::string(n, 'k'), std::string(48 - n, 'f'));
        SecurePrefs::Deserialize(bytes);
        EXPECT_EQ(SecurePrefs::GetInt("x"), static_cast<int>(n));
    }
    // Lengths count UTF-8 bytes: 16 characters with one "é" are 17 bytes.
    for (std::string bad :
         {std::string(), std::string(15, 'k'), std::string(33, 'k'), "é" + std::string(15, 'k')}) {
        // Without this, a message left by the previous length could satisfy a check meant for this
        // one.
        log_.Clear();
        EXPECT_FALSE(SecurePrefs::Init(bad, kFileKey));
        // SetUp had initialized the store, so a refused Init also closes a store that was open.
        EXPECT_FALSE(SecurePrefs::IsInitialized());
        EXPECT_TRUE(
            log_.HasError("SecurePrefs: the value cipher key must be 16, 24 or 32 bytes long in UTF-8, not " +
                          std::to_string(bad.size())));
    }
    EXPECT_FALSE(SecurePrefs::Init(kValueKey, "short"));
    EXPECT_FALSE(log_.Contains(kFileKey));
    EXPECT_FALSE(log_.Contains(kValueKey));
    // After a failed Init the calls differ in how they refuse: Serialize gives no value, SetInt
    // logs and stores nothing, GetInt gives the default and Deserialize throws.
    EXPECT_FALSE(SecurePrefs::Serialize());
    log_.Clear();
    SecurePrefs::SetInt("x", 1);
    EXPECT_TRUE(log_.HasError("SecurePrefs.Set called before SecurePrefs.Init"));
    EXPECT_EQ(SecurePrefs::GetInt("x"), 0);
    EXPECT_THROW(SecurePrefs::Deserialize(std::vector<uint8_t>(16)), SecurePrefsError);
}

TEST_F(SecurePrefsTest, AnotherFileKeyFailsTheLoadAndIsLogged) {
    SecurePrefs::SetLong("coins", 250);
    SecurePrefs::SetString("name", "secret value");
    auto bytes = *SecurePrefs::Serialize();
    // This key has a valid length, 16 bytes, so Init accepts it and the mismatch comes out when
    // the save is loaded.
    ASSERT_TRUE(SecurePrefs::Init(kValueKey, "another-file-key"));
    LoadLikeTheGame(bytes);
    EXPECT_TRUE(
        log_.HasError("Error parsing save file: the save data cannot be deciphered (damaged, or written with "
                      "another key)"));
    EXPECT_EQ(SecurePrefs::Count(), 0);
    EXPECT_FALSE(log_.Contains("secret"));

    // With the right file key but another value key, the entries load and simply are not found.
    ASSERT_TRUE(SecurePrefs::Init("another-valuekey", kFileKey));
    SecurePrefs::Deserialize(bytes);
    EXPECT_EQ(SecurePrefs::Count(), 2);
    // The name asked for is enciphered with the new value key and so differs from the stored key,
    // which was made with the old one. The count of 2 above is of entries, whether or not they can
    // be found.
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 0);
}

TEST_F(SecurePrefsTest, DamagedSavesFailAndKeepWhatWasReadBefore) {
    SecurePrefs::SetInt("a", 1);
    SecurePrefs::SetInt("b", 2);
    auto bytes = *SecurePrefs::Serialize();
    std::string text = SaveText();
    // An entry takes two lines, so the inner find gives the end of the first key and the outer one
    // the end of the first value; one further on, the second entry begins.
    size_t second = text.find('\n', text.find('\n') + 1) + 1;  // start of the second entry
    std::string firstEntry = text.substr(0, second);
    // The line end is kept, so the case below has a complete key line and nothing after it.
    std::string secondKey = text.substr(second, text.find('\n', second) + 1 - second);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
        int kept;
    };
    // One byte short, the data is no longer a multiple of 16 and cannot be deciphered.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> flipped = bytes;
    // Changing one byte of the last block garbles the whole block when it is deciphered, the
    // padding included.
    flipped.back() ^= 0x5a;
    // The last field is the number of entries left after the failure. A fault in the outer cipher
    // leaves 0, since nothing was read; a fault in entry 2 leaves the 1 before it.
    const Case cases[] = {
        {"empty", {}, "the save data cannot be deciphered (damaged, or written with another key)", 0},
        {"cut", cut, "the save data cannot be deciphered (damaged, or written with another key)", 0},
        {"flipped", flipped, "the save data cannot be deciphered (damaged, or written with another key)", 0},
        {"key without value", SaveOf(firstEntry + secondKey), "entry 2 has a key but no value", 1},
        {"repeated key", SaveOf(firstEntry + firstEntry), "entry 2 repeats an earlier key", 1},
        {"not cipher text", SaveOf(firstEntry + "hello\nworld\n"), "entry 2 is not enciphered text", 1},
    };
    for (const Case& c : cases) {
        SecurePrefs::SetInt("junk", 9);  // the load starts from an empty map
        try {
            SecurePrefs::Deserialize(c.bytes);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const SecurePrefsError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(SecurePrefs::Count(), c.kept) << c.name;
        if (c.kept) {
            // This relies on "a" being the first entry that Serialize writes, because firstEntry
            // is cut from the front of the text.
            EXPECT_EQ(SecurePrefs::GetInt("a"), 1) << c.name;
        }
    }
}

TEST_F(SecurePrefsTest, AnyLineEndReadsBack) {
    SecurePrefs::SetInt("a", 1);
    SecurePrefs::SetInt("b", 2);
    std::string text = SaveText();
    for (const char* end : {"\r\n", "\r"}) {
        std::string other;
        for (char ch : text)
            ch == '\n' ? other += end : other += ch;
        // Drops two characters for CRLF and one for CR, so the last value ends with the text
        // itself.
        other.resize(other.size() - std::string(end).size());  // no line end after the last value
        SecurePrefs::Deserialize(SaveOf(other));
        // The load replaces the map, so the numbers come from the altered text. A lost entry would
        // read as 0 and the sum would fall short of 1 + 2. For "\r", end[1] is the closing zero,
        // which picks the name CR.
        EXPECT_EQ(SecurePrefs::GetInt("a") + SecurePrefs::GetInt("b"), 3) << (end[1] ? "CRLF" : "CR");
    }
}

// Adds a folder to the store fixture, made after the store is initialized and removed with all its
// contents before the store is reset.
class SecurePrefsFileTest : public SecurePrefsTest {
protected:
    void SetUp() override {
        SecurePrefsTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("brimful_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        SecurePrefsTest::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(SecurePrefsFileTest, SavesOverTheOldFileAndLoadsBack) {
    auto path = dir_ / "save.dat";
    // A missing file is reported by the return value, while a file that cannot be read raises an
    // error, so the caller can tell a first run from a damaged save.
    EXPECT_FALSE(SecurePrefs::LoadFile(path));  // no file yet: nothing to load, no error
    SecurePrefs::SetLong("coins", 100);
    ASSERT_TRUE(SecurePrefs::SaveFile(path));
    SecurePrefs::SetLong("coins", 175);
    ASSERT_TRUE(SecurePrefs::SaveFile(path));
    // The temporary file has taken the place of the real one by now, so none may be left under its
    // own name.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "save.dat.tmp"));
    // Equal sizes show that nothing of the earlier save is left at the end of the file.
    EXPECT_EQ(std::filesystem::file_size(path), SecurePrefs::Serialize()->size());

    // Empties the store, so the 175 below must come from the disk and not from memory.
    SecurePrefs::Init(kValueKey, kFileKey);
    EXPECT_TRUE(SecurePrefs::LoadFile(path));
    EXPECT_EQ(SecurePrefs::GetLong("coins"), 175);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(SecurePrefsFileTest, AFailedWriteRaisesAndLeavesNoTemporaryFile) {
    // SaveFile does not create missing folders; the parent of the path has to exist.
    EXPECT_THROW(SecurePrefs::SaveFile(dir_ / "missing" / "save.dat"), SecurePrefsError);
    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directories(dir_ / "save.dat" / "x");
    EXPECT_THROW(SecurePrefs::SaveFile(dir_ / "save.dat"), SecurePrefsError);
    // In this case the write itself can succeed and the replacing fails, so the temporary file has
    // to be removed on that path too.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "save.dat.tmp"));
    SecurePrefs::Reset();
    EXPECT_FALSE(SecurePrefs::SaveFile(dir_ / "other.dat"));  // not initialized: nothing to write
    EXPECT_FALSE(std::filesystem::exists(dir_ / "other.dat"));
}

TEST(SecurePrefsSettingsTest, ShippedKeysAreValidAndTheEnvironmentOverridesThem) {
    engine::Log::Capture log;
    auto shipped = SecurePrefsSettings::LoadFrom(BRIMFUL_SOURCE_DIR "/content/settings/secure_prefs.json");
    // The sizes are checked on their own first, so a failure shows which of the two shipped keys
    // is wrong.
    EXPECT_TRUE(engine::AesEcb::IsValidKeySize(shipped.key.size()));
    EXPECT_TRUE(engine::AesEcb::IsValidKeySize(shipped.serializeKey.size()));
    EXPECT_TRUE(SecurePrefs::Init(shipped.key, shipped.serializeKey));
    SecurePrefs::Reset();

    ::setenv(SecurePrefsSettings::FileVariable, BRIMFUL_SOURCE_DIR "/content/settings/secure_prefs.json", 1);
    ::setenv(SecurePrefsSettings::KeyVariable, "env-value-key-16", 1);
    // One key comes from the environment and the other from the file, so the override works key by
    // key and not for the pair.
    auto mixed = SecurePrefsSettings::Load();
    EXPECT_EQ(mixed.key, "env-value-key-16");
    EXPECT_EQ(mixed.serializeKey, shipped.serializeKey);
    ::setenv(SecurePrefsSettings::FileVariable, "/nonexistent/secure_prefs.json", 1);
    ::setenv(SecurePrefsSettings::SerializeKeyVariable, "env-file-key-16b", 1);
    auto env = SecurePrefsSettings::Load();  // both keys from the environment: the file is not read
    EXPECT_EQ(env.serializeKey, "env-file-key-16b");
    // The file variable points at a path that does not exist, so an empty error log proves that
    // Load() never tried to open it.
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0);
    ::unsetenv(SecurePrefsSettings::KeyVariable);
    ::unsetenv(SecurePrefsSettings::SerializeKeyVariable);
    // The keys are out of the environment again while the file variable still names the missing
    // path, so Load() has to open it and fail. It logs that and returns empty keys, which Init
    // would refuse.
    auto missing = SecurePrefsSettings::Load();
    ::unsetenv(SecurePrefsSettings::FileVariable);
    EXPECT_TRUE(log.HasError("Store settings not found: /nonexistent/secure_prefs.json"));
    EXPECT_TRUE(missing.key.empty());
}

TEST_F(SecurePrefsFileTest, SettingsNestedTooDeepAreRefusedUnparsed) {
    engine::Log::Capture log;
    // The brackets are balanced, so depth is the one thing wrong with this text. A parser that
    // calls itself for each level would go 100000 calls deep, which is why the depth is checked
    // before parsing.
    std::ofstream(dir_ / "deep.json")
        << "{\"securePrefsKey\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    EXPECT_TRUE(SecurePrefsSettings::LoadFrom(dir_ / "deep.json").key.empty());
    EXPECT_TRUE(
        log.HasError("Store settings are nested deeper than 64 levels: " + (dir_ / "deep.json").string()));
}

}  // namespace

namespace {

TEST_F(SecurePrefsFileTest, DamagedSavesAreRenamedByTheirTimeAndOnlyTheNewestAreKept) {
    using namespace std::chrono;
    const auto path = dir_ / "save.dat";
    // The system clock counts in UTC, so the names expected below do not depend on the time zone
    // of the machine.
    const system_clock::time_point t0 = sys_days{year{2026} / 12 / 25} + hours{9} + minutes{30};
    // Seven failures, the last two within one second of each other.
    const std::vector<system_clock::time_point> times = {
        t0, t0 + seconds{1}, t0 + seconds{2}, t0 + minutes{1}, t0 + hours{1}, t0 + hours{2}, t0 + hours{2}};
    std::vector<std::filesystem::path> kept;
    for (size_t i = 0; i < times.size(); ++i) {
        // KeepDamagedFile renames the file away, so each round needs a new one. The number in the
        // text later shows which copy is which.
        std::ofstream(path, std::ios::binary) << "damaged " << i;
        auto copy = SecurePrefs::KeepDamagedFile(path, times[i]);
        ASSERT_TRUE(copy);
        EXPECT_FALSE(std::filesystem::exists(path));
        kept.push_back(*copy);
    }
    EXPECT_EQ(kept[0].filename(), "save.dat.damaged-20261225-093000");
    EXPECT_EQ(kept[5].filename(), "save.dat.damaged-20261225-113000");
    // Entries 5 and 6 have the same time, so the name is already taken and the later copy gets
    // "-2" instead of replacing the earlier one.
    EXPECT_EQ(kept[6].filename(), "save.dat.damaged-20261225-113000-2");
    // The two oldest went; the newest five hold their bytes unchanged.
    EXPECT_FALSE(std::filesystem::exists(kept[0]));
    EXPECT_FALSE(std::filesystem::exists(kept[1]));
    // Seven copies were made and five are kept, so the survivors begin at index 2.
    for (size_t i = 2; i < kept.size(); ++i) {
        std::ifstream in(kept[i], std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "damaged " + std::to_string(i));
    }
    // No file, nothing to keep.
    EXPECT_FALSE(SecurePrefs::KeepDamagedFile(path, t0));
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

}  // namespace
