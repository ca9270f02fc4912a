#include "tools/level/LevelTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "game/level/LevelWriter.h"
#include "tools/level/InputFile.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelPlay.h"
#include "tools/level/LevelSoak.h"
#include "tools/level/LevelSource.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: brimful-level compile SRC.json -o OUT\n"
    "       brimful-level compile DIR -o OUTDIR\n"
    "       brimful-level dump FILE\n"
    "       brimful-level play FILE [--seconds S] [--seed N] [--strokes FILE | --input FILE | --guide] "
    "[--until-won] [--record FILE] [--screenshot-at SECONDS:PNG]...\n"
    "       brimful-level check FILE|DIR...\n"
    "       brimful-level soak DIR [--frames N] [--report-every N]\n"
    "       brimful-level --help\n";

// Writes beside the target and renames over it, so a failed write leaves no half file and a link at
// the target's name is replaced rather than followed.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = path.string() + ": cannot be written";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = path.string() + ": cannot be written: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The exit code of one source's compile: 0, 2 when it cannot be read, 1 when it is not a level source or
// the output cannot be written.
int CompileOne(const fs::path& src, const fs::path& out, std::string& error) {
    std::string text;
    if (!InputFile::Read(src.string(), text, error)) return 2;
    std::vector<LevelRecord> records;
    if (!level_source::Parse(text, src.string(), records, error)) return 1;
    return WriteFile(out, LevelWriter::Encode(records), error) ? 0 : 1;
}

int Compile(const std::string& src, const std::string& out, std::ostream& err) {
    std::error_code ec;
    std::string error;
    if (!fs::is_directory(src, ec)) {
        int result = CompileOne(src, out, error);
        if (result != 0) err << error << "\n";
        return result;
    }
    if (fs::exists(out, ec) && !fs::is_directory(out, ec)) {
        err << out << ": the output of a folder of sources must be a folder\n";
        return 2;
    }
    std::vector<fs::path> sources;
    for (auto it = fs::directory_iterator(src, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") sources.push_back(it->path());
    if (ec) {
        err << src << ": cannot be read: " << ec.message() << "\n";
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    int result = 0;
    for (const fs::path& s : sources) {
        // The output name comes from the source's own file name: one plain name inside the output folder.
        fs::path target = fs::path(out) / s.filename().replace_extension(".txt");
        // The worst outcome of any source: one that cannot be read outweighs one that is wrong.
        if (int one = CompileOne(s, target, error); one != 0) {
            err << error << "\n";
            result = std::max(result, one);
        }
    }
    return result;
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!InputFile::Read(file, text, error)) {
        err << error << "\n";
        return 2;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<LevelRecord> records;
    std::string source;
    if (!level_source::Decode(bytes, file, records, error) ||
        !level_source::Format(records, file, source, error)) {
        err << error << "\n";
        return 1;
    }
    out << source;
    return 0;
}

int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PlayOptions options;
    std::string error;
    if (!LevelPlay::ParseArgs(args, options, error)) {
        err << error << "\n" << kUsage;
        return 2;
    }
    PlayResult result;
    const int code = LevelPlay::Run(options, result, error);
    // A replay that came out different still reports the play it made, then says where it parted.
    if (code == 3 && result.replayed) {
        out << result.ToJson() << "\n" << result.replayLine << "\n";
        return code;
    }
    if (code != 0) {
        err << error << "\n";
        return code;
    }
    out << result.ToJson() << "\n";
    if (result.replayed) out << result.replayLine << "\n";
    return 0;
}

}  // namespace

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Asked for, the usage is the command's output.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (!args.empty() && args[0] == "play") return Play({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "soak") return LevelSoak::Run({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "check") return LevelCheck::Run({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "compile") {
        std::string src, dst;
        bool ok = true;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o" && i + 1 < args.size() && dst.empty())
                dst = args[++i];
            else if (src.empty() && args[i] != "-o")
                src = args[i];
            else
                ok = false;
        }
        if (ok && !src.empty() && !dst.empty()) return Compile(src, dst, err);
    }
    err << kUsage;
    return 2;
}

}  // namespace brimful
