/*
 * Checks that the level tool turns JSON sources into binary levels and back without losing a bit,
 * and that bad input gives an exact message and return code. Most tests write files to a scratch
 * folder, call the tool in process and compare what it wrote with records encoded directly by
 * LevelWriter or read back by LevelReader. The last two start the built executable instead, to
 * check exit statuses, redirected streams and signals. Return code 1 stands for bad content and 2
 * for bad arguments, including an input path that is missing or a folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelWriter.h"
#include "tools/level/LevelSource.h"
#include "tools/level/LevelTool.h"
#include "tools/level/LevelToolRun.h"

using namespace brimful;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The tool run in process on a scratch folder, with helpers to write and read files there.
class LevelToolTest : public brimful::testing::LevelToolRun {
protected:
    LevelToolTest() : LevelToolRun("brimful_level_tool_") {}

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Creates the parent folders, so names such as "src/level_1.json" work at once. Binary mode
    // keeps the bytes as given on every platform.
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    void Write(const std::string& name, const Bytes& bytes) const {
        // Goes through a string built from the range, so zero bytes in the data are kept.
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // A missing file reads as no bytes, just like an empty one. A test that expects an empty level
    // must therefore check that the file exists as well.
    Bytes Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// The record of a source item written the long way, to compare with what the compiler gives.
LevelRecord GlassAt(float x, float y) {
    // Fields not set here keep LevelRecord's defaults. Comparing with a compiled source thus also
    // checks that keys left out of the source get those same defaults.
    LevelRecord r;
    r.templateName = "Glass";
    r.position = {x, y, 0.0f};
    return r;
}

}  // namespace

TEST_F(LevelToolTest, CompilesASmallSourceIntoTheLevelFormat) {
    Write("small.json", R"({"items": [
        {"template": "Glass", "position": {"x": 1, "y": -2}},
        {"template": "PipeMix", "id": "pipe", "position": {"x": 0.5, "y": 3, "z": -1}, "rotation": 90,
         "scale": {"x": 2, "y": 2},
         "components": {"Brimful.PipeMix": {"velocity": 2.5, "points": [{"x": 0, "y": 1}]},
                        "Brimful.Metadata": "raw text"}}
    ]})");
    // The folder "out" doesn't exist yet, so the compiler has to create it.
    ASSERT_EQ(Run({"compile", Path("small.json"), "-o", Path("out/level_7.txt")}), 0) << err;
    EXPECT_EQ(err, "");
    Bytes bytes = Read("out/level_7.txt");
    // The first record is the worked example of the format: exactly its 51 bytes.
    ASSERT_GE(bytes.size(), 51u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 51), LevelWriter::Encode({GlassAt(1, -2)}));

    LevelReader reader(bytes);
    LevelRecord first, second, none;
    ASSERT_TRUE(reader.Next(first));
    ASSERT_TRUE(reader.Next(second));
    // Next returns false both at the end of the data and on an error; Failed tells the two apart.
    EXPECT_FALSE(reader.Next(none));
    EXPECT_FALSE(reader.Failed()) << reader.Error();
    EXPECT_EQ(second.templateName, "PipeMix");
    EXPECT_EQ(second.id, "pipe");
    EXPECT_EQ(second.position, (engine::Vector3{0.5f, 3.0f, -1.0f}));
    // The source gives only x and y, so z must come out as 1 for a scale, where a position's
    // missing z is 0.
    EXPECT_EQ(second.scale, (engine::Vector3{2.0f, 2.0f, 1.0f}));
    // A turn of 90 degrees about z is a quaternion with half the angle: z = sin 45 and w = cos 45,
    // both about 0.7071.
    EXPECT_NEAR(second.rotation.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(second.rotation.w, std::sqrt(0.5f), 1e-6f);
    // Objects become their compact JSON text, strings are kept as they are, both in source order.
    EXPECT_EQ(second.components, (std::vector<std::pair<std::string, std::string>>{
                                     {"Brimful.PipeMix", R"({"velocity":2.5,"points":[{"x":0,"y":1}]})"},
                                     {"Brimful.Metadata", "raw text"}}));
}

TEST_F(LevelToolTest, DumpThenCompileGivesBackTheSameBytes) {
    // Values a hand-written source would rarely hold: every one must survive the text form unchanged.
    LevelRecord odd;
    odd.templateName = "Ödd name";
    // Longer than 127, the most that one length byte with a continuation bit can hold, so the
    // prefix takes two bytes.
    odd.id = std::string(200, 'i');
    // Negative zero, the smallest positive float and the largest finite one: each is lost if the
    // text form drops the sign or rounds.
    odd.position = {-0.0f, 1e-45f, 3.4028235e38f};
    // With x and y not zero, this turn isn't about z alone and can't be written as a single angle.
    odd.rotation = {0.1f, 0.2f, 0.3f, 0.9273618f};
    // JSON has no number for NaN or infinity, and the two NaNs differ only in their payload bits.
    // NaN is unequal to itself, so the test compares encoded bytes instead of records.
    odd.scale = {std::bit_cast<float>(0x7fc00000u), INFINITY, std::bit_cast<float>(0x7fc00123u)};
    odd.components = {{"Brimful.Glass", R"({"a": 1})"},  // JSON, but not compact: kept as a string
                      {"Brimful.Extra", R"({"b":[1,2.5,"x"]})"},
                      {"Brimful.Empty", ""},
                      {"Brimful.Text", "line\nbreak \"quoted\""}};
    LevelRecord turned = GlassAt(0.1f, -0.3f);
    turned.rotation = engine::Quaternion::FromZ(-37.5f);
    LevelRecord slightlyOff = GlassAt(2, 2);
    slightlyOff.rotation = {0.0f, 0.0f, 0.38268343f, 0.9238796f};
    // The values above are a turn of 45 degrees; this moves w to the next float up. A dump that
    // shortened it to the angle 45 would compile back to a different last bit.
    slightlyOff.rotation.w = std::nextafter(slightlyOff.rotation.w, 2.0f);
    const Bytes level = LevelWriter::Encode({odd, turned, slightlyOff, GlassAt(1, -2)});
    Write("level.txt", level);

    ASSERT_EQ(Run({"dump", Path("level.txt")}), 0) << err;
    // Copied because the next Run overwrites out, and the text is needed again for the stability
    // check.
    const std::string source = out;
    Write("level.json", source);
    ASSERT_EQ(Run({"compile", Path("level.json"), "-o", Path("again.txt")}), 0) << err;
    EXPECT_EQ(Read("again.txt"), level);
    // And the source form is stable: dumping the recompiled file prints the same text.
    ASSERT_EQ(Run({"dump", Path("again.txt")}), 0);
    EXPECT_EQ(out, source);

    // Empty data is a level without items, and round-trips too.
    Write("empty.txt", Bytes{});
    ASSERT_EQ(Run({"dump", Path("empty.txt")}), 0);
    Write("empty.json", out);
    ASSERT_EQ(Run({"compile", Path("empty.json"), "-o", Path("empty2.txt")}), 0) << err;
    // Checked before the contents, since Read gives no bytes for a missing file too.
    EXPECT_TRUE(fs::exists(dir / "empty2.txt"));
    EXPECT_TRUE(Read("empty2.txt").empty());
}

TEST_F(LevelToolTest, ATruncatedOrDamagedBinaryNamesTheFileAndTheRecord) {
    // Each of these records takes 51 bytes, so the second starts at byte 51, the offset the
    // messages below quote.
    const Bytes two = LevelWriter::Encode({GlassAt(1, -2), GlassAt(3, 4)});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    // Three bytes short, so the first record is whole and the second breaks off inside.
    Bytes cut(two.begin(), two.end() - 3);
    Bytes longName = LevelWriter::Encode({GlassAt(1, -2)});
    // 0x30 announces a name of 48 bytes, but only the one byte 'G' follows, hence "1 bytes left".
    longName.insert(longName.end(), {0x30, 'G'});
    Bytes sixBytes = LevelWriter::Encode({GlassAt(1, -2)});
    // Five bytes with the high bit set each ask for another, so the prefix runs on into a sixth.
    sixBytes.insert(sixBytes.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    LevelRecord twice = GlassAt(0, 0);
    twice.components = {{"Brimful.Glass", "{}"}, {"Brimful.Glass", "{}"}};
    for (const Case& c : std::vector<Case>{
             {"cut.txt", cut, "record 2 (from byte 51): the data ends inside the record"},
             {"long.txt", longName,
              "record 2 (from byte 51): a string length of 48 bytes at byte 51 runs past the end (1 bytes "
              "left)"},
             {"six.txt", sixBytes, "record 2 (from byte 51): a string length prefix is longer than 5 bytes"},
             {"twice.txt", LevelWriter::Encode({twice}),
              "record 1 (from byte 0): the component key Brimful.Glass is repeated"},
         }) {
        Write(c.name, c.bytes);
        EXPECT_EQ(Run({"dump", Path(c.name)}), 1) << c.name;
        // Nothing may be printed even when the first record was good, so a failed dump can't be
        // taken for a shorter level.
        EXPECT_EQ(out, "") << c.name;
        EXPECT_EQ(err, Path(c.name) + ": " + c.error + "\n") << c.name;
    }
}

TEST_F(LevelToolTest, SourceErrorsNameTheFileAndTheRecordAndWriteNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // after "<file>: "
    };
    for (const Case& c : std::vector<Case>{
             {"unknown_item_key", R"({"items": [{"template": "Glass"}, {"template": "Pipe", "colour": 1}]})",
              "record 2 (Pipe): unknown key \"colour\""},
             {"unknown_position_key",
              R"({"items": [{"template": "Glass", "position": {"x": 0, "y": 0, "w": 1}}]})",
              "record 1 (Glass): unknown key \"w\" in position"},
             {"unknown_top_key", R"({"items": [], "levels": []})", "unknown key \"levels\""},
             {"no_template", R"({"items": [{"id": "a"}]})", "record 1: template must be a text"},
             {"bad_rotation", R"({"items": [{"template": "G", "rotation": "left"}]})",
              "record 1 (G): rotation must be an angle in degrees or an object with x, y, z and w"},
             {"bad_data", R"({"items": [{"template": "G", "components": {"Brimful.G": 3}}]})",
              "record 1 (G): the data of Brimful.G must be a JSON object or a string"},
             {"too_big", R"({"items": [{"template": "G", "position": {"x": 1e39, "y": 0}}]})",
              "record 1 (G): position.x is out of the float range"},
             {"repeated_key", R"({"items": [{"template": "G", "id": "a", "id": "b"}]})",
              "record 1 (G): the key \"id\" is repeated in one object"},
             {"repeated_data_key",
              R"({"items": [{"template": "A"}, {"template": "B", "components": {"X": {"a": 1, "a": 2}}}]})",
              "record 2 (B): the key \"a\" is repeated in one object"},
             {"no_items", R"({"item": []})", "a level source is an object with an array \"items\""},
             {"bad_json", "{\"items\": [\n  {\"template\": \"G\"},\n  {\"template\": \"H\",}\n]}",
              "record 2 (H): parse error at line 3, column 20: syntax error while parsing object key - "
              "unexpected "
              "'}'; expected string literal"},
             {"bad_json_outside_records", R"({"items": [{"template": "G"})",
              "parse error at line 1, column 29: syntax error while parsing array - unexpected end of input; "
              "expected ']'"},
         }) {
        const std::string src = std::string(c.name) + ".json";
        Write(src, c.text);
        // All cases share one output path. It must stay absent throughout, so the first case that
        // leaves a file there fails the check below.
        EXPECT_EQ(Run({"compile", Path(src), "-o", Path("out.txt")}), 1) << c.name;
        EXPECT_EQ(err, Path(src) + ": " + c.error + "\n") << c.name;
        EXPECT_FALSE(fs::exists(dir / "out.txt")) << c.name;
    }
}

TEST_F(LevelToolTest, AFolderCompilesEverySourceAndReportsEachBadOne) {
    Write("src/level_1.json", R"({"items": [{"template": "Glass", "position": {"x": 1, "y": -2}}]})");
    Write("src/level_2.json", R"({"items": []})");
    // The bad source sits beside good ones: it makes the whole run return 1, yet the others must
    // still be written.
    Write("src/level_3.json", R"({"items": [{"template": 3}]})");
    // Not a .json file, so it is skipped without an error.
    Write("src/notes.txt", "not a level");
    EXPECT_EQ(Run({"compile", Path("src"), "-o", Path("Levels/main")}), 1);
    EXPECT_EQ(err, Path("src/level_3.json") + ": record 1: template must be a text\n");
    EXPECT_EQ(Read("Levels/main/level_1.txt"), LevelWriter::Encode({GlassAt(1, -2)}));
    // Only existence is checked, because a level without items compiles to an empty file.
    EXPECT_TRUE(fs::exists(dir / "Levels/main/level_2.txt"));
    EXPECT_FALSE(fs::exists(dir / "Levels/main/level_3.txt"));
    EXPECT_FALSE(fs::exists(dir / "Levels/main/notes.txt"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Levels/main"), fs::directory_iterator()), 2);
}

TEST_F(LevelToolTest, BadUsageAndMissingFilesAreRefused) {
    // The paths named here don't exist. The usage text is expected all the same, so the arguments
    // have to be checked before a file is opened.
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"compile"},
                                                                  {"compile", "a.json"},
                                                                  {"compile", "-o", "x"},
                                                                  {"dump"},
                                                                  {"dump", "a", "b"},
                                                                  {"run"}}) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.find("usage: brimful-level"), std::string::npos);
    }
    // Asked for, the usage is the output and no failure.
    EXPECT_EQ(Run({"--help"}), 0);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with the usage line.
    EXPECT_EQ(out.rfind("usage: brimful-level", 0), 0u);
    EXPECT_EQ(err, "");
}

TEST_F(LevelToolTest, AFolderOrAMissingFileInPlaceOfAnInputIsABadArgument) {
    Write("src/good.json", R"({"items": [{"template": "Glass"}]})");
    // A folder whose name ends in .json, so it passes as a source by its extension and has to be
    // told apart by its type.
    fs::create_directories(dir / "src" / "folder.json");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"dump", Path("missing.txt")}, Path("missing.txt") + ": no such file\n"},
             {{"dump", Path("src")}, Path("src") + ": is a folder, not a file\n"},
             {{"compile", Path("missing.json"), "-o", Path("out.txt")},
              Path("missing.json") + ": no such file\n"},
             // In a folder of sources the others are still compiled.
             {{"compile", Path("src"), "-o", Path("out")},
              Path("src/folder.json") + ": is a folder, not a file\n"},
         }) {
        // The input path is the second argument in every case, so it identifies the failing one.
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(out, "");
    }
    // Left by the last case, which returned 2 for folder.json but still had to compile good.json.
    EXPECT_TRUE(fs::exists(dir / "out" / "good.txt"));
}

TEST_F(LevelToolTest, ShippedLevelSourcesCompileAndComeBackFromADump) {
    const fs::path levels = fs::path(BRIMFUL_SOURCE_DIR) / "content" / "levels";
    // Compiles the whole folder in one run, so one bad shipped source stops the test here with its
    // message.
    ASSERT_EQ(Run({"compile", levels.string(), "-o", Path("Levels/main")}), 0) << err;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        const std::string name = entry.path().stem().string();
        const std::string compiled = "Levels/main/" + name + ".txt";
        ASSERT_EQ(Run({"dump", Path(compiled)}), 0) << name << ": " << err;
        Write(name + ".json", out);
        ASSERT_EQ(Run({"compile", Path(name + ".json"), "-o", Path(name + ".again")}), 0) << err;
        // Compares two compiled files, one from the shipped source and one from its dump. The
        // source texts themselves may differ, for instance in spacing.
        EXPECT_EQ(Read(name + ".again"), Read(compiled)) << name;
    }
    // Without this, a folder with no sources would pass without checking anything.
    EXPECT_GT(count, 0);
}

// The built executable, as the build runs it: exit codes and messages reach the shell.
TEST_F(LevelToolTest, TheExecutableCompilesAndDumps) {
    Write("one.json", R"({"items": [{"template": "Glass", "position": {"x": 1, "y": -2}}]})");
    const std::string tool = BRIMFUL_LEVEL_TOOL;
    // std::system returns a wait status, not the exit code. A program ended by a signal gives -1,
    // which equals none of the codes expected here.
    auto sh = [](const std::string& cmd) {
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The paths are in single quotes so that the shell takes spaces in them literally.
    ASSERT_EQ(sh("'" + tool + "' compile '" + Path("one.json") + "' -o '" + Path("one.txt") + "'"), 0);
    EXPECT_EQ(Read("one.txt").size(), 51u);
    Bytes cut = Read("one.txt");
    // 30 of the record's 51 bytes, so the cut falls inside record 1, which starts at byte 0.
    cut.resize(30);
    Write("cut.txt", cut);
    EXPECT_EQ(sh("'" + tool + "' dump '" + Path("cut.txt") + "' >'" + Path("dump.out") + "' 2>'" +
                 Path("dump.err") + "'"),
              1);
    Bytes msg = Read("dump.err");
    EXPECT_EQ(std::string(msg.begin(), msg.end()),
              Path("cut.txt") + ": record 1 (from byte 0): the data ends inside the record\n");
    EXPECT_TRUE(Read("dump.out").empty());
}

// A play of a day of game time, stopped the way a user stops a program: it ends between frames with a
// line on stderr, no outcome, and the status of a program stopped by that signal.
TEST_F(LevelToolTest, TheExecutableEndsAPlayOnCtrlCOrSigterm) {
    const std::string level = std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/level_2.json";
    for (int signal : {SIGINT, SIGTERM}) {
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        SCOPED_TRACE(name);
        // 86400 seconds is a day of game time, long enough that the play should still be running
        // when the signal arrives.
        testsupport::ChildProgram play({BRIMFUL_LEVEL_TOOL, "play", level, "--seconds", "86400"},
                                       Path("play.out"), Path("play.err"));
        ASSERT_TRUE(play.Started());
        // The signal may be sent only once the program catches it. Earlier, the default action
        // would end the process at once and the line on stderr would be missing.
        ASSERT_TRUE(play.WaitUntilCatching(signal));
        play.Signal(signal);
        // 128 plus the signal number is the shell's convention: 130 for SIGINT and 143 for
        // SIGTERM.
        EXPECT_EQ(play.Wait(), 128 + signal);
        const std::string log = testsupport::ChildProgram::Text(Path("play.err"));
        EXPECT_NE(log.find("the play was stopped by " + name + " after "), std::string::npos) << log;
        // A stopped play has no result, so stdout must stay empty for whoever reads the outcome
        // from there.
        EXPECT_EQ(testsupport::ChildProgram::Text(Path("play.out")), "");
    }
}
