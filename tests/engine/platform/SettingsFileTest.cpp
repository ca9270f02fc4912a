/*
 * Tests a key=value text file from both ends: hand-written text is loaded and read through typed
 * getters, and values set in code are saved and loaded again. The fixture gives a test its own
 * folder and a path in it, and captures the log, since ignored lines and refused keys are reported
 * there. The saving tests also cover the temporary file beside the target and what remains when
 * writing fails.
 */
#include "engine/platform/SettingsFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsFile;

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() {
        dir_ = fs::temp_directory_path() / ("brimful_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "settings.cfg").string();
    }
    ~SettingsFileTest() override { fs::remove_all(dir_); }
    // Binary mode keeps "\r\n" exactly as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before a Load.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Log::Capture log_;
    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFileTest, ParsesLinesCommentsAndBlanks) {
    Write(
        "# made by hand\n"
        "persistentDataPath = /home/me/data dir \n"
        "\n"
        "   # indented comment\n"
        "volume=0.75\r\n"
        "launches=12\n"
        "no equals sign here\n"
        "=value without key\n"
        "url=http://x/?a=b\n");
    SettingsFile f(path_);
    ASSERT_TRUE(f.Load());
    // The space at the end of the line is trimmed while the one inside the value stays.
    EXPECT_EQ(f.GetString("persistentDataPath"), "/home/me/data dir");
    EXPECT_FLOAT_EQ(f.GetFloat("volume"), 0.75f);
    EXPECT_EQ(f.GetInt("launches"), 12);
    // Only the first '=' splits.
    EXPECT_EQ(f.GetString("url"), "http://x/?a=b");
    EXPECT_EQ(f.Values().size(), 4u);
    // The line without "=" and the line without a key each give one warning. Blank and comment
    // lines are skipped silently but still counted, which makes the first bad line number 7.
    EXPECT_EQ(log_.Count(Log::Level::Warning), 2);
    EXPECT_TRUE(log_.Contains("line 7 ignored: no equals sign here"));
}

TEST_F(SettingsFileTest, TypedGettersFallBackOnAbsentOrWrongText) {
    Write("n=42\nneg=-3\nbad=4x\nf=1.5\nfbad=1,5\nyes=Yes\noff=OFF\nmaybe=maybe\nempty=\n");
    SettingsFile f(path_);
    f.Load();
    struct IntCase {
        const char* key;
        int expected;
    };
    // The whole text must be a number: "4x" is not cut to 4, nor "1.5" to 1. Such values give the
    // fallback of 7, just like an absent key.
    for (auto c : {IntCase{"n", 42}, IntCase{"neg", -3}, IntCase{"bad", 7}, IntCase{"missing", 7},
                   IntCase{"f", 7}, IntCase{"empty", 7}})
        EXPECT_EQ(f.GetInt(c.key, 7), c.expected) << c.key;
    EXPECT_FLOAT_EQ(f.GetFloat("f", -1), 1.5f);
    EXPECT_FLOAT_EQ(f.GetFloat("fbad", -1), -1.0f);
    EXPECT_FLOAT_EQ(f.GetFloat("n", -1), 42.0f);
    EXPECT_TRUE(f.GetBool("yes", false));
    EXPECT_FALSE(f.GetBool("off", true));
    EXPECT_TRUE(f.GetBool("maybe", true));
    EXPECT_FALSE(f.GetBool("n", false));  // 42 is not a truth value
    EXPECT_EQ(f.GetString("missing", "dflt"), "dflt");
    // A key that is present with nothing after "=" counts as set, so the text getter returns the
    // empty text and not the fallback, unlike GetInt above.
    EXPECT_EQ(f.GetString("empty", "dflt"), "");
    EXPECT_TRUE(f.Has("empty"));
}

TEST_F(SettingsFileTest, SavesAtomicallyAndReadsBack) {
    // The "sub" folder does not exist yet, so Save has to create it.
    SettingsFile f((dir_ / "sub" / "settings.cfg").string());
    f.SetString("persistentDataPath", "/data");
    f.SetInt("count", -5);
    f.SetFloat("ratio", 0.1f);
    f.SetBool("seen", true);
    ASSERT_TRUE(f.Save());
    EXPECT_FALSE(fs::exists(f.Path() + ".tmp"));

    SettingsFile g(f.Path());
    ASSERT_TRUE(g.Load());
    // Compares the stored maps as a whole, so a value whose text changed on the way through the
    // file would show even if its number still matched.
    EXPECT_EQ(g.Values(), f.Values());
    EXPECT_FLOAT_EQ(g.GetFloat("ratio"), 0.1f);
    EXPECT_TRUE(g.GetBool("seen"));
    EXPECT_EQ(g.GetInt("count"), -5);
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFile) {
    Write("keep=1\n");
    // A folder in the way of the temporary file makes the write fail.
    fs::create_directories(path_ + ".tmp");
    SettingsFile f(path_);
    f.Load();
    f.SetInt("keep", 2);
    EXPECT_FALSE(f.Save());
    EXPECT_TRUE(log_.Contains("Cannot write the settings file"));
    // The new value goes to the ".tmp" file first, so a failure there never touches the real file.
    // Only the object in memory holds the 2.
    EXPECT_EQ(Read(), "keep=1\n");
}

TEST_F(SettingsFileTest, MissingFileIsEmptyAndBadKeysAreRefused) {
    SettingsFile f(path_);
    // An absent file is a normal first start: Load succeeds with no values and logs nothing.
    EXPECT_TRUE(f.Load());
    EXPECT_TRUE(f.Values().empty());
    EXPECT_EQ(log_.Lines().size(), 0u);
    // Each of these would not survive a save and load: "a=b" would split at its first "=", "#c"
    // would read as a comment, a line break would cut the value in two, and a blank key trims to
    // nothing. They are refused when set, with one error each.
    f.SetString("a=b", "x");
    f.SetString("#c", "x");
    f.SetString("d", "two\nlines");
    f.SetString("  ", "x");
    EXPECT_TRUE(f.Values().empty());
    EXPECT_EQ(log_.Count(Log::Level::Error), 4);
}

}  // namespace
