/*
 * Holds the palette of named colours and the table of their mixtures, and answers lookups in it by
 * name or by index. FromJson fills the two public vectors; the name list and the three maps are
 * derived from them on first use and then kept, so the vectors have to be complete before the
 * first cached lookup. Both mixing maps are built from rows whose names resolve, each pair entered
 * in both orders. One shared slot holds the template in play: Current fills it from the asset file
 * when it is empty, and SetCurrent replaces it.
 */
#include "game/water/ColorTemplate.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AppPaths.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(ColorDatum, name, color, symbol)
BRIMFUL_JSON_FIELDS(ColorMixingDatum, colorDataIndexOne, colorDataIndexTwo, colorDataIndexResult,
                    colorNameOne, colorNameTwo, colorNameResult)

namespace {

// The function-local static is constructed on the first call, so the slot is ready whatever order
// other static objects start in. It is returned by reference because Current and SetCurrent both
// assign to it.
std::shared_ptr<ColorTemplate>& CurrentSlot() {
    static std::shared_ptr<ColorTemplate> current;
    return current;
}

void NotFound(std::string_view name) {
    engine::Log::Error("Color " + std::string(name) + " not found");
}

// Enters key → (inner → value) unless the pair is there already, which logs the duplicate-pair error
// with the row's names in the order one, two.
template <class Map, class Key>
void Enter(Map& map, const Key& key, const Key& inner, int value, const std::string& one,
           const std::string& two) {
    // The first row to name a pair wins. With red+blue=2 followed by blue+red=3, the first row
    // enters both orders with 2; the second finds both taken, logs twice and changes nothing.
    auto& row = map[key];
    if (row.find(inner) != row.end()) {
        engine::Log::Error("Mixing color " + one + " and " + two + " already exist");
        return;
    }
    row.emplace(inner, value);
}

}  // namespace

// The one default entry makes index 0 valid in a fresh template. FromJson clears it, so text
// without "colorData" gives a template with no colours at all.
ColorTemplate::ColorTemplate() : colorData(1) {}

std::vector<std::string> ColorTemplate::GetColorNames() const {
    std::vector<std::string> names;
    names.reserve(colorData.size());
    for (const ColorDatum& d : colorData)
        names.push_back(d.name);
    return names;
}

// Hands out a reference to the cache, so a table build resolves all its rows without copying the
// names again. Names added to colorData after the first call do not appear here, while
// GetColorNames reads them afresh.
const std::vector<std::string>& ColorTemplate::ColorNames() {
    if (colorNames_.empty()) colorNames_ = GetColorNames();
    return colorNames_;
}

// The scan stops at the first match, so in {red, blue, red} the name red gives 0. That is the same
// entry DictionaryColorData keeps for a repeated name.
int ColorTemplate::GetColorDataIndexFromName(std::string_view name,
                                             const std::vector<std::string>& colorNames) {
    for (size_t i = 0; i < colorNames.size(); ++i)
        if (colorNames[i] == name) return static_cast<int>(i);
    NotFound(name);
    return -1;
}

// A const method cannot fill the name cache, so each call copies all the names; for many lookups,
// pass ColorNames() to the static overload.
int ColorTemplate::GetColorDataIndexFromName(std::string_view colorName) const {
    return GetColorDataIndexFromName(colorName, GetColorNames());
}

engine::Color ColorTemplate::GetColorFromName(std::string_view colorName) const {
    int i = GetColorDataIndexFromName(colorName);
    return i < 0 ? engine::Color::White() : colorData[static_cast<size_t>(i)].color;
}

// The view points into the entry's own string, so it is good only while colorData is left
// unchanged. Callers may pass -1, such as the held colour of a glass without water, and get an
// empty view.
std::string_view ColorTemplate::SymbolOf(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= colorData.size()) return {};
    return colorData[static_cast<size_t>(index)].symbol;
}

const ColorTemplate::ColorMap& ColorTemplate::DictionaryColorData() {
    if (!dictionaryColorData_.empty() || colorData.empty()) return dictionaryColorData_;
    for (const ColorDatum& d : colorData) {
        // emplace alone would also keep the first entry; the test is here so that the repeat is
        // reported.
        if (dictionaryColorData_.find(d.name) != dictionaryColorData_.end()) {
            engine::Log::Error("Color " + d.name +
                               " is already exist, please don't use a color name more than once");
            continue;
        }
        dictionaryColorData_.emplace(d.name, d.color);
    }
    return dictionaryColorData_;
}

void ColorTemplate::ForEachResolvedMixingRow(const std::function<void(const ColorMixingDatum&, int)>& fn) {
    const auto& names = ColorNames();
    for (const ColorMixingDatum& row : colorMixingData) {
        // All three lookups are made, so each missing name gets its own error line.
        int one = GetColorDataIndexFromName(row.colorNameOne, names);
        int two = GetColorDataIndexFromName(row.colorNameTwo, names);
        int result = GetColorDataIndexFromName(row.colorNameResult, names);
        // One unknown name drops the whole row. The index handed on comes from the result's name:
        // if green stands at position 2, fn gets 2 even when the row stores 5 as its result index.
        if (one < 0 || two < 0 || result < 0) continue;
        fn(row, result);
    }
}

