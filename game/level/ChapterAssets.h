#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/Chapter.h"

namespace brimful {

// The chapter data files read at start: one JSON file per chapter, named after it ("main.json"), with
// the fields levelType, levelPrefix, levelPostfix, levelCount, repeatable and next (the name of the
// following chapter, "" for none). The build copies content/chapters/ to "Chapters" in the streaming
// assets folder, which is where the game reads them.
class ChapterAssets {
public:
    // The name of the first chapter of the main chain.
    static constexpr std::string_view MainChapterName = "main";

    // "Chapters" in the streaming assets folder.
    static std::string DefaultFolder();

    // Reads every *.json file of the folder and links the chapters. A file that is not a chapter (bad
    // JSON, an unknown or mistyped field, no levelType) is left out with an error line naming it; a next
    // that names no chapter, or that would close a loop, is cut with an error line.
    void LoadFolder(const std::string& folder);
    // Reads one chapter from its JSON text; nullptr with an error line naming source when it is not one.
    // The name of its next chapter is left in nextName until Link.
    Chapter* Add(const std::string& name, std::string_view json, const std::string& source);
    // Resolves every chapter's next by name.
    void Link();

    // The chapter of that name, or nullptr.
    Chapter* Find(std::string_view name) const;
    // The first chapter of the main chain, or nullptr.
    Chapter* Main() const { return Find(MainChapterName); }
    size_t Count() const { return chapters_.size(); }

private:
    struct Entry {
        std::unique_ptr<Chapter> chapter;
        std::string nextName;
        std::string source;
    };
    std::vector<Entry> chapters_;
};

}  // namespace brimful
