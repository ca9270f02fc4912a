// A chapter data file: read as the chapter "main" next to the shipped one named by its next, linked,
// and walked the way the game looks levels up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "game/level/Chapter.h"
#include "game/level/ChapterAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzworld::QuietLog(), true);
    (void)quiet;
    brimful::ChapterAssets assets;
    brimful::Chapter* chapter = assets.Add("main", fuzzworld::AsText(data, size), "main.json");
    // A second chapter for next to name, and one that names the fuzzed one back.
    assets.Add("extra", R"({"levelType":"main","levelCount":3,"next":"main"})", "extra.json");
    assets.Link();
    if (!chapter) return 0;
    const int64_t total = chapter->LevelCountFromAllChapters();
    chapter->ChapterCount();
    chapter->GetAllChapters();
    for (int64_t level : {int64_t{1}, int64_t{2}, total, total + 1, total * 2 + 3}) {
        if (brimful::Chapter* holder = chapter->GetChapterByLevel(level)) {
            holder->BasePath(level);
            holder->VariantPath(level, "b");
            chapter->FindChapterIndex(holder);
        }
        chapter->GetRepeatedLevel(level);
    }
    for (int index : {0, 1, 2, 5})
        if (chapter->GetChapter(index)) chapter->GetTotalLevelsBeforeChapter(index);
    return 0;
}
