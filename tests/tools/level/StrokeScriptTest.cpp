/*
 * Checks how a stroke file's text becomes strokes, how strokes become the clicks and drags that
 * the play takes as input, and what a whole play reports after drawing them. The parse and
 * conversion tests call StrokeScript directly, with no level involved. The last test goes through
 * the tool's command line with real content files, so it covers the whole path from file to
 * printed report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/app/GameTemplates.h"
#include "game/app/InputPlayer.h"
#include "game/drawing/DrawController.h"
#include "game/services/CameraEx.h"
#include "game/util/Spawner.h"
#include "tools/level/LevelTool.h"
#include "tools/level/StrokeScript.h"

using namespace brimful;

namespace {

std::string Content(const std::string& path) {
    return std::string(BRIMFUL_SOURCE_DIR) + "/content/" + path;
}

TEST(StrokeScriptParseTest, BadFilesAreRefusedNamingTheStroke) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Strokes and points are counted from 1 in the messages: the jelly stroke with the negative
    // start is the second in its list, so the error says stroke 2, and the lone [1] after [0,0] is
    // point 2.
    const std::vector<Case> cases = {
        {"[", "not JSON"},
        {R"({"tool":"pencil"})", "expected a list of strokes"},
        {R"([3])", "stroke 1: expected an object"},
        {R"([{"tool":"pen","points":[[0,0]]}])", "stroke 1: \"tool\""},
        {R"([{"tool":"pencil","points":[[0,0]]},{"tool":"jelly","start":-1,"points":[[0,0]]}])",
         "stroke 2: \"start\""},
        {R"([{"tool":"pencil","points":[]}])", "stroke 1: \"points\""},
        {R"([{"tool":"pencil","points":[[0,0],[1]]}])", "stroke 1: point 2"},
        {R"([{"tool":"pencil","points":[[0,"a"]]}])", "stroke 1: point 1"},
        {R"([{"tool":"pencil","points":[[0,0]],"speed":2}])", "stroke 1: unknown key \"speed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts with one stroke in it, so the size check at the end shows that a refused
        // file leaves the caller's list at its old length.
        std::vector<StrokeScript::Stroke> strokes(1);
        std::string error;
        EXPECT_FALSE(StrokeScript::Parse(c.text, "s.json", strokes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the message begins with the file's name.
        EXPECT_EQ(error.rfind("s.json: ", 0), 0u) << error;
        EXPECT_EQ(strokes.size(), 1u);
    }
}

TEST(StrokeScriptParseTest, StrokesReadInOrderWithTheirTools) {
    std::vector<StrokeScript::Stroke> strokes;
    std::string error;
    ASSERT_TRUE(StrokeScript::Parse(R"([{"tool":"jelly","start":1.5,"points":[[1,2],[3,4.5]]},
                                        {"tool":"pencil","points":[[0,0]]}])",
                                    "s.json", strokes, error))
        << error;
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_TRUE(strokes[0].jelly);
    EXPECT_DOUBLE_EQ(strokes[0].start, 1.5);
    EXPECT_EQ(strokes[0].points[1], (engine::Vector2{3, 4.5f}));
    EXPECT_FALSE(strokes[1].jelly);
    // The second stroke gives no start, which reads as 0.
    EXPECT_DOUBLE_EQ(strokes[1].start, 0.0);
}

TEST(StrokeScriptParseTest, EachStrokeBecomesItsToolsClickAndADragAtItsStart) {
    std::vector<StrokeScript::Stroke> strokes(2);
    // The first stroke leaves jelly unset and the second leaves start unset, so the defaults are
    // covered too.
    strokes[0].start = 0.5;
    strokes[0].points = {{0, 0}, {1, 0}};
    strokes[1].jelly = true;
    strokes[1].points = {{2, 2}};
    std::vector<InputScript::Action> a = StrokeScript::ToActions(strokes);
    // Two actions per stroke, in stroke order: the click sits at index 2 * i and its drag at 2 * i
    // + 1. The click has to come first, since it picks the tool that the drag draws with.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].button, "pencil");
    EXPECT_DOUBLE_EQ(a[0].at, 0.5);
    EXPECT_EQ(a[1].drag, strokes[0].points);
    EXPECT_DOUBLE_EQ(a[1].at, 0.5);
    // A jelly stroke clicks the button named "blob", not one named after the tool in the stroke
    // file.
    EXPECT_EQ(a[2].button, "blob");
    EXPECT_EQ(a[3].drag, strokes[1].points);
}

// The report of a play with strokes tells the ink spent and the lines still in the level.
TEST(StrokePlayTest, TheReportTellsTheInkAndLinesOfTheStrokes) {
    const std::string level = Content("levels/level_2.json");
    std::ostringstream out, err;
    ASSERT_EQ(RunLevelTool({"play", level, "--seconds", "6", "--strokes", Content("strokes/level_2.json")},
                           out, err),
              0)
        << err.str();
    // An ordered object keeps the keys as printed; the plain json type would sort them and hide a
    // change of order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(out.str());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"seconds", "frames", "drops", "glasses", "inkUsed", "lines",
                                              "won", "winAt", "stars", "coins", "level"}));
    EXPECT_TRUE(j["glasses"][0]["smiling"].get<bool>()) << out.str();
    // The ink spent equals the length of the line: the ramp goes 3.9 across and 1.02 down, and the
    // square root of 15.21 + 1.0404 is 4.0312.
    EXPECT_EQ(j["lines"].get<int>(), 1);
    // The ramp runs from (-2.75, 0.32) to (1.15, -0.7) in straight steps.
    EXPECT_NEAR(j["inkUsed"].get<double>(), 4.0312, 1e-3);
}

}  // namespace
