/*
 * Turns a folder of JSON files into owned chapters and joins them into chains. LoadFolder collects
 * and sorts the paths, gives each text to Add, and calls Link once at the end, because a chapter
 * may name one that is loaded after it. Add only stores the name of the next chapter, so a caller
 * that uses it directly must call Link before walking a chain.
 */
#include "game/level/ChapterAssets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AppPaths.h"

namespace brimful {

std::string ChapterAssets::DefaultFolder() {
    return (std::filesystem::path(engine::AppPaths::StreamingAssets()) / "Chapters").string();
}

void ChapterAssets::LoadFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A folder error, even one met halfway, returns before any file is added, so no partial set is
    // loaded.
    if (ec) {
        engine::Log::Error("Cannot read the chapter folder " + folder + ": " + ec.message());
        return;
    }
    // Sorted, so that the same files always load the same way.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that failed to open is skipped here, and the others still load.
        if (!in && !in.eof()) {
            engine::Log::Error("Cannot read the chapter file " + file.string());
            continue;
        }
        Add(file.stem().string(), text, file.string());
    }
    Link();
}

Chapter* ChapterAssets::Add(const std::string& name, std::string_view json, const std::string& source) {
    auto fail = [&](const std::string& what) -> Chapter* {
        engine::Log::Error(source + ": " + what);
        return nullptr;
    };
    // Names are the keys that Find and Link use, so they must be unique; the chapter loaded first
    // is kept.
    if (Find(name)) return fail("a chapter named " + name + " is already loaded");
    // A chapter is one flat object; text nested deeper is no chapter and is not parsed at all.
    if (!engine::Json::WithinDepth(json))
        return fail("not a chapter: nested deeper than " + std::to_string(engine::Json::MaxDepth) +
                    " levels");
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("a chapter is a JSON object");
    // The chapter stays local until all fields have passed, so a refused one leaves nothing in
    // chapters_.
    auto chapter = std::make_unique<Chapter>();
    chapter->name = name;
    std::string nextName;
    bool hasType = false;
    for (auto& [key, value] : j.items()) {
        if (key == "levelType" || key == "levelPrefix" || key == "levelPostfix" || key == "next") {
            if (!value.is_string()) return fail(key + " must be a text");
            std::string s = value.get<std::string>();
            if (key == "levelType") {
                chapter->levelType = s;
                hasType = true;
            } else if (key == "levelPrefix") {
                chapter->levelPrefix = s;
            } else if (key == "levelPostfix") {
                chapter->levelPostfix = s;
            } else {
                nextName = s;
            }
        } else if (key == "levelCount") {
            // Only whole JSON numbers pass; 5.0 is refused. An unsigned value too large for
            // int64_t turns negative in the conversion and is refused as well.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > INT32_MAX)
                return fail("levelCount must be a whole number from 0 to 2147483647");
            chapter->levelCount = value.get<int32_t>();
        } else if (key == "repeatable") {
            if (!value.is_boolean()) return fail("repeatable must be true or false");
            chapter->repeatable = value.get<bool>();
        } else {
            return fail("unknown field " + key);
        }
    }
    if (!hasType) return fail("levelType is missing");
    // The entry owns the chapter through a pointer, so the address returned here and the next
    // links stay valid when the vector grows.
    chapters_.push_back({std::move(chapter), std::move(nextName), source});
    return chapters_.back().chapter.get();
}

void ChapterAssets::Link() {
    // All links are cleared first, so Link can run again after more chapters are added and cuts
    // are decided afresh.
    for (auto& e : chapters_)
        e.chapter->next = nullptr;
    for (auto& e : chapters_) {
        // No next, or an empty one, ends the chain at this chapter.
        if (e.nextName.empty()) continue;
        Chapter* next = Find(e.nextName);
        if (!next) {
            engine::Log::Error(e.source + ": next names no chapter: " + e.nextName);
            continue;
        }
        // A loop would make every walk along the chain endless.
        std::set<const Chapter*> seen{e.chapter.get()};
        bool loops = false;
        for (const Chapter* c = next; c; c = c->next)
            if (!seen.insert(c).second) {
                loops = true;
                break;
            }
        if (loops) {
            engine::Log::Error(e.source + ": next " + e.nextName + " would close a loop of chapters");
            continue;
        }
        e.chapter->next = next;
    }
}

Chapter* ChapterAssets::Find(std::string_view name) const {
    for (const auto& e : chapters_)
        if (e.chapter->name == name) return e.chapter.get();
    return nullptr;
}

}  // namespace brimful
