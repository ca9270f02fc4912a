#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimful {

// A run of levels of one type and where their level files lie. Chapters form a chain through next;
// every count and lookup is taken over the chain from the chapter it is called on ("this chapter",
// index 0). When this chapter is repeatable, level numbers past the chain's end wrap around, so the game
// can be played on after its last authored level. Chapters are read from data files (ChapterAssets).
class Chapter {
public:
    // The chapter's asset name (its data file's name), shown in its text form.
    std::string name;
    // Folder of this chapter's level files below "Levels".
    std::string levelType;
    // File name parts before and after the level number (and variant).
    std::string levelPrefix = "level_";
    std::string levelPostfix = ".txt";
    int32_t levelCount = 0;
    // Level numbers wrap over the whole chain when set on the chapter a lookup is called on.
    bool repeatable = false;
    // The following chapter, or nullptr.
    Chapter* next = nullptr;

    // This chapter's level count.
    int64_t LevelCount() const { return levelCount; }
    // The level count of this chapter and every chapter after it.
    int64_t LevelCountFromAllChapters() const;
    // The number of chapters from this one to the end of the chain.
    int32_t ChapterCount() const;

    // The chapter at that index of the chain (wrapped when repeatable), or nullptr with an error line.
    Chapter* GetChapter(int chapterIndex);
    // The chapter that holds that level (wrapped when repeatable), or nullptr with an error line.
    Chapter* GetChapterByLevel(int64_t level);
    // The index of chapter in the chain, or -1 with an error line.
    int32_t FindChapterIndex(const Chapter* chapter);
    // Every chapter of the chain in order.
    std::vector<Chapter*> GetAllChapters();
    // The level count of the chapters before that index, or -1 with an error line.
    int64_t GetTotalLevelsBeforeChapter(int chapterIndex);
    // The bytes of the level file of that level number, from the streaming assets folder
    // ("Levels/<levelType>/<prefix><level><variant><postfix>", falling back to the file without the
    // variant when the variant has none of its own). Nothing, with an error line, when the file cannot
    // be read.
    std::optional<std::vector<uint8_t>> GetLevel(int64_t level, std::string_view variant);
    // The level number in 1..LevelCountFromAllChapters that a level beyond the chain repeats.
    int64_t GetRepeatedLevel(int64_t level) const;

    // The file paths GetLevel tries: the variant path first, then the base path.
    std::string BasePath(int64_t level) const;
    std::string VariantPath(int64_t level, std::string_view variant) const;

    // The text form used in log lines: "<name> (Chapter)".
    std::string ToString() const { return name + " (Chapter)"; }
};

}  // namespace brimful
