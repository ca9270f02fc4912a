/*
 * Walks a linked chain of chapters to count levels, find chapters and read level files. Each walk
 * stops at a null next, so the chain must not contain a loop. A repeatable starting chapter first
 * brings the requested index or level back into the chain's range; the flags of later chapters are
 * not consulted.
 */
#include "game/level/Chapter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace brimful {

int64_t Chapter::LevelCountFromAllChapters() const {
    // Summed in 64 bits, because the counts of several chapters may together exceed the 32 bits of
    // one.
    int64_t total = 0;
    for (const Chapter* c = this; c; c = c->next)
        total += c->levelCount;
    return total;
}

int32_t Chapter::ChapterCount() const {
    int32_t count = 0;
    for (const Chapter* c = this; c; c = c->next)
        ++count;
    return count;
}

int64_t Chapter::GetRepeatedLevel(int64_t level) const {
    int64_t total = LevelCountFromAllChapters();
    if (total <= 0) {
        // No level to repeat: a modulo by zero would fault, so the number stays as it is.
        engine::Log::Error("Chapter " + name + " has no levels to repeat");
        return level;
    }
    // The remainder takes the dividend's sign, so level 0 stays 0.
    return ((level - 1) % total) + 1;
}

Chapter* Chapter::GetChapter(int chapterIndex) {
    // With three chapters, index 4 becomes 1. Without wrapping, index 3 steps off the end and
    // gives nullptr.
    if (repeatable) chapterIndex %= ChapterCount();
    Chapter* c = this;
    for (int steps = 0; steps < chapterIndex; ++steps) {
        c = c->next;
        if (!c) {
            engine::Log::Error("Chapter " + std::to_string(steps + 1) + " ends and cannot access chapter " +
                               std::to_string(chapterIndex));
            return nullptr;
        }
    }
    return c;
}

// Picks the first chapter whose running total reaches the level. With counts of 10 and 5, level 12
// fails 0 + 10 and passes 10 + 5, so the second is returned. A chapter with no levels is passed
// over for level 1 and up, and a level below 1 gives the first chapter.
Chapter* Chapter::GetChapterByLevel(int64_t level) {
    if (repeatable) level = GetRepeatedLevel(level);
    int walked = 0;
    for (Chapter* c = this; c; c = c->next, ++walked)
        if (GetTotalLevelsBeforeChapter(FindChapterIndex(c)) + c->levelCount >= level) return c;
    engine::Log::Error("Chapter " + std::to_string(walked) + " ends and cannot access chapter after it");
    return nullptr;
}

int32_t Chapter::FindChapterIndex(const Chapter* chapter) {
    int32_t count = 0;
    // Chapters are compared by address, not by name, so a copy of a chapter is not found. A null
    // chapter matches nothing and gives -1.
    for (const Chapter* c = this; c; c = c->next, ++count)
        if (c == chapter) return count;
    engine::Log::Error("Chapter " + std::to_string(count) + " ends and cannot access chapter " +
                       (chapter ? chapter->ToString() : std::string("null")));
    return -1;
}

std::vector<Chapter*> Chapter::GetAllChapters() {
    std::vector<Chapter*> all;
    for (Chapter* c = this; c; c = c->next)
        all.push_back(c);
    return all;
}

int64_t Chapter::GetTotalLevelsBeforeChapter(int chapterIndex) {
    int32_t count = ChapterCount();
    if (chapterIndex >= count)
        engine::Log::Error("There are only " + std::to_string(count) +
                           " chapters, but you tried to access chapter " + std::to_string(chapterIndex + 1));
    // The sum stops before the named chapter: with counts of 10, 5 and 20, index 2 gives 15 and
    // index 0 gives 0.
    int64_t total = 0;
    const Chapter* c = this;
    for (int i = 0; i < chapterIndex; ++i) {
        if (!c) {
            engine::Log::Error("Chapter " + std::to_string(i) + " ends and cannot access chapter " +
                               std::to_string(i));
            return -1;
        }
        total += c->levelCount;
        c = c->next;
    }
    return total;
}

std::string Chapter::BasePath(int64_t level) const {
    std::filesystem::path stem = std::filesystem::path(engine::AppPaths::StreamingAssets()) / "Levels" /
                                 levelType / (levelPrefix + std::to_string(level));
    // The postfix is joined as plain text after the number, so level 12 with the default name
    // parts ends in "level_12.txt"; a variant "b" makes it "level_12b.txt".
    return stem.string() + levelPostfix;
}

std::string Chapter::VariantPath(int64_t level, std::string_view variant) const {
    if (variant.empty()) return BasePath(level);
    std::filesystem::path stem = std::filesystem::path(engine::AppPaths::StreamingAssets()) / "Levels" /
                                 levelType / (levelPrefix + std::to_string(level));
    return stem.string() + std::string(variant) + levelPostfix;
}

// The wrapped number goes into the file name unchanged, without subtracting the levels of earlier
// chapters, while folder and name parts come from the chapter this is called on. An empty file
// gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> Chapter::GetLevel(int64_t level, std::string_view variant) {
    if (repeatable) level = GetRepeatedLevel(level);
    std::string path = VariantPath(level, variant);
    std::error_code ec;
    // The error code form does not throw; a path that cannot be examined counts as having no
    // variant file.
    if (!std::filesystem::is_regular_file(path, ec)) path = BasePath(level);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Cannot read the level file " + path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::Log::Error("Cannot read the level file " + path);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace brimful
