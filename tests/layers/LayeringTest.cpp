/*
 * Reads the sources as plain text and compares the folder named in each quoted include with its
 * place in the area's layer list. Breaks are gathered as readable lines, the engine's before the
 * game's, so an empty result means the layers hold. One test runs this on the real tree, the other
 * on a small tree written to the temporary folder, where the exact lines are known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The source tree keeps its layers: the engine never includes the game, and each folder of an area
// includes only folders that lie below it in the area's layer list (the list its CMakeLists.txt sets).

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The words of `set(NAME a b c)` in a CMakeLists.txt, or nothing when it has no such line.
std::vector<std::string> LayerList(const fs::path& cmakeLists, const std::string& name) {
    std::smatch m;
    const std::string text = ReadAll(cmakeLists);
    // The group runs to the first closing bracket and may cross line ends, so a list can be spread
    // over several lines. The match points into the text, which is why the text is kept in a
    // variable of its own.
    if (!std::regex_search(text, m, std::regex("set\\(" + name + "([^)]*)\\)"))) return {};
    std::istringstream words(m[1].str());
    std::vector<std::string> list;
    for (std::string w; words >> w;)
        list.push_back(w);
    return list;
}

bool IsSource(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// Every include of "<area>/<folder>/..." in the file, as folder names.
std::vector<std::string> IncludedFolders(const fs::path& file, const std::string& area) {
    // A slash is needed after the folder, so a header lying directly in the area, such as
    // "engine/Some.h", is not matched, nor is an include in angle brackets. The pattern is static
    // so that it is built once, not for each file.
    static const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/([A-Za-z0-9_]+)/)");
    std::vector<std::string> folders;
    std::istringstream lines(ReadAll(file));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, include) && m[1] == area) folders.push_back(m[2]);
    }
    return folders;
}

// What breaks the layers of one area (engine or game) below root, one line each.
std::vector<std::string> AreaViolations(const fs::path& root, const std::string& area,
                                        const std::string& listName) {
    std::vector<std::string> out;
    const fs::path dir = root / area;
    const std::vector<std::string> layers = LayerList(dir / "CMakeLists.txt", listName);
    // Without a list no folder has a rank, so one line says so in place of a complaint about each
    // folder.
    if (layers.empty()) {
        out.push_back(area + "/CMakeLists.txt sets no " + listName);
        return out;
    }
    for (const std::string& layer : layers)
        if (!fs::is_directory(dir / layer))
            out.push_back(area + "/" + layer + " is listed but does not exist");
    // The rank is the place in the list, 0 for the lowest layer, and -1 for a folder that is not
    // listed.
    auto rank = [&](const std::string& folder) {
        auto it = std::find(layers.begin(), layers.end(), folder);
        return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
    };
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_directory()) folders.push_back(entry.path());
    // A directory is walked in no set order; sorting keeps the report the same on each run.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        const int own = rank(name);
        if (own < 0) {
            out.push_back(area + "/" + name + " is not in " + listName);
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string where = fs::relative(file, root).generic_string();
            if (area == "engine" && !IncludedFolders(file, "game").empty())
                out.push_back(where + " includes the game");
            // With the list util level ghost app, level has rank 1 and app 3, so an include of app
            // from level is reported. A folder may include itself, as the ranks are equal; an
            // unlisted folder is reported as well.
            for (const std::string& used : IncludedFolders(file, area))
                if (rank(used) > own || rank(used) < 0)
                    out.push_back(where + " includes " + area + "/" + used + ", which does not lie below " +
                                  area + "/" + name);
        }
    }
    return out;
}

std::vector<std::string> Violations(const fs::path& root) {
    std::vector<std::string> out = AreaViolations(root, "engine", "BRIMFUL_ENGINE_LAYERS");
    std::vector<std::string> game = AreaViolations(root, "game", "BRIMFUL_GAME_LAYERS");
    out.insert(out.end(), game.begin(), game.end());
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(LayeringTest, TheSourceTreeKeepsItsLayers) {
    const std::vector<std::string> found = Violations(BRIMFUL_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Lines(found);
}

// A small tree with one fault of each kind shows that the check sees them.
TEST(LayeringTest, EachKindOfBreakIsReported) {
    const fs::path root = fs::temp_directory_path() / "brimful_layering_test";
    // The folder's name is fixed, so files left by a run that was cut short would otherwise be
    // checked too.
    fs::remove_all(root);
    Write(root / "engine/CMakeLists.txt", "set(BRIMFUL_ENGINE_LAYERS math core)\n");
    Write(root / "engine/math/Vector.h", "#include <cmath>\n");
    Write(root / "engine/core/Object.h",
          "#include \"engine/math/Vector.h\"\n#include \"game/util/Event.h\"\n");
    Write(root / "game/CMakeLists.txt", "set(BRIMFUL_GAME_LAYERS util level ghost app)\n");
    Write(root / "game/util/Event.h", "#include \"engine/core/Object.h\"\n");
    // The indented include shows that leading spaces are accepted. It points down to util and is
    // allowed; the one of app points up and is the break.
    Write(root / "game/level/Stage.cpp", "  #include \"game/util/Event.h\"\n#include \"game/app/App.h\"\n");
    Write(root / "game/app/App.h", "#include \"game/level/Stage.h\"\n");
    Write(root / "game/extra/Thing.h", "\n");

    const std::vector<std::string> found = Violations(root);
    // The order counts here: ghost comes before extra because the list is checked before the
    // folders are walked, and extra before level because the folders are sorted by name.
    const std::vector<std::string> expected = {
        "engine/core/Object.h includes the game",
        "game/ghost is listed but does not exist",
        "game/extra is not in BRIMFUL_GAME_LAYERS",
        "game/level/Stage.cpp includes game/app, which does not lie below game/level",
    };
    EXPECT_EQ(found, expected) << Lines(found);
    fs::remove_all(root);
}
