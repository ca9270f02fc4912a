/*
 * Checks colour lookup and mixing by name and by index, JSON loading, and the shipped colors.json.
 * Most tests fill a template through Make and then read it. The template builds its lookup caches
 * at a read, so repeated or missing names turn into error lines there and not when the lists are
 * assigned. For this reason a Log::Capture is opened first, and many tests assert on the log as
 * well as on the returned value. Mixing rows carry names and indices side by side, and some tests
 * set the two against each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/water/ColorTemplate.h"

using brimful::ColorDatum;
using brimful::ColorMixingDatum;
using brimful::ColorTemplate;
using engine::Color;
using engine::Log;

namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kPurple{0.5f, 0, 0.5f, 1}, kYellow{1, 1, 0, 1};

// Red 0, Blue 1, Purple 2, Yellow 3 and the rows given.
ColorTemplate Make(std::vector<ColorMixingDatum> rows) {
    // The lists are assigned directly, so nothing is checked here: a row may hold index 9 in a
    // list of four, and the template deals with it at the first read. Assigning also replaces the
    // one empty entry a new template starts with, which keeps Red at 0.
    ColorTemplate t;
    t.colorData = {{"Red", kRed}, {"Blue", kBlue}, {"Purple", kPurple}, {"Yellow", kYellow}};
    t.colorMixingData = std::move(rows);
    return t;
}

TEST(ColorTemplateTest, ARowAnswersBothOrdersByNameAndByIndex) {
    Log::Capture log;
    ColorTemplate t = Make({{0, 1, 2, "Red", "Blue", "Purple"}});
    EXPECT_EQ(t.GetColorMixingResult(0, 1), 2);
    EXPECT_EQ(t.GetColorMixingResult(1, 0), 2);
    // The literals decay to const char*, so both pairs have one type and can share a braced list
    // although the two words differ in length.
    for (auto [a, b] : {std::pair{"Red", "Blue"}, std::pair{"Blue", "Red"}}) {
        ColorDatum d = t.GetColorMixingResult(a, b);
        EXPECT_EQ(d.name, "Purple");
        EXPECT_EQ(d.color, kPurple);
    }
    // Pairs without a row, and a colour with itself, do not mix.
    EXPECT_EQ(t.GetColorMixingResult(0, 3), -1);
    EXPECT_EQ(t.GetColorMixingResult(0, 0), -1);
    // A miss by name gives an entry with an empty name and a clear colour, where a miss by index
    // gives -1. Neither counts as an error, so the log stays empty.
    EXPECT_EQ(t.GetColorMixingResult("Red", "Yellow").name, "");
    EXPECT_EQ(t.GetColorMixingResult("Red", "Yellow").color, Color::Clear());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ColorTemplateTest, ASameColourRowEntersOnceAndReportsTheReversedInsertion) {
    Log::Capture log;
    // A row is entered in both orders. With 3 and 3 the two keys are the same, so the first
    // insertion stands and the second is reported as a repeat.
    ColorTemplate t = Make({{3, 3, 0, "Yellow", "Yellow", "Red"}});
    EXPECT_EQ(t.GetColorMixingResult(3, 3), 0);
    EXPECT_TRUE(log.HasError("Mixing color Yellow and Yellow already exist"));
    // Both caches report it once each.
    EXPECT_EQ(t.GetColorMixingResult("Yellow", "Yellow").name, "Red");
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

TEST(ColorTemplateTest, RepeatedPairsKeepTheFirstRowInEitherOrder) {
    Log::Capture log;
    // The first row fills (0, 1) and (1, 0) with 2. The second is the same pair turned round and
    // asks for 3; it finds its key taken, so 2 stays for both orders.
    ColorTemplate t = Make({{0, 1, 2, "Red", "Blue", "Purple"}, {1, 0, 3, "Blue", "Red", "Yellow"}});
    EXPECT_EQ(t.GetColorMixingResult(0, 1), 2);
    EXPECT_EQ(t.GetColorMixingResult(1, 0), 2);
    EXPECT_TRUE(log.HasError("Mixing color Blue and Red already exist"));
}

TEST(ColorTemplateTest, AnEmptyMixingArrayMixesNothingAndLogsNothing) {
    Log::Capture log;
    ColorTemplate t = Make({});
    EXPECT_TRUE(t.DictionaryColorMixingData().empty());
    EXPECT_TRUE(t.DictionaryIndexColorMixingData().empty());
    EXPECT_EQ(t.GetColorMixingResult(0, 1), -1);
    EXPECT_EQ(t.GetColorMixingResult("Red", "Blue").name, "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ColorTemplateTest, StoredIndicesThatDisagreeWithTheNamesKeyTheIndexCacheOnly) {
    Log::Capture log;
    // The names say Red + Blue; the stored indices say Purple (2) + Yellow (3).
    ColorTemplate t = Make({{2, 3, 0, "Red", "Blue", "Purple"}});
    EXPECT_EQ(t.GetColorMixingResult("Red", "Blue").name, "Purple");
    // The names resolve to 0 and 1, but the index cache is keyed by the stored 2 and 3, so a pair
    // that mixes by name has no entry here.
    EXPECT_EQ(t.GetColorMixingResult(0, 1), -1);
    // The value is the name-resolved result, not the stored one (0).
    EXPECT_EQ(t.GetColorMixingResult(2, 3), 2);
    EXPECT_EQ(t.GetColorMixingResult(3, 2), 2);
}

TEST(ColorTemplateTest, AMissingNameIsWhiteAndReportedAtEveryCall) {
    Log::Capture log;
    ColorTemplate t = Make({});
    EXPECT_EQ(t.GetColorFromName("Blue"), kBlue);
    EXPECT_EQ(t.GetColorFromName("blue"), Color::White());  // names are case-sensitive
    EXPECT_EQ(t.GetColorFromName("blue"), Color::White());
    // White is also a proper colour, so only the log tells a miss apart. Two lookups of "blue"
    // give two lines, as a miss is not remembered. The count is taken before the index lookups
    // below, so it covers the colour lookups alone.
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
    EXPECT_TRUE(log.HasError("Color blue not found"));
    EXPECT_EQ(t.GetColorDataIndexFromName("Teal"), -1);
    // The static form searches a list of names handed in by the caller, here the template's own,
    // and gives the same position.
    EXPECT_EQ(ColorTemplate::GetColorDataIndexFromName("Blue", t.ColorNames()), 1);
}

TEST(ColorTemplateTest, ARowNamingAMissingColourIsSkippedAfterEachOfItsErrors) {
    Log::Capture log;
    // Both missing names are reported, so the checks do not stop at the first one. The bad row is
    // then dropped without harm to the good row after it: (0, 1) still gives 2, and the stored key
    // (0, 9) is never entered.
    ColorTemplate t = Make({{0, 9, 9, "Red", "Cyan", "Teal"}, {0, 1, 2, "Red", "Blue", "Purple"}});
    EXPECT_EQ(t.GetColorMixingResult(0, 1), 2);
    EXPECT_EQ(t.GetColorMixingResult(0, 9), -1);
    EXPECT_TRUE(log.HasError("Color Cyan not found"));
    EXPECT_TRUE(log.HasError("Color Teal not found"));
}

TEST(ColorTemplateTest, ATemplateWhoseRowsAreAllInvalidRebuildsAtEveryRead) {
    Log::Capture log;
    // The row has one missing name, so each build logs one line and leaves the cache empty. An
    // empty cache is built again at the next read, hence two lines for two reads.
    ColorTemplate t = Make({{0, 9, 0, "Red", "Cyan", "Red"}});
    t.DictionaryIndexColorMixingData();
    t.DictionaryIndexColorMixingData();
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

TEST(ColorTemplateTest, ARepeatedColourNameKeepsTheFirstColour) {
    Log::Capture log;
    ColorTemplate t;
    t.colorData = {{"Red", kRed}, {"Red", kBlue}};
    EXPECT_EQ(t.DictionaryColorData().at("Red"), kRed);
    EXPECT_TRUE(log.HasError("Color Red is already exist, please don't use a color name more than once"));
    // The index lookup also settles on the first "Red", so index and colour point at the same
    // entry.
    EXPECT_EQ(t.GetColorDataIndexFromName("Red"), 0);
}

TEST(ColorTemplateTest, ANewTemplateHoldsOneEmptyEntry) {
    ColorTemplate t;
    EXPECT_EQ(t.GetColorNames(), std::vector<std::string>{""});
}

TEST(ColorTemplateTest, MalformedTextIsRefusedWithAnErrorLine) {
    Log::Capture log;
    // The first text is cut off; the second is valid JSON but an array where an object is needed.
    // Both give null, with two error lines in all.
    EXPECT_EQ(ColorTemplate::FromJson("{\"colorData\": [", "bad"), nullptr);
    EXPECT_EQ(ColorTemplate::FromJson("[]", "bad"), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

// The shipped template: "Blue" exists, names are unique, every row's stored indices agree with its
// names, each unordered pair has at most one row, and the three primaries' pairs all mix.
TEST(ColorTemplateTest, TheShippedTemplateKeepsItsInvariants) {
    Log::Capture log;
    auto t = ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json");
    ASSERT_NE(t, nullptr);
    auto names = t->GetColorNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_GE(t->GetColorDataIndexFromName("Blue"), 0);
    std::set<std::pair<std::string, std::string>> pairs;
    for (const ColorMixingDatum& row : t->colorMixingData) {
        EXPECT_EQ(row.colorDataIndexOne, t->GetColorDataIndexFromName(row.colorNameOne));
        EXPECT_EQ(row.colorDataIndexTwo, t->GetColorDataIndexFromName(row.colorNameTwo));
        EXPECT_EQ(row.colorDataIndexResult, t->GetColorDataIndexFromName(row.colorNameResult));
        EXPECT_NE(row.colorNameOne, row.colorNameTwo);
        // minmax puts the names in one order, so Red + Blue and Blue + Red give the same key. It
        // returns references, which stay valid because they point into the row; the set stores
        // copies.
        auto key = std::minmax(row.colorNameOne, row.colorNameTwo);
        EXPECT_TRUE(pairs.insert({key.first, key.second}).second) << key.first << " + " << key.second;
    }
    for (auto [a, b] : {std::pair{"Red", "Blue"}, std::pair{"Blue", "Yellow"}, std::pair{"Yellow", "Red"}})
        EXPECT_NE(t->GetColorMixingResult(t->GetColorDataIndexFromName(a), t->GetColorDataIndexFromName(b)),
                  -1)
            << a << " + " << b;
    // Checked last so that it also covers the cache build set off by the mixing lookups above,
    // where a repeated pair or a missing name would have been logged.
    EXPECT_TRUE(log.Lines().empty());
}

// A colour template written before colours had symbols reads as before, its colours without one; a
// symbol given reads with its colour.
TEST(ColorTemplateTest, ColoursWithoutASymbolStillLoadAndHaveNone) {
    Log::Capture log;
    auto t = ColorTemplate::FromJson(R"({"colorData":[{"name":"Blue","color":{"r":0,"g":0,"b":1,"a":1}},
        {"name":"Red","color":{"r":1,"g":0,"b":0,"a":1},"symbol":"triangle"}],"colorMixingData":[]})",
                                     "old");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->colorData.size(), 2u);
    EXPECT_EQ(t->colorData[0].color, kBlue);
    EXPECT_EQ(t->SymbolOf(0), "");
    EXPECT_EQ(t->SymbolOf(1), "triangle");
    // Outside the list (an unknown colour's -1, too): none.
    EXPECT_EQ(t->SymbolOf(-1), "");
    EXPECT_EQ(t->SymbolOf(2), "");
    EXPECT_TRUE(log.Lines().empty());
}

// Every shipped colour has a symbol of its own, and its picture is in the art folder.
TEST(ColorTemplateTest, TheShippedColoursHaveDistinctSymbolsWithPictures) {
    auto t = ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json");
    ASSERT_NE(t, nullptr);
    std::set<std::string> symbols;
    for (const ColorDatum& d : t->colorData) {
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(d.symbol.empty());
        EXPECT_TRUE(symbols.insert(d.symbol).second) << d.symbol << " is used twice";
        // A symbol "triangle" needs the file content/art/symbol_triangle.svg.
        EXPECT_TRUE(std::filesystem::exists(std::string(BRIMFUL_SOURCE_DIR) + "/content/art/symbol_" +
                                            d.symbol + ".svg"));
    }
}

}  // namespace
