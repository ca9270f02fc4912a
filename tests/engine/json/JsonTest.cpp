/*
 * Checks how structs become JSON text and come back, using Everything as a sample that nests Inner
 * and holds many kinds of field. The field macros connect these structs to ToText, ToJson and
 * FromText, and the equality operators let a test compare whole objects after a round trip.
 * Reading works on an object that already has values, so the tests set up fields beforehand and
 * check which of them survive. The last tests cover parsing without exceptions, a process-wide
 * locale with a decimal comma, and the library's own conversions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

using namespace engine;

namespace jsontest {

// Stored as its number, not its name: the default text below has "type":1 for Button. The values
// are therefore part of the format, and the gap before 3 shows that they need not be consecutive.
enum class Kind { None = 0, Button = 1, Line = 3 };

// The defaults of position and rotation are not zero, so a test can tell a field that kept its
// value from one that was reset.
struct Inner {
    Vector2 position{1, 2};
    float rotation = 45.0f;
    std::vector<Vector2> points;
};
// The order of this list is the order of the fields in the text. A field that is not listed here
// is neither written nor read.
BRIMFUL_JSON_FIELDS(Inner, position, rotation, points)

// One field of every kind the game stores, declared out of alphabetical order.
struct Everything {
    bool lockRotation = true;
    int colorDataIndex = -1;
    std::string colorDataName = "Blue";
    int64_t level = 0;
    float ink = 0.1f;
    double exact = 0.25;
    Kind type = Kind::Button;
    Vector2 pivot{0.5f, -0.5f};
    Vector3 worldPivot{1, 2, 3};
    Quaternion rotation{0, 0, 0.70710677f, 0.70710677f};
    Color tint{1, 0.5f, 0, 1};
    std::vector<std::string> objectNames{"Box", "Ball"};
    std::vector<Vector3> path;
    // Not empty by default, so reading an empty array has to clear it; the round-trip test relies
    // on this.
    std::vector<float> heights{0.3f};
    Inner hint;
    std::vector<Inner> guides;
};
// A new field has to be added here and in operator== as well. If it is missing from the
// comparison, the round-trip test passes even when the field is lost.
BRIMFUL_JSON_FIELDS(Everything, lockRotation, colorDataIndex, colorDataName, level, ink, exact, type, pivot,
                    worldPivot, rotation, tint, objectNames, path, heights, hint, guides)

bool operator==(const Inner& a, const Inner& b) {
    return a.position == b.position && a.rotation == b.rotation && a.points == b.points;
}

// Plain numbers are compared exactly, without a tolerance, because the text is expected to carry
// enough digits to restore the same value.
bool operator==(const Everything& a, const Everything& b) {
    return a.lockRotation == b.lockRotation && a.colorDataIndex == b.colorDataIndex &&
           a.colorDataName == b.colorDataName && a.level == b.level && a.ink == b.ink && a.exact == b.exact &&
           a.type == b.type && a.pivot == b.pivot && a.worldPivot == b.worldPivot &&
           a.rotation == b.rotation && a.tint == b.tint && a.objectNames == b.objectNames &&
           a.path == b.path && a.heights == b.heights && a.hint == b.hint && a.guides == b.guides;
}

// The exact text of a default Everything, without spaces. Whole floats keep a ".0", as in 45.0,
// while integers such as level have none, and empty arrays are written as [] instead of being left
// out.
const char* const kDefaultText =
    R"({"lockRotation":true,"colorDataIndex":-1,"colorDataName":"Blue","level":0,"ink":0.1,"exact":0.25,)"
    R"("type":1,"pivot":{"x":0.5,"y":-0.5},"worldPivot":{"x":1.0,"y":2.0,"z":3.0},)"
    R"("rotation":{"x":0.0,"y":0.0,"z":0.70710677,"w":0.70710677},"tint":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},)"
    R"("objectNames":["Box","Ball"],"path":[],"heights":[0.3],)"
    R"("hint":{"position":{"x":1.0,"y":2.0},"rotation":45.0,"points":[]},"guides":[]})";

TEST(JsonTest, WritesFieldsInDeclarationOrderWithShortestFloats) {
    EXPECT_EQ(Json::ToText(Everything{}), kDefaultText);
    // Shortest means the fewest digits that read back as the same float. Widened to double, 0.1f
    // would print as 0.10000000149011612.
    EXPECT_EQ(Json::ToText(0.1f), "0.1");
    EXPECT_EQ(Json::ToText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Json::ToText(std::numeric_limits<float>::max()), "3.4028235e+38");
    // JSON has no notation for NaN, so null stands in its place. Reading null into a float is
    // refused, as a case further down shows, so such a value does not survive a round trip.
    EXPECT_EQ(Json::ToText(std::numeric_limits<float>::quiet_NaN()), "null");
}

TEST(JsonTest, RoundTripsEveryFieldKind) {
    Everything e;
    e.lockRotation = false;
    e.colorDataIndex = 7;
    e.colorDataName = "Grün \"hell\"";
    // This is 2^53 + 1. A detour through double would round it to 9007199254740992 and the
    // comparison would fail.
    e.level = 9007199254740993;  // beyond double precision: must stay an integer
    e.ink = 12.7f;
    e.exact = 1.0 / 3.0;
    e.type = Kind::Line;
    e.pivot = {-0.05f, 3.3f};
    e.path = {{0.1f, 0.2f, 0.3f}, {-1e-7f, 1e7f, 0}};
    e.heights = {};
    e.hint.points = {{0.1f, 0.1f}};
    e.guides = {Inner{{3, 4}, -90.0f, {{1, 1}, {2, 2}}}, Inner{}};
    Log::Capture log;
    const std::string text = Json::ToText(e);
    Everything back;
    // A fresh Everything already holds "Box" and "Ball", the same names as e. Clearing them makes
    // the test fail unless they are really read from the text.
    back.objectNames.clear();
    ASSERT_TRUE(Json::FromText(text, back, "Everything"));
    EXPECT_TRUE(back == e) << text;
    EXPECT_EQ(Json::ToText(back), text);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);

    const std::string pretty = Json::DumpPretty(Json::ToJson(e));
    // The line breaks on both sides of the pattern prove that the field has a line of its own,
    // indented by four spaces.
    EXPECT_NE(pretty.find("\n    \"colorDataIndex\": 7,\n"), std::string::npos) << pretty;
    Everything fromPretty;
    ASSERT_TRUE(Json::FromText(pretty, fromPretty, "Everything"));
    EXPECT_TRUE(fromPretty == e);
}

TEST(JsonTest, MissingFieldsKeepTheirValues) {
    Log::Capture log;
    Everything e;
    e.colorDataName = "Red";
    // The nested object is merged in the same way: hint gets its rotation from the text and keeps
    // its position. An integer is accepted for a float field, and the unknown key is passed over
    // without an error line.
    ASSERT_TRUE(
        Json::FromText(R"({"colorDataIndex":3,"hint":{"rotation":10},"unknown":[1,2]})", e, "Everything"));
    EXPECT_EQ(e.colorDataIndex, 3);
    EXPECT_EQ(e.colorDataName, "Red");
    EXPECT_EQ(e.hint.rotation, 10.0f);
    EXPECT_EQ(e.hint.position, Vector2(1, 2));
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
}

TEST(JsonTest, WrongShapesKeepTheirValuesWithAnErrorLine) {
    // Each case writes exactly one error line, which starts with the text given.
    struct Case {
        const char* json;
        const char* error;
    };
    // Range is checked against the type of the field: 3000000000 exceeds the int limit of
    // 2147483647, and 1e300 exceeds the float limit of about 3.4e38. Parse errors give the column
    // where reading stopped, counted from 1, so the seven characters of {"ink": lead to column 8,
    // just past the end.
    const std::vector<Case> cases = {
        {R"({"colorDataIndex":"3"})",
         "JSON: field \"colorDataIndex\" of Everything: expected an integer, got string"},
        {R"({"colorDataIndex":2.5})",
         "JSON: field \"colorDataIndex\" of Everything: expected an integer, got 2.5"},
        {R"({"colorDataIndex":3000000000})",
         "JSON: field \"colorDataIndex\" of Everything: the integer 3000000000 is out of range"},
        {R"({"lockRotation":1})",
         "JSON: field \"lockRotation\" of Everything: expected a boolean, got number"},
        {R"({"ink":null})", "JSON: field \"ink\" of Everything: expected a number, got null"},
        {R"({"ink":1e300})", "JSON: field \"ink\" of Everything: the number 1e+300 is out of range"},
        {R"({"colorDataName":5})",
         "JSON: field \"colorDataName\" of Everything: expected a string, got number"},
        {R"({"pivot":[1,2]})", "JSON: field \"pivot\" of Everything: expected an object, got array"},
        {R"({"pivot":{"x":"a"}})", "JSON: field \"x\" of Vector2: expected a number, got string"},
        {R"({"objectNames":["Box",3]})",
         "JSON: field \"objectNames\" of Everything: element 1: expected a string, got number"},
        {R"({"guides":{}})", "JSON: field \"guides\" of Everything: expected an array, got object"},
        {R"([1,2])", "JSON: cannot read Everything: expected an object, got array"},
        // Bad JSON: the parser's reason follows, starting with where it stopped.
        {R"({"ink":)", "JSON: cannot read Everything: parse error at line 1, column 8: syntax error"},
        {"", "JSON: cannot read Everything: parse error at line 1, column 1: syntax error"},
        {R"({"a":1} x)", "JSON: cannot read Everything: parse error at line 1, column 9: syntax error"},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        Everything e;
        // The array case has a good element before the bad one. Finding "Kept" afterwards shows
        // that an array is taken over whole or not at all, so "Box" must not slip in.
        e.objectNames = {"Kept"};
        Json::FromText(c.json, e, "Everything");
        Everything expected;
        expected.objectNames = {"Kept"};
        EXPECT_TRUE(e == expected) << c.json;
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            if (line.level == Log::Level::Error) errors.push_back(line.text);
        }
        // Stops the test on a mismatch, because errors[0] below would not exist if nothing had
        // been logged.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
    }

    // Only the bad field is refused; the others are read.
    Log::Capture log;
    Everything e;
    Json::FromText(R"({"colorDataIndex":"x","colorDataName":"Pink","level":-5})", e, "Everything");
    EXPECT_EQ(e.colorDataIndex, -1);
    EXPECT_EQ(e.colorDataName, "Pink");
    EXPECT_EQ(e.level, -5);
}

TEST(JsonTest, TryParseReportsInsteadOfThrowing) {
    JsonValue j = 5;
    std::string error;
    EXPECT_FALSE(Json::TryParse("{\"a\":", j, &error));
    // A failed parse leaves the target as it was. The error argument is optional, as the next call
    // shows.
    EXPECT_EQ(j, 5);
    EXPECT_NE(error.find("parse error at line 1, column 6"), std::string::npos) << error;
    EXPECT_FALSE(Json::TryParse("nope", j));
    ASSERT_TRUE(Json::TryParse(R"({"z":1,"a":[true,null,"s"]})", j));
    // Keys keep the order in which they were read, z before a; sorted keys would break the
    // declaration order that ToText promises.
    EXPECT_EQ(Json::Dump(j), R"({"z":1,"a":[true,null,"s"]})");
    // Invalid UTF-8 in a string is replaced, not thrown on.
    EXPECT_EQ(Json::Dump(JsonValue("a\xff")), "\"a\xef\xbf\xbd\"");
}

// A decimal comma for numbers, as some system locales have.
struct CommaPunct : std::numpunct<char> {
    // Replaces the decimal point and nothing else. The base class groups no digits, so whole
    // numbers look as usual.
    char do_decimal_point() const override { return ','; }
};

// Switches both the C and the C++ locale for the lifetime of the object and puts them back in the
// destructor. The locale belongs to the whole process, so without the restore later tests would
// run with a decimal comma too.
class CommaLocale {
public:
    CommaLocale() {
        // With a null name setlocale only reports the current locale. The name is copied into a
        // string because later setlocale calls may overwrite the returned buffer.
        previousC_ = std::setlocale(LC_ALL, nullptr);
#ifdef BRIMFUL_TEST_LOCALES
        // The build compiles a German locale next to the test, so the C library's own number
        // functions (strtod, printf) use a comma too even where no such locale is installed.
        setenv("LOCPATH", BRIMFUL_TEST_LOCALES, 1);
#endif
        // A name that is not installed yields null and changes nothing, so the loop moves on and
        // stops at the first that works.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                systemLocale_ = true;
                break;
            }
        }
        // The new locale object takes ownership of the facet and deletes it, so there is no
        // matching delete here. The call returns the former global locale, which the destructor
        // needs.
        previous_ = std::locale::global(std::locale(std::locale(), new CommaPunct));
    }
    // Whether the C library's locale has the comma as well (not only the C++ streams).
    bool SystemLocale() const {
        return systemLocale_;
    }
    ~CommaLocale() {
        // Setting a named C++ locale also sets the C locale. The saved C name is therefore
        // restored last, so that it has the final word.
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }

private:
    std::string previousC_;
    std::locale previous_;
    bool systemLocale_ = false;
};

TEST(JsonTest, DecimalPointWhateverTheLocale) {
    CommaLocale comma;
    // A stream takes the global locale at construction, so it has to be created after the switch.
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5");  // the locale is really in force
    if (comma.SystemLocale()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        EXPECT_STREQ(buffer, "0,5");
        EXPECT_EQ(std::strtod("0,5", nullptr), 0.5);
    } else {
        GTEST_LOG_(INFO) << "no system locale with a decimal comma; only the C++ streams use one";
    }

    Everything e;
    e.ink = 2.5f;
    e.pivot = {0.1f, -3.75f};
    const std::string text = Json::ToText(e);
    // The comma at the end of the pattern separates the fields. A locale leaking into the writer
    // would give 2,5 and the pattern would not be found.
    EXPECT_NE(text.find(R"("ink":2.5,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("pivot":{"x":0.1,"y":-3.75})"), std::string::npos) << text;
    Everything back;
    ASSERT_TRUE(
        Json::FromText(R"({"ink":7.25,"exact":0.125,"pivot":{"x":1.5,"y":-0.5}})", back, "Everything"));
    // A reader that followed the locale would stop at the point and return 7.
    EXPECT_EQ(back.ink, 7.25f);
    EXPECT_EQ(back.exact, 0.125);
    EXPECT_EQ(back.pivot, Vector2(1.5f, -0.5f));
}

TEST(JsonTest, LibraryConversionsUseTheListedFields) {
    // The generated to_json/from_json also serve the library's own conversions.
    JsonValue j = Inner{{5, 6}, 0.1f, {}};
    EXPECT_EQ(j.dump(), R"({"position":{"x":5.0,"y":6.0},"rotation":0.1,"points":[]})");
    Inner back = j.get<Inner>();
    EXPECT_TRUE(back == (Inner{{5, 6}, 0.1f, {}}));
}

}  // namespace jsontest