const ColorTemplate::NameMixMap& ColorTemplate::DictionaryColorMixingData() {
    // Emptiness is the only sign that the table has not been built, so a table that came out empty
    // is built again on the next call.
    if (!dictionaryColorMixingData_.empty() || colorData.empty() || colorMixingData.empty())
        return dictionaryColorMixingData_;
    ForEachResolvedMixingRow([this](const ColorMixingDatum& row, int result) {
        Enter(dictionaryColorMixingData_, row.colorNameOne, row.colorNameTwo, result, row.colorNameOne,
              row.colorNameTwo);
        Enter(dictionaryColorMixingData_, row.colorNameTwo, row.colorNameOne, result, row.colorNameOne,
              row.colorNameTwo);
    });
    return dictionaryColorMixingData_;
}

const ColorTemplate::IndexMixMap& ColorTemplate::DictionaryIndexColorMixingData() {
    if (!dictionaryIndexColorMixingData_.empty() || colorData.empty() || colorMixingData.empty())
        return dictionaryIndexColorMixingData_;
    ForEachResolvedMixingRow([this](const ColorMixingDatum& row, int result) {
        // Keyed by the stored indices (drops carry name-resolved ones; the authoring keeps them equal).
        Enter(dictionaryIndexColorMixingData_, row.colorDataIndexOne, row.colorDataIndexTwo, result,
              row.colorNameOne, row.colorNameTwo);
        Enter(dictionaryIndexColorMixingData_, row.colorDataIndexTwo, row.colorDataIndexOne, result,
              row.colorNameOne, row.colorNameTwo);
    });
    return dictionaryIndexColorMixingData_;
}

// The maps compare with std::less<>, so both finds take the string_view without making a string.
// The result is a copy and stays good whatever happens to the template.
ColorDatum ColorTemplate::GetColorMixingResult(std::string_view colorOneName, std::string_view colorTwoName) {
    const auto& mix = DictionaryColorMixingData();
    if (auto row = mix.find(colorOneName); row != mix.end())
        if (auto cell = row->second.find(colorTwoName); cell != row->second.end())
            if (cell->second >= 0 && static_cast<size_t>(cell->second) < colorData.size())
                return colorData[static_cast<size_t>(cell->second)];
    return ColorDatum{"", engine::Color::Clear()};
}

// A row storing inputs 0 and 1 whose result name stands at position 2 gives 2 for both (0, 1) and
// (1, 0).
int ColorTemplate::GetColorMixingResult(int colorOneIndex, int colorTwoIndex) {
    const auto& mix = DictionaryIndexColorMixingData();
    if (auto row = mix.find(colorOneIndex); row != mix.end())
        if (auto cell = row->second.find(colorTwoIndex); cell != row->second.end()) return cell->second;
    return -1;
}

std::shared_ptr<ColorTemplate> ColorTemplate::FromJson(std::string_view text, std::string_view what) {
    engine::JsonValue j;
    std::string why;
    // Text that parses but is not an object leaves no parser message, so the error line below
    // supplies its own reason.
    if (!engine::Json::TryParse(text, j, &why) || !j.is_object()) {
        engine::Log::Error("Color template " + std::string(what) +
                           " could not be read: " + (why.empty() ? std::string("not a JSON object") : why));
        return nullptr;
    }
    auto t = std::make_shared<ColorTemplate>();
    t->colorData.clear();
    if (auto it = j.find("colorData"); it != j.end())
        if (!engine::Json::FromJson(*it, t->colorData, what)) return nullptr;
    if (auto it = j.find("colorMixingData"); it != j.end())
        if (!engine::Json::FromJson(*it, t->colorMixingData, what)) return nullptr;
    return t;
}

std::shared_ptr<ColorTemplate> ColorTemplate::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Color template could not be loaded: " + path);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path);
}

// The slot is filled before the return, so the result is not null. The pointer does not own the
// template: do not keep it across a SetCurrent, which can destroy the template it points to.
ColorTemplate* ColorTemplate::Current() {
    auto& slot = CurrentSlot();
    if (!slot) {
        std::filesystem::path path = std::filesystem::path(engine::AppPaths::StreamingAssets()) / AssetFile;
        slot = Load(path.string());
        // Read once: a missing file is reported once, and play goes on with a template that mixes nothing.
        if (!slot) slot = std::make_shared<ColorTemplate>();
    }
    return slot.get();
}

// Glasses already loaded keep the colour index they resolved against the former template until
// they are deserialized again.
void ColorTemplate::SetCurrent(std::shared_ptr<ColorTemplate> colorTemplate) {
    CurrentSlot() = std::move(colorTemplate);
}

}  // namespace brimful
