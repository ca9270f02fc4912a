/*
 * Takes real items from the shipped level sources, damages copies in memory, writes them to a
 * scratch source and plays or compiles that through the level tool in process. For plays, the
 * checks read the return code and the error lines gathered by the log capture. For compile and
 * dump they read the text left in err and out by the last run. The damage is a number, a list or a
 * nesting depth past a limit, or data of the wrong kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tools/level/LevelToolRun.h"

using namespace brimful;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The first item of a template among the shipped level sources.
Json ShippedItem(const std::string& templateName) {
    // Directory order is unspecified, so a test may count on the template of the item it gets but
    // not on its id or position. Every entry is parsed, so a file that isn't JSON throws here. The
    // lookups are on const values and need "items" and "template" to be present.
    for (const auto& entry : fs::directory_iterator(std::string(BRIMFUL_SOURCE_DIR) + "/content/levels")) {
        std::ifstream in(entry.path());
        const Json source = Json::parse(in);
        for (const Json& item : source["items"])
            if (item["template"] == templateName) return item;
    }
    // Non-fatal, since gtest's fatal assertions can't be used in a function that returns a value.
    // The test goes on with an empty object and is still marked failed.
    ADD_FAILURE() << "no shipped item " << templateName;
    return Json::object();
}

// A level source damaged as files from outside can be: each played through the level tool must end in
// a refusal (or a refused part) with an error line naming the item, short and said once.
class DamagedLevelTest : public brimful::testing::LevelToolRun {
protected:
    DamagedLevelTest() : LevelToolRun("brimful_damaged_") {}

    std::string Write(const std::string& name, const Json& items) {
        const fs::path path = dir / (name + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the path.
        std::ofstream(path) << Json{{"items", items}}.dump();
        return path.string();
    }
    std::string Tap() {
        const fs::path path = dir / "tap.json";
        // One stroke at time 0 with a single point. The file is rewritten for each case with the
        // same text.
        std::ofstream(path) << R"([{"at":0,"drag":[[-4.0,2.0]]}])";
        return path.string();
    }

    // Play errors are looked for here rather than in err, so it has to be cleared between cases.
    engine::Log::Capture log_;
};

TEST_F(DamagedLevelTest, ALevelBeyondItsLimitsIsRefusedWithOneShortErrorNamingTheItem) {
    const Json metadata = ShippedItem("Metadata");
    const Json pipe = ShippedItem("PipeMix");
    const Json glass = ShippedItem("Glass");
    struct Case {
        const char* name;
        // Called only inside the loop, under the case's trace, so a failure in ShippedItem is
        // reported with the case's name.
        std::function<Json()> items;
        int rc;
        std::string error;
    };
    // The item is taken by value, so the shared pipe and glass stay whole for later cases.
    // Metadata comes first, which makes the damaged item record 2.
    auto with = [&](Json item, const std::function<void(Json&)>& damage) {
        damage(item);
        return Json::array({metadata, item});
    };
    // The brackets balance, so this is well-formed JSON and only its depth of 100000 can be
    // refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"pipe speed",
         [&] { return with(pipe, [](Json& p) { p["components"]["Brimful.PipeMix"]["velocity"] = 2.5e38; }); },
         1, "PipeMix velocity 2.5e+38 is beyond the largest speed of 100 units per second"},
        {"pipe interval",
         [&] {
             return with(pipe, [](Json& p) { p["components"]["Brimful.PipeMix"]["waterInterval"] = -1; });
         },
         1, "PipeMix waterInterval -1 lies outside 0.001 to 60"},
        {"pipe count",
         [&] {
             return with(pipe, [](Json& p) { p["components"]["Brimful.PipeMix"]["waterCount"] = 20000; });
         },
         1, "PipeMix has 20000 drops to pour (waterCount), more than the 10000 one item may have"},
        {"pipe points",
         [&] {
             return with(pipe, [](Json& p) {
                 Json& points = p["components"]["Brimful.PipeMix"]["points"];
                 // Copied before the next line replaces the array that holds it.
                 const Json first = points[0];
                 points = Json::array();
                 for (int i = 0; i < 20000; ++i)
                     points.push_back(first);
             });
         },
         1, "PipeMix has 20000 points, more than the 1000 one item may have"},
        {"ground points",
         [&] {
             return with(ShippedItem("GroundShape2D_1"), [](Json& g) {
                 Json& points = g["components"]["Brimful.GroundShape2D"]["points"];
                 while (points.size() < 2000)
                     points.push_back(points[0]);
             });
         },
         1, "GroundShape2D has 2000 points"},
        {"two thousand glasses",
         [&] {
             // Metadata counts as an item: it is record 1 and the glasses are records 2 to 2001.
             // The first 100 records are metadata and 99 glasses, so the error must name record
             // 101.
             Json items = Json::array({metadata});
             for (int i = 0; i < 2000; ++i)
                 items.push_back(glass);
             return items;
         },
         1,
         "record 101 (Glass \"" + glass.value("id", "") +
             "\") is one more than the 100 items a level may hold"},
        {"far glass",
         [&] { return with(glass, [](Json& g) {
                   // 1e38 still fits a float, whose largest value is about 3.4e38, so the extent
                   // check has to catch it and not the float range check. The omitted z is
                   // reported as 0.
                   g["position"] = {{"x", 1e38}, {"y", -1e38}};
               }); }, 1,
         "the position (1e+38, -1e+38, 0) lies beyond the level's extent of 1000 units"},
        {"scaled block",
         [&] {
             return with(ShippedItem("Iceberg_Blue"), [](Json& b) {
                 b["scale"] = {{"x", 3e38}, {"y", 3e38}};
             });
         },
         1, "the scale (3e+38, 3e+38, 1) is beyond the level's largest scale of 1000"},
        {"data not an object",
         [&] {
             return with(glass, [](Json& g) {
                 Json list = Json::array();
                 for (int i = 0; i < 40000; ++i)
                     list.push_back(i);
                 // Stored as a string, because the compiler takes an object or a string as
                 // component data. The text is valid JSON but an array, so the refusal comes when
                 // the play reads it.
                 g["components"]["Brimful.Glass"] = list.dump();  // 200 KB of text
             });
         },
         1, "Glass data could not be read: [0,1,2,3"},
        {"data nested deep",
         [&] {
             return with(glass, [&](Json& g) { g["components"]["Brimful.Glass"] = "{\"x\":" + deep + "}"; });
         },
         1, "Glass data could not be read: arrays and objects nested deeper than 64 levels"},
        // The guide is the level's help, not the level: it is refused alone and the level plays.
        {"hint points",
         [&] {
             // Used with no damage just to get metadata and a whole glass. The array holds its own
             // copies, so editing items[0] leaves the shared metadata alone.
             Json items = with(glass, [](Json&) {});
             // One line step whose hint has half again as many points as an item may have.
             Json points = Json::array();
             for (int i = 0; i < 1500; ++i)
                 points.push_back({{"x", i * 0.001}, {"y", 0}});
             items[0]["components"]["Brimful.Metadata"]["guides"] = Json::array(
                 {{{"type", 3},
                   {"guideHint",
                    {{"position", {{"x", 0}, {"y", 0}, {"z", 0}}}, {"rotation", 0}, {"points", points}}}}});
             return items;
         },
         0, "has 1500 hint points, more than the 1000 one item may have"},
        {"guide steps",
         [&] {
             Json items = with(glass, [](Json&) {});
             Json steps = Json::array();
             // One step past the limit of 100, so this also pins the exact boundary.
             for (int i = 0; i < 101; ++i)
                 steps.push_back({{"type", 3}});
             items[0]["components"]["Brimful.Metadata"]["guides"] = steps;
             return items;
         },
         0, "the guide has 101 steps, more than the 100 one item may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, errors of the previous case would be counted again.
        log_.Clear();
        const std::string file = Write(c.name, c.items());
        EXPECT_EQ(Run({"play", file, "--seconds", "1", "--input", Tap()}), c.rc) << err;
        int errors = 0, named = 0;
        for (const auto& line : log_.Lines()) {
            if (line.level != engine::Log::Level::Error) continue;
            ++errors;
            // Counts the lines that hold the expected text; exactly one must, so a message that is
            // missing or said twice fails. One further error line is tolerated by the limit of 2
            // below.
            named += line.text.find(c.error) != std::string::npos ? 1 : 0;
            // A line quotes at most a short excerpt of the data.
            EXPECT_LT(line.text.size(), 600u) << line.text.substr(0, 200);
        }
        EXPECT_EQ(named, 1) << (log_.Lines().empty() ? err : log_.Lines().back().text.substr(0, 300));
        EXPECT_LE(errors, 2);
    }
}

TEST_F(DamagedLevelTest, DataNestedDeepIsRefusedInASourceAndDumpedAsTextFromALevelFile) {
    const Json glass = ShippedItem("Glass");
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Written as a value in the source, the compiler refuses it.
    std::string source = Json{{"items", Json::array({glass})}}.dump();
    // Cuts the closing brace of the top object so that another key can be added: {"items":[...]}
    // becomes {"items":[...],"deep":[[...]]}. Splicing text avoids building a Json value 100000
    // levels deep in the test itself.
    source.replace(source.rfind('}'), 1, "");
    source += ",\"deep\":" + deep + "}";
    { std::ofstream(dir / "nested.json") << source; }
    EXPECT_EQ(Run({"compile", (dir / "nested.json").string(), "-o", (dir / "nested.txt").string()}), 1);
    EXPECT_NE(err.find("nested deeper than"), std::string::npos) << err.substr(0, 300);
    // Written as a data string it compiles; the dump gives it back as the text it is.
    Json item = glass;
    item["components"]["Brimful.Glass"] = "{\"x\":" + deep + "}";
    const std::string file = Write("text", Json::array({item}));
    // Succeeds where the nested source failed, because the compiler keeps a string as it is. Fatal
    // on failure, since the dump needs the file.
    ASSERT_EQ(Run({"compile", file, "-o", (dir / "text.txt").string()}), 0) << err;
    ASSERT_EQ(Run({"dump", (dir / "text.txt").string()}), 0) << err;
    // The excerpt is 1000 opening brackets in a row, so it is found only if the dump prints them
    // unbroken.
    EXPECT_NE(out.find(deep.substr(0, 1000)), std::string::npos);
}

}  // namespace
