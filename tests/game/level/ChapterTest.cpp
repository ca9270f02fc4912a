/*
 * Tests chapters linked through their next pointers: how a level number or chapter index is found
 * along the chain, how a repeatable chain wraps round, and which file a level is read from. Chains
 * are built in memory for the arithmetic, while a scratch folder stands in for the streaming
 * assets where files are read. Bad input is expected to give a null, a -1 or an unchanged value
 * together with an exact log message, so most tests capture the log. The last test checks the
 * chapter and level files in the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "game/level/Chapter.h"
#include "game/level/ChapterAssets.h"

using namespace brimful;
namespace fs = std::filesystem;

namespace {

// Chapters linked in a chain, named c0, c1, ...
struct Chain {
    // Owns the chapters. They are linked by raw pointers, which stay valid while the vector grows
    // because each chapter has its own allocation.
    std::vector<std::unique_ptr<Chapter>> chapters;
    explicit Chain(std::vector<int32_t> counts, bool repeatable = false) {
        for (size_t i = 0; i < counts.size(); ++i) {
            auto c = std::make_unique<Chapter>();
            c->name = "c" + std::to_string(i);
            c->levelType = "main";
            c->levelCount = counts[i];
            // Here back() is still the previous chapter, so this has to run before the push.
            if (i) chapters.back()->next = c.get();
            chapters.push_back(std::move(c));
        }
        // The flag is set on the head alone, the chapter through which the tests ask. It needs at
        // least one entry in counts.
        chapters[0]->repeatable = repeatable;
    }
    Chapter* operator[](size_t i) { return chapters[i].get(); }
};

// A scratch streaming assets folder, removed afterwards.
class ChapterFiles : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    // What an earlier run may have left is removed before the folder is made.
    ChapterFiles() {
        root = fs::temp_directory_path() / ("brimful_chapters_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Levels" / "main");
        engine::AppPaths::SetStreamingAssets(root.string());
    }
    ~ChapterFiles() override {
        engine::AppPaths::SetStreamingAssets("");
        fs::remove_all(root);
    }
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    static std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }

    fs::path root;
    engine::Log::Capture log;
};

}  // namespace

// Levels count from 1, so wrapping works on level - 1: 250 gives 249 % 100 + 1 = 50, and 100 stays
// 100 where a plain remainder would give 0. Levels below 1 come back unchanged.
TEST(Chapter, RepeatedLevels) {
    Chain one({100}, true);
    struct Case {
        int64_t level, expected;
    };
    for (Case c : std::vector<Case>{{1, 1}, {100, 100}, {101, 1}, {250, 50}, {0, 0}, {-1, -1}, {203, 3}}) {
        EXPECT_EQ(one[0]->GetRepeatedLevel(c.level), c.expected) << c.level;
        EXPECT_EQ(one[0]->GetChapterByLevel(c.level), one[0]) << c.level;
    }
}

// Level numbers run on through the chain: 1 to 30 belong to the first chapter and 31 to 50 to the
// second.
TEST(Chapter, LookupsOverTwoChapters) {
    Chain two({30, 20});
    EXPECT_EQ(two[0]->LevelCountFromAllChapters(), 50);
    // Totals start at the chapter that is asked and follow next, so earlier chapters are not
    // counted.
    EXPECT_EQ(two[1]->LevelCountFromAllChapters(), 20);
    EXPECT_EQ(two[0]->ChapterCount(), 2);
    EXPECT_EQ(two[0]->LevelCount(), 30);
    EXPECT_EQ(two[0]->GetAllChapters(), (std::vector<Chapter*>{two[0], two[1]}));
    struct Case {
        int64_t level;
        int chapter;  // -1: none
    };
    for (Case c : std::vector<Case>{{1, 0}, {30, 0}, {31, 1}, {50, 1}}) {
        // A new capture for each level, so an error is blamed on the lookup that caused it.
        engine::Log::Capture log;
        EXPECT_EQ(two[0]->GetChapterByLevel(c.level), two[c.chapter]) << c.level;
        EXPECT_EQ(log.Count(engine::Log::Level::Error), 0) << c.level;
    }
    engine::Log::Capture log;
    // One past the total of 50, and this chain does not repeat.
    EXPECT_EQ(two[0]->GetChapterByLevel(51), nullptr);
    EXPECT_TRUE(log.HasError("Chapter 2 ends and cannot access chapter after it"));
}

TEST(Chapter, ChainErrorsAreLoggedAndAnsweredWithNoneOrMinusOne) {
    Chain two({30, 20});
    Chapter stranger;
    stranger.name = "stranger";
    struct Case {
        const char* name;
        // The lambdas refer to the local chain and stranger, so they have to run inside this test.
        std::function<int64_t()> run;
        int64_t expected;
        std::string error;  // "" for none
    };
    // Turns a chapter into a number, with -1 for null, so that lookups of chapters fit the same
    // table as the counts.
    auto index = [&](Chapter* c) -> int64_t {
        if (!c) return -1;
        return c == two[0] ? 0 : 1;
    };
    // The edge lies at "before 2": all 30 + 20 = 50 levels are summed, yet an error is logged
    // because index 2 would be a third chapter. One index further the answer itself becomes -1.
    // Searching from the second chapter cannot find the first, as links lead forward only.
    std::vector<Case> cases = {
        {"before 0", [&] { return two[0]->GetTotalLevelsBeforeChapter(0); }, 0, ""},
        {"before 1", [&] { return two[0]->GetTotalLevelsBeforeChapter(1); }, 30, ""},
        {"before 2", [&] { return two[0]->GetTotalLevelsBeforeChapter(2); }, 50,
         "There are only 2 chapters, but you tried to access chapter 3"},
        {"before 3", [&] { return two[0]->GetTotalLevelsBeforeChapter(3); }, -1,
         "Chapter 2 ends and cannot access chapter 2"},
        {"find second", [&] { return static_cast<int64_t>(two[0]->FindChapterIndex(two[1])); }, 1, ""},
        {"find first from second", [&] { return static_cast<int64_t>(two[1]->FindChapterIndex(two[0])); }, -1,
         "Chapter 1 ends and cannot access chapter c0 (Chapter)"},
        {"find stranger", [&] { return static_cast<int64_t>(two[0]->FindChapterIndex(&stranger)); }, -1,
         "Chapter 2 ends and cannot access chapter stranger (Chapter)"},
        {"get 1", [&] { return index(two[0]->GetChapter(1)); }, 1, ""},
        {"get 5", [&] { return index(two[0]->GetChapter(5)); }, -1,
         "Chapter 2 ends and cannot access chapter 5"},
    };
    for (const Case& c : cases) {
        engine::Log::Capture log;
        EXPECT_EQ(c.run(), c.expected) << c.name;
        if (c.error.empty())
            EXPECT_EQ(log.Count(engine::Log::Level::Error), 0) << c.name;
        else
            EXPECT_TRUE(log.HasError(c.error))
                << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    // A repeatable chain wraps chapter indexes too.
    Chain wrap({30, 20}, true);
    // With two chapters, index 3 wraps to 3 % 2 = 1. Level 51 of 50 wraps to level 1, which is in
    // the first chapter.
    EXPECT_EQ(wrap[0]->GetChapter(3), wrap[1]);
    EXPECT_EQ(wrap[0]->GetChapterByLevel(51), wrap[0]);
}

TEST(Chapter, ChainWithoutLevelsDoesNotDivideByZero) {
    Chain empty({0}, true);
    engine::Log::Capture log;
    // A remainder by zero is undefined in C++, so a chain with a total of 0 must answer before the
    // wrapping and hand the level back.
    EXPECT_EQ(empty[0]->GetRepeatedLevel(7), 7);
    EXPECT_TRUE(log.HasError("Chapter c0 has no levels to repeat"));
}

// The level is wrapped first and the variant looked up second: 101 with "b" becomes level 1, has
// no file of its own variant and falls back to level_1.txt.
TEST_F(ChapterFiles, LevelFilesComeFromTheStreamingAssetsWithVariantFallback) {
    Write("Levels/main/level_12.txt", "twelve");
    Write("Levels/main/level_12b.txt", "twelve b");
    Write("Levels/main/level_1.txt", "one");
    Write("Levels/other/stage-3.bin", "three");
    Chain main({100}, true);
    EXPECT_EQ(main[0]->BasePath(12), (root / "Levels" / "main" / "level_12.txt").string());
    struct Case {
        int64_t level;
        const char* variant;
        std::string text;
    };
    for (Case c : std::vector<Case>{{12, "", "twelve"},
                                    {12, "b", "twelve b"},
                                    {12, "c", "twelve"},
                                    {112, "", "twelve"},
                                    {101, "b", "one"}}) {
        EXPECT_EQ(Text(main[0]->GetLevel(c.level, c.variant)), c.text) << c.level << c.variant;
    }
    Chapter other;
    other.levelType = "other";
    other.levelPrefix = "stage-";
    other.levelPostfix = ".bin";
    other.levelCount = 5;
    EXPECT_EQ(Text(other.GetLevel(3, "")), "three");
    // When no file is found, the result is empty and the error names the full path.
    EXPECT_EQ(Text(other.GetLevel(4, "")), "<none>");
    EXPECT_TRUE(
        log.HasError("Cannot read the level file " + (root / "Levels" / "other" / "stage-4.bin").string()));
}

// Chapters are known by file name without extension, and next refers to that name. A file that
// cannot be read as a chapter is dropped whole, while one whose next is unusable is kept without a
// link.
TEST_F(ChapterFiles, ChapterDataFilesAreReadAndLinked) {
    Write("Chapters/main.json",
          R"({"levelType": "main", "levelCount": 30, "repeatable": true, "next": "second"})");
    Write("Chapters/second.json",
          R"({"levelType": "bonus", "levelPrefix": "b", "levelPostfix": ".lvl", "levelCount": 20})");
    Write("Chapters/typo.json", R"({"levelType": "main", "levelCont": 3})");
    Write("Chapters/broken.json", R"({"levelType": )");
    Write("Chapters/untyped.json", R"({"levelCount": 3})");
    Write("Chapters/dangling.json", R"({"levelType": "main", "next": "nowhere"})");
    Write("Chapters/loop.json", R"({"levelType": "main", "next": "loop"})");
    Write("Chapters/readme.txt", "not a chapter");
    Write("Chapters/deep.json",
          "{\"levelType\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    ChapterAssets assets;
    assets.LoadFolder(ChapterAssets::DefaultFolder());

    Chapter* main = assets.Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->levelType, "main");
    EXPECT_EQ(main->levelPrefix, "level_");
    EXPECT_EQ(main->levelPostfix, ".txt");
    EXPECT_EQ(main->levelCount, 30);
    EXPECT_TRUE(main->repeatable);
    // The link is the same object that Find returns, not a copy.
    ASSERT_EQ(main->next, assets.Find("second"));
    EXPECT_EQ(main->next->levelPrefix, "b");
    EXPECT_FALSE(main->next->repeatable);
    EXPECT_EQ(main->LevelCountFromAllChapters(), 50);
    EXPECT_EQ(assets.Find("dangling")->next, nullptr);
    EXPECT_EQ(assets.Find("loop")->next, nullptr);
    // main, second, dangling and loop remain. The typo, broken, untyped and deep files are
    // refused, and readme.txt is not a JSON file.
    EXPECT_EQ(assets.Count(), 4u);

    const std::string dir = (root / "Chapters").string() + "/";
    for (const std::string& e :
         {dir + "typo.json: unknown field levelCont", dir + "broken.json: not valid JSON",
          dir + "untyped.json: levelType is missing", dir + "dangling.json: next names no chapter: nowhere",
          dir + "loop.json: next loop would close a loop of chapters",
          dir + "deep.json: not a chapter: nested deeper than 64 levels"})
        EXPECT_TRUE(log.HasError(e)) << e;
}

TEST(Chapter, ShippedMainChainIsOneRepeatableMainChapter) {
    ChapterAssets assets;
    engine::Log::Capture log;
    assets.LoadFolder(std::string(BRIMFUL_SOURCE_DIR) + "/content/chapters");
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0);
    Chapter* main = assets.Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->levelType, "main");
    EXPECT_TRUE(main->repeatable);
    EXPECT_EQ(main->next, nullptr);
    // With no levels the loop below would pass without checking anything.
    EXPECT_GE(main->levelCount, 1);
    // Every level of the chapter has a source.
    for (int i = 1; i <= main->levelCount; ++i)
        EXPECT_TRUE(fs::exists(std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/level_" +
                               std::to_string(i) + ".json"))
            << i;
}
