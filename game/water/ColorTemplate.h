#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace brimful {

// One named water colour of the colour template.
struct ColorDatum {
    // The colour's name as levels store it; compared exactly.
    std::string name;
    engine::Color color;
    // The shape that stands for the colour where a player asks for colour symbols (the picture
    // "symbol_<symbol>" of the art folder); empty: the colour has none.
    std::string symbol;

    ColorDatum() = default;
    ColorDatum(std::string colorName, engine::Color colorValue, std::string colorSymbol = {})
        : name(std::move(colorName)), color(colorValue), symbol(std::move(colorSymbol)) {}
};

// One row of the mixing table: two input colours and the colour they make, by stored position and by
// name. The stored result position is kept for authoring only; the names decide at run time.
struct ColorMixingDatum {
    int32_t colorDataIndexOne = 0;
    int32_t colorDataIndexTwo = 0;
    int32_t colorDataIndexResult = 0;
    std::string colorNameOne;
    std::string colorNameTwo;
    std::string colorNameResult;

    ColorMixingDatum() = default;
    ColorMixingDatum(int32_t one, int32_t two, int32_t result, std::string nameOne, std::string nameTwo,
                     std::string nameResult)
        : colorDataIndexOne(one),
          colorDataIndexTwo(two),
          colorDataIndexResult(result),
          colorNameOne(std::move(nameOne)),
          colorNameTwo(std::move(nameTwo)),
          colorNameResult(std::move(nameResult)) {}
};

// The game's named water colours and the table of which colour two different colours make when their
// drops meet. Drops carry a colour index (a position in colorData); items store a colour name. The
// caches are built on first read and rebuilt while they read as empty; the data is not edited at run
// time once they are built. Misses answer -1, white or the empty datum with an error line; nothing throws.
class ColorTemplate {
public:
    using ColorMap = std::map<std::string, engine::Color, std::less<>>;
    using NameMixMap = std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>>;
    using IndexMixMap = std::map<int, std::map<int, int>>;

    // The file the game's template is read from, below the streaming-assets folder.
    static constexpr std::string_view AssetFile = "colors.json";

    // A new template holds one empty colour and no mixing rows.
    ColorTemplate();

    // The authored data.
    std::vector<ColorDatum> colorData;
    std::vector<ColorMixingDatum> colorMixingData;

    // A fresh list of every colour name, in order.
    std::vector<std::string> GetColorNames() const;
    // The cached list of names (rebuilt while empty).
    const std::vector<std::string>& ColorNames();
    // Position of the first entry of colorNames equal to name; -1 with "Color <name> not found" logged.
    static int GetColorDataIndexFromName(std::string_view name, const std::vector<std::string>& colorNames);
    // The same against a fresh name list.
    int GetColorDataIndexFromName(std::string_view colorName) const;
    // The colour of a name; opaque white (and the not-found error) for a missing name.
    engine::Color GetColorFromName(std::string_view colorName) const;
    // The symbol of the colour at an index; empty for an index out of the list or a colour without one.
    std::string_view SymbolOf(int index) const;

    // Colour by name (the first entry of a repeated name wins, with an error line).
    const ColorMap& DictionaryColorData();
    // Result colour index by the two input names, both orders.
    const NameMixMap& DictionaryColorMixingData();
    // Result colour index by the rows' stored input indices, both orders.
    const IndexMixMap& DictionaryIndexColorMixingData();

    // The colour two named colours make, or the empty datum (no name, colour (0, 0, 0, 0)).
    ColorDatum GetColorMixingResult(std::string_view colorOneName, std::string_view colorTwoName);
    // The index of the colour two colour indices make, or -1 when they do not mix.
    int GetColorMixingResult(int colorOneIndex, int colorTwoIndex);

    // Reads a template from its JSON text: {"colorData": [{"name", "color": {r, g, b, a}, "symbol"}...],
    // "colorMixingData": [{the six row fields}...]}; a colour without "symbol" has none. Malformed text
    // logs an error and gives nullptr.
    static std::shared_ptr<ColorTemplate> FromJson(std::string_view text, std::string_view what);
    // Reads a template file; nullptr (with an error line) when it is missing or malformed.
    static std::shared_ptr<ColorTemplate> Load(const std::string& path);

    // The game's template: the one set with SetCurrent, else the streaming assets' colors.json read once
    // (an empty template, with an error line, when that cannot be read).
    static ColorTemplate* Current();
    // Makes a template the game's (none: read the asset file again on the next Current()).
    static void SetCurrent(std::shared_ptr<ColorTemplate> colorTemplate);

private:
    // Calls fn(row, result index) for each mixing row whose three names are all known; unknown names
    // are logged.
    void ForEachResolvedMixingRow(const std::function<void(const ColorMixingDatum&, int)>& fn);

    std::vector<std::string> colorNames_;
    ColorMap dictionaryColorData_;
    NameMixMap dictionaryColorMixingData_;
    IndexMixMap dictionaryIndexColorMixingData_;
};

}  // namespace brimful
