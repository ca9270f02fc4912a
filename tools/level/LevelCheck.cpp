/*
 * Checks that levels can be won by their own guides: gathers the named files and folders, reads
 * every file, then turns each level's metadata into input actions and plays them through the
 * function the caller passes in. Each level gives one JSON line, and a count of passes and
 * failures ends the output. Within a level, the reason string carries the state: while it is empty
 * the level is still good, and the first step to fill it decides the error. Bad arguments give
 * status 2 before anything is played.
 */
#include "tools/level/LevelCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "game/app/GuideInput.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelRecord.h"
#include "tools/level/InputFile.h"
#include "tools/level/LevelPlay.h"
#include "tools/level/LevelSource.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: brimful-level check FILE|DIR...\n";

// The level files of a folder: every level_*.txt, numbered ones by number, then the others by name.
bool FolderLevels(const fs::path& dir, std::vector<std::string>& out, std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error-code forms do not throw; a failed step ends the loop and leaves ec set for the
    // test below.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("level_") && name.ends_with(".txt")) files.push_back(it->path());
    }
    if (ec) {
        error = dir.string() + ": cannot be read: " + ec.message();
        return false;
    }
    // An empty folder is an error, so a mistyped path cannot pass as a check with no failures.
    if (files.empty()) {
        error = dir.string() + ": no level_*.txt files in this folder";
        return false;
    }
    // Directory order is unspecified, so sorting makes the output repeatable. Comparing numbers
    // puts 2 before 10, which comparing names would not; equal numbers fall back to the name.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        std::optional<int64_t> na = level_source::LevelNumber(a), nb = level_source::LevelNumber(b);
        if (na && nb && *na != *nb) return *na < *nb;
        if (na.has_value() != nb.has_value()) return na.has_value();
        return a.filename() < b.filename();
    });
    for (const fs::path& f : files)
        out.push_back(f.string());
    return true;
}

// Keeps four decimals, so 4.03118 becomes 40312 / 10000 = 4.0312.
double Rounded(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

}  // namespace

// Success with data left empty means the level was read to its end and has no metadata; false
// means the bytes could not be read as a level.
bool LevelCheck::FindMetadata(const std::string& bytes, std::optional<std::string>& data,
                              std::string& error) {
    data.reset();
    // The span only views the caller's bytes, so they must outlive the reader.
    LevelReader reader(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    LevelRecord record;
    while (reader.Next(record))
        for (const auto& [key, value] : record.components)
            if (key == MetadataComponent) data = value;  // a later metadata item replaces an earlier one
    // The loop stops both at the end and on a broken record, and only this test tells the two
    // apart. On failure data may already hold a value from an earlier record.
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    return true;
}

// The caller must pass why empty, because an empty why is what counts as success at the end.
bool LevelCheck::GuideRequest(const std::string& file, const std::string& text, Request& request,
                              std::string& why) {
    std::optional<std::string> data;
    if (level_source::IsSource(file, text)) {
        std::vector<LevelRecord> records;
        // As in FindMetadata, the last metadata item wins. A failed parse leaves data unset, so
        // *data is not reached below.
        if (level_source::Parse(text, file, records, why))
            for (const LevelRecord& r : records)
                for (const auto& [key, value] : r.components)
                    if (key == MetadataComponent) data = value;
    } else if (!FindMetadata(text, data, why)) {
        why = file + ": " + why;
    }
    if (why.empty() && !data) why = file + ": the level has no metadata item (" + MetadataComponent + ")";
    if (why.empty()) {
        engine::JsonValue j;
        // Metadata that is no JSON object, or has no numeric "ink", leaves the request's ink as it
        // was and is not reported by this step.
        if (engine::Json::TryParse(*data, j) && j.is_object())
            if (auto ink = j.find("ink"); ink != j.end() && ink->is_number()) request.ink = ink->get<float>();
        if (!GuideInput::FromMetadata(*data, FrameSeconds, request.actions, why)) why = file + ": " + why;
    }
    return why.empty();
}

int LevelCheck::PlayHeadless(const Request& request, Outcome& outcome, std::string& error) {
    PlayOptions options;
    options.file = request.file;
    options.seconds = request.seconds;
    options.actions = request.actions;
    // A win may end the play early, so the requested seconds are an upper limit.
    options.untilWon = true;
    PlayResult result;
    // On failure the outcome is left untouched and the code goes to the caller as it is.
    if (int code = LevelPlay::Run(options, result, error); code != 0) return code;
    outcome.won = result.won;
    outcome.winAt = result.winAt;
    outcome.inkUsed = result.inkUsed;
    outcome.stars = result.won ? result.stars : 0;
    return 0;
}

int LevelCheck::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const PlayFn& play) {
    if (args.empty()) {
        err << "check needs a level file or folder\n" << kUsage;
        return 2;
    }
    std::vector<std::string> files;
    std::string error;
    for (const std::string& a : args) {
        if (a.starts_with("--")) {
            err << "unexpected argument: " << a << "\n" << kUsage;
            return 2;
        }
        std::error_code ec;
        // If the path cannot be examined this gives false, and the argument is taken as a file,
        // whose read then reports the trouble.
        if (fs::is_directory(a, ec)) {
            if (!FolderLevels(a, files, error)) {
                err << error << "\n";
                return 2;
            }
        } else {
            files.push_back(a);
        }
    }
    // Every file is read before any is played: one that cannot be read is a bad argument.
    std::vector<std::string> texts(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!InputFile::Read(files[i], texts[i], error)) {
            err << error << "\n";
            return 2;
        }
    }

    int passed = 0, failed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        Request request;
        request.file = file;
        Outcome outcome;
        std::string why;
        GuideRequest(file, texts[i], request, why);
        if (why.empty()) {
            int code = play(request, outcome, why);
            // A stopped play stops the check.
            if (code > 128) {
                // Lines already printed stay, but no count follows. By shell convention such a
                // status is 128 plus a signal number, so 130 is an interrupt.
                err << why << "\n";
                return code;
            }
            // A failed play that gave no reason needs one here, or the empty string would let it
            // be reported as played.
            if (code != 0 && why.empty()) why = file + ": the level could not be played";
        }

        nlohmann::ordered_json line;
        // The first five keys are written even on failure, with neutral values, so a reader can
        // rely on them; "error" is added only when there is a reason.
        line["level"] = file;
        line["won"] = why.empty() && outcome.won;
        line["winAt"] =
            outcome.winAt && why.empty() ? nlohmann::ordered_json(Rounded(*outcome.winAt)) : nullptr;
        line["stars"] = why.empty() ? outcome.stars : 0;
        line["inkUsed"] = why.empty() ? Rounded(outcome.inkUsed) : 0.0;
        if (!why.empty()) {
            line["error"] = why;
            err << why << "\n";
        }
        // By default dump throws on invalid UTF-8, which a file name can contain; replace writes a
        // substitute character instead. The -1 keeps the object on one line.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        // A level that played without error but was not won also counts as failed.
        if (line["won"].get<bool>())
            ++passed;
        else
            ++failed;
    }
    out << passed << " passed, " << failed << " failed\n";
    // Each accepted argument added at least one file, so 0 means that at least one level was
    // played and all were won.
    return failed == 0 ? 0 : 1;
}

}  // namespace brimful
