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
#include "tools/level/PlayTools.h"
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
        std::vector<StrokeScript::Stroke> strokes(1);
        std::string error;
        EXPECT_FALSE(StrokeScript::Parse(c.text, "s.json", strokes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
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
    EXPECT_DOUBLE_EQ(strokes[1].start, 0.0);
}

TEST(StrokeScriptParseTest, EachStrokeBecomesItsToolsClickAndADragAtItsStart) {
    std::vector<StrokeScript::Stroke> strokes(2);
    strokes[0].start = 0.5;
    strokes[0].points = {{0, 0}, {1, 0}};
    strokes[1].jelly = true;
    strokes[1].points = {{2, 2}};
    std::vector<InputScript::Action> a = StrokeScript::ToActions(strokes);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].button, "pencil");
    EXPECT_DOUBLE_EQ(a[0].at, 0.5);
    EXPECT_EQ(a[1].drag, strokes[0].points);
    EXPECT_DOUBLE_EQ(a[1].at, 0.5);
    EXPECT_EQ(a[2].button, "blob");
    EXPECT_EQ(a[3].drag, strokes[1].points);
}

// Strokes played by the scripted player through the pointer, drawn by the play's tools: a click on the
// tool's button, then the line one point a frame; a stroke due while another is drawn waits for the lift.
class StrokeScriptTest : public enginetest::EngineTest {
protected:
    StrokeScriptTest() {
        GameTemplates::Register();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        auto* fit = cam->AddComponent<CameraEx>();
        fit->viewSize = {9.0f, 16.0f};
        fit->Apply();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<Spawner>(root->transform());
        spawner->SetAsDefault();
    }
    ~StrokeScriptTest() override {
        spawner.reset();
        engine_.reset();
    }
    engine::GameObject* root = nullptr;
    std::unique_ptr<Spawner> spawner;
};

TEST_F(StrokeScriptTest, StrokesAreDrawnThroughThePointerOnePointPerFrame) {
    std::vector<StrokeScript::Stroke> strokes(2);
    strokes[0].start = 0.1;
    strokes[0].points = {{0, 0}, {1, 0}, {2, 0}};
    strokes[1].jelly = true;
    strokes[1].start = 0.0;
    strokes[1].points = {{0, 3}, {1, 3}};
    PlayTools* tools = PlayTools::Create();
    ASSERT_NE(tools, nullptr);
    InputPlayer* player = InputPlayer::Create(
        StrokeScript::ToActions(strokes), [tools](const std::string& b) { return tools->ButtonPosition(b); });
    DrawController* c = tools->Controller();
    std::vector<int64_t> begun, ended;
    c->onDrawBegin.Subscribe([&] { begun.push_back(engine::Time::FrameCount()); });
    c->onDrawEnded.Subscribe([&] { ended.push_back(engine::Time::FrameCount()); });
    const int64_t first = engine::Time::FrameCount() + 1;
    Frames(20);
    // 0.1 s is the sixth frame: the pencil is clicked on frames 5 and 6 (seen a frame later), the line is
    // pressed on 7 (drawn from 8), and lifted after its third point. The jelly stroke, due at once,
    // follows the lift.
    ASSERT_EQ(begun.size(), 2u);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(begun[0] - first, 8);
    EXPECT_EQ(ended[0] - first, 11);
    EXPECT_EQ(begun[1] - first, 14);
    EXPECT_EQ(ended[1] - first, 16);
    EXPECT_TRUE(player->Done());
    EXPECT_NEAR(tools->InkUsed(), 3.0f, 1e-3f);
    EXPECT_EQ(tools->Lines(), 2);
    EXPECT_EQ(c->Lines().back()->GetComponent<Spawnable>()->poolId, "jelly");
}

// The report of a play with strokes tells the ink spent and the lines still in the level.
TEST(StrokePlayTest, TheReportTellsTheInkAndLinesOfTheStrokes) {
    const std::string level = Content("levels/demo_line.json");
    std::ostringstream out, err;
    ASSERT_EQ(RunLevelTool({"play", level, "--seconds", "6", "--strokes", Content("strokes/demo_line.json")},
                           out, err),
              0)
        << err.str();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(out.str());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"seconds", "frames", "drops", "glasses", "inkUsed", "lines"}));
    EXPECT_TRUE(j["glasses"][0]["smiling"].get<bool>()) << out.str();
    EXPECT_EQ(j["lines"].get<int>(), 1);
    // The ramp runs from (-2.75, 0.32) to (1.15, -0.7) in straight steps.
    EXPECT_NEAR(j["inkUsed"].get<double>(), 4.0312, 1e-3);
}

}  // namespace
