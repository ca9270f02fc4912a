/*
 * Tests the text form of an input script: Parse reads a JSON list into actions, Format writes
 * actions back as text, and IsButton decides which button names exist. Parse either fills the
 * caller's list and returns true, or returns false with a message that begins with the file name
 * it was given and leaves the list as it was. Actions are timed by seconds in "at" or, for
 * recorded pointers, by a whole frame number in "frame", and a list keeps to one of the two.
 * Reading, formatting and reading again must give equal actions, which is what lets a recording be
 * played back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/InputScript.h"

using brimful::InputScript;

namespace {

TEST(InputScriptTest, BadFilesAreRefusedNamingTheActionAndWhatIsWrong) {
    struct Case {
        // A std::string rather than a pointer like the reason, because the deeply nested case is
        // put together at run time.
        std::string text;
        const char* reason;
    };
    // Each text is meant to break one rule, and the reason is the part of the message that tells
    // it from the others. Actions and points are counted from 1 in messages, so a bad second
    // action must be reported as action 2 although the first one was good.
    const std::vector<Case> cases = {
        {"[", "in.json: not JSON"},
        {R"({"at":0,"button":"pencil"})", "in.json: expected a list of actions"},
        {R"([3])", "action 1: expected an object"},
        {R"([{"button":"pencil"}])", "action 1: \"at\" must be a number of seconds of 0 or more"},
        {R"([{"at":0,"button":"pencil"},{"at":-0.5,"button":"pencil"}])", "action 2: \"at\""},
        {R"([{"at":"1","button":"pencil"}])", "action 1: \"at\""},
        // A number past the double range is no JSON number: no infinite time gets through.
        {R"([{"at":1e999,"button":"pencil"}])", "not JSON"},
        {R"([{"at":0,"button":"brush"}])", "action 1: unknown button \"brush\""},
        {R"([{"at":0,"button":"object:"}])", "action 1: unknown button \"object:\""},
        {R"([{"at":0,"button":"settings:volume"}])", "action 1: unknown button \"settings:volume\""},
        {R"([{"at":0,"button":7}])", "action 1: unknown button 7"},
        {R"([{"at":0,"button":"shop_tile_glass-unicorn"}])",
         "action 1: unknown button \"shop_tile_glass-unicorn\""},
        {R"([{"at":0,"drag":[]}])", "action 1: \"drag\" must be a list of at least one [x, y]"},
        {R"([{"at":0,"drag":[1,2]}])", "action 1: point 1 must be [x, y]"},
        {R"([{"at":0,"drag":[[0,0],[1]]}])", "action 1: point 2 must be [x, y]"},
        {R"([{"at":0,"drag":[[0,0,0]]}])", "action 1: point 1"},
        {R"([{"at":0,"drag":[[0,"a"]]}])", "action 1: point 1"},
        {R"([{"at":0,"drag":[[0,1e999]]}])", "not JSON"},
        // Finite as a double, not as the float a position is.
        {R"([{"at":0,"drag":[[1e300,0]]}])", "action 1: point 1"},
        {R"([{"at":0,"button":"pencil","drag":[[0,0]]}])", "action 1: needs exactly one of"},
        {R"([{"at":0}])", "action 1: needs exactly one of"},
        {R"([{"at":0,"button":"pencil","speed":2}])", "action 1: unknown key \"speed\""},
        // Recorded pointers: timed by whole frames from 1, a press and a release at least, alone.
        {R"([{"pointer":[[1,2],[1,2]]}])", "action 1: a \"pointer\" needs a \"frame\""},
        {R"([{"frame":0,"pointer":[[1,2],[1,2]]}])", "action 1: a \"pointer\" needs a \"frame\""},
        {R"([{"frame":2.5,"pointer":[[1,2],[1,2]]}])", "action 1: a \"pointer\" needs a \"frame\""},
        {R"([{"frame":3,"pointer":[[1,2]]}])", "action 1: a \"pointer\" holds the press and the release"},
        {R"([{"frame":3,"pointer":[[1,2],[1]]}])", "action 1: point 2 must be [x, y]"},
        {R"([{"frame":3,"pointer":[[1,2],[1,2]],"button":"pencil"}])",
         "action 1: \"pointer\" goes with neither"},
        {R"([{"frame":3,"pointer":[[1,2],[1,2]],"key":"e"}])",
         "action 1: \"key\" must be one capital letter"},
        {R"([{"frame":3,"pointer":[[1,2],[1,2]],"button":"retry"}])",
         "action 1: \"pointer\" goes with neither"},
        {R"([{"frame":3,"button":"pencil"}])", "action 1: \"frame\" times recorded \"pointer\" actions only"},
        {R"([{"at":0,"frame":3,"pointer":[[1,2],[1,2]]}])", "action 1: has both \"at\" and \"frame\""},
        {R"([{"frame":3,"pointer":[[1,2],[1,2]]},{"at":1,"button":"pencil"}])",
         "action 2: a list is timed by \"at\" or by \"frame\", not both"},
        {R"([{"at":0,"button":"pencil","key":"E"}])", "action 1: \"key\" must be one capital letter"},
        {R"([{"at":0,"drag":[[0,0]],"key":"e"}])", "action 1: \"key\" must be one capital letter"},
        {R"([{"at":0,"drag":[[0,0]],"key":"EE"}])", "action 1: \"key\""},
        // Read nested a hundred thousand deep, the file would overflow the stack.
        {std::string(100000, '[') + std::string(100000, ']'),
         "in.json: not JSON: arrays and objects nested deeper"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, since the nested case is 200000 characters long and would flood
        // the output of a failure.
        SCOPED_TRACE(c.text.substr(0, 80));
        // One action is already in the list, so a parser that cleared it or appended the good
        // actions before the bad one would change the size checked below.
        std::vector<InputScript::Action> actions(1);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "in.json", actions, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Searching backwards from position 0 can match at the very start alone, so this asks for
        // the file name as a prefix and not just somewhere in the message.
        EXPECT_EQ(error.rfind("in.json: ", 0), 0u) << error;
        EXPECT_EQ(actions.size(), 1u);
    }
}

TEST(InputScriptTest, TheSettingsGearSwitchesAndCloseAreButtons) {
    // The gear has the plain name; what its panel holds is written after the colon.
    for (const char* name : {"settings", "settings:sound", "settings:music", "settings:vibration",
                             "settings:symbols", "settings:close"})
        EXPECT_TRUE(InputScript::IsButton(name)) << name;
    // Names are matched whole and by case: an empty part after the colon, a missing prefix, a
    // capital letter and a further colon part are each refused.
    for (const char* name : {"settings:", "sound", "settings:Sound", "settings:sound:on"})
        EXPECT_FALSE(InputScript::IsButton(name)) << name;
}

TEST(InputScriptTest, TheMenusAndTheShopsButtonsAreNamedAndAShopTileByASkinOfTheCatalogue) {
    struct Case {
        const char* name;
        bool button;
    };
    // Both answers are listed, so the test fails when a name is lost as well as when the match
    // becomes too loose, for example by accepting anything that begins with "shop_".
    const std::vector<Case> cases = {
        {"menu_start", true},
        {"menu_shop", true},
        {"menu_glass", true},
        {"shop_close", true},
        {"shop_tile_glass-boy", true},
        {"shop_tile_glass-angel", true},
        {"shop_tile_glass-eskimo", true},
        // A tile names a skin of the catalogue, whole.
        {"shop_tile_", false},
        {"shop_tile_glass-unicorn", false},
        {"shop_tile_glass-angel ", false},
        {"shop_tile_angel", false},
        {"shop_tiles", false},
        {"menu_", false},
        {"shop_", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputScript::IsButton(c.name), c.button) << c.name;
}

TEST(InputScriptTest, ActionsReadInOrder) {
    std::vector<InputScript::Action> actions;
    std::string error;
    // The second action is due at 0 s, before the first at 0.5 s. The checks below find them in
    // the order written, so Parse does not sort by time.
    ASSERT_TRUE(InputScript::Parse(R"([{"at":0.5,"button":"object:Ball"},{"at":0,"drag":[[1,2],[3,4.5]]},
                                       {"at":2,"button":"skip"},{"at":3,"drag":[[0,0]],"key":"E"}])",
                                   "in.json", actions, error))
        << error;
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_TRUE(actions[0].IsClick());
    EXPECT_EQ(actions[0].button, "object:Ball");
    EXPECT_DOUBLE_EQ(actions[0].at, 0.5);
    EXPECT_FALSE(actions[1].IsClick());
    // Compared exactly, which works because 4.5 and the whole numbers have exact float values.
    EXPECT_EQ(actions[1].drag, (std::vector<engine::Vector2>{{1, 2}, {3, 4.5f}}));
    EXPECT_EQ(actions[2].button, "skip");
    // A drag that names no key gets None, which stands for the pointer's own button being held.
    EXPECT_EQ(actions[1].key, engine::KeyCode::None);
    EXPECT_EQ(actions[3].key, engine::KeyCode::E);
    // An empty list is a play with no input.
    EXPECT_TRUE(InputScript::Parse("[]", "in.json", actions, error));
    // The list still held the four actions from above, so a successful Parse replaces what was
    // there instead of adding to it.
    EXPECT_TRUE(actions.empty());
}

TEST(InputScriptTest, FormattedActionsReadBackTheSame) {
    // Floats are written to read back bit for bit, whatever their digits.
    const std::vector<std::string> texts = {
        R"([{"frame":12,"pointer":[[270,70.5],[118.740005,495.6],[0.1,1e-7]]},{"frame":40,"pointer":[[1,2],[3,4]]}])",
        R"([{"at":0.3,"button":"object:Ball"},{"at":1.25,"drag":[[-4.2,2.0000002]]}])",
        // Keys held: along a drag, and recorded beside the pointer.
        R"([{"at":0.5,"drag":[[1,2],[3,4]],"key":"E"}])",
        R"([{"frame":3,"pointer":[[1,2],[3,4]]},{"frame":4,"key":"B","pointer":[[3,4],[5,6]]}])",
        "[]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<InputScript::Action> actions, again;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(text, "in.json", actions, error)) << error;
        // What is compared is the actions and not the text, so Format is free to space and spell
        // the numbers differently from the input. Its output must also pass all of Parse's checks.
        ASSERT_TRUE(InputScript::Parse(InputScript::Format(actions), "again.json", again, error)) << error;
        // The sizes must agree before the loop indexes both lists. For "[]" this is the whole
        // check, as the loop does not run.
        ASSERT_EQ(again.size(), actions.size());
        for (size_t i = 0; i < actions.size(); ++i) {
            // Equality is exact for every field, with no tolerance, since a small drift in a
            // position or a time would make a replay differ from its recording. Fields an action
            // does not use are compared too, so their defaults have to come back as defaults.
            EXPECT_EQ(again[i].frame, actions[i].frame);
            EXPECT_EQ(again[i].pointer, actions[i].pointer);
            EXPECT_EQ(again[i].at, actions[i].at);
            EXPECT_EQ(again[i].button, actions[i].button);
            EXPECT_EQ(again[i].drag, actions[i].drag);
            EXPECT_EQ(again[i].key, actions[i].key);
        }
    }
}

}  // namespace
