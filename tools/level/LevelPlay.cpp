#include "tools/level/LevelPlay.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/app/InputPlayer.h"
#include "game/app/LevelSession.h"
#include "game/app/Replay.h"
#include "game/app/ReplayTrace.h"
#include "game/drawing/DrawController.h"
#include "game/economy/UserData.h"
#include "game/gameplay/MainFlow.h"
#include "game/level/GameController.h"
#include "game/level/LevelWriter.h"
#include "game/water/Glass.h"
#include "game/water/WaterDrop.h"
#include "tools/level/InputFile.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelSource.h"
#include "tools/level/StrokeScript.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

// A level file's bytes, or a source's records encoded as a level file. A source is recognised by its
// first character that is not white space, "{": no level file starts with that byte and a space (a
// template name of 123 bytes followed by an id of 32 bytes), and a source cannot start otherwise.
// The exit code: 0, 2 when the file cannot be read, 1 when a source is not one.
int LevelBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::string text;
    if (!InputFile::Read(path, text, error)) return 2;
    if (level_source::IsSource(path, text)) {
        std::vector<LevelRecord> records;
        if (!level_source::Parse(text, path, records, error)) return 1;
        bytes = LevelWriter::Encode(records);
        return 0;
    }
    bytes.assign(text.begin(), text.end());
    return 0;
}

bool ParseDouble(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The level number a file is played as: its own ("level_7.txt" plays as level 7), else 1.
int64_t LevelNumberOf(const std::string& file) {
    std::optional<int64_t> n = level_source::LevelNumber(file);
    return n && *n >= 1 ? *n : 1;
}

// Writes beside the target and renames over it, so that a failed write leaves no half file.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = path + ": cannot be written";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = path + ": cannot be written: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Whether a replay can be played here, on this level and with these options: 0, or 1 with the reason.
int CheckReplay(const Replay& replay, const PlayOptions& options, const std::vector<uint8_t>& bytes,
                std::string& error) {
    const std::string where = options.input + ": ";
    if (replay.program != LevelPlay::ReplayProgram) {
        error = where + "recorded by " + replay.program + ", not by " + LevelPlay::ReplayProgram +
                ": replay it there";
        return 1;
    }
    if (replay.frameSeconds != LevelPlay::FrameSeconds || replay.screenWidth != engine::Screen::Width() ||
        replay.screenHeight != engine::Screen::Height()) {
        error = where + "recorded at another frame time or picture size than " + LevelPlay::ReplayProgram +
                " plays";
        return 1;
    }
    if (replay.levelHash != Replay::HashBytes(bytes)) {
        error = where + "recorded on another level than " + options.file + " (" + replay.levelFile +
                " as it was then)";
        return 1;
    }
    if (options.secondsGiven || options.seedGiven) {
        error = where + "a replay plays its own length and seed: give neither --seconds nor --seed";
        return 1;
    }
    if (replay.frames > static_cast<int64_t>(LevelPlay::MaxSeconds / LevelPlay::FrameSeconds)) {
        error = where + "a replay of more than a day of play";
        return 1;
    }
    return 0;
}

}  // namespace

std::string PlayResult::ToJson() const {
    nlohmann::ordered_json j;
    j["seconds"] = seconds;
    j["frames"] = frames;
    j["drops"] = drops;
    j["glasses"] = nlohmann::ordered_json::array();
    for (const GlassState& g : glasses) {
        nlohmann::ordered_json o;
        o["id"] = g.id;
        o["color"] = g.color;
        // Four decimals, so that a third reads 0.3333 rather than the float's long double expansion.
        o["volume"] = std::round(static_cast<double>(g.volume) * 10000.0) / 10000.0;
        o["smiling"] = g.smiling;
        j["glasses"].push_back(std::move(o));
    }
    // Ink and lines are reported on every play, zero when nothing was drawn, so readers of the report
    // need not tell the two kinds of play apart.
    j["inkUsed"] = std::round(static_cast<double>(inkUsed) * 10000.0) / 10000.0;
    j["lines"] = lines;
    j["won"] = won;
    if (winAt)
        j["winAt"] = std::round(*winAt * 1000.0) / 1000.0;
    else
        j["winAt"] = nullptr;
    j["stars"] = stars;
    j["coins"] = coins;
    j["level"] = level;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool LevelPlay::ParseArgs(const std::vector<std::string>& args, PlayOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseDouble(v, options.seconds) || options.seconds < 0 || options.seconds > MaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to 86400 (a day), not: " + v;
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || end != v.data() + v.size()) {
                error = "--seed needs a whole number from 0 to 4294967295, not: " + v;
                return false;
            }
            options.seed = seed;
            options.seedGiven = true;
        } else if (a == "--guide") {
            options.guide = true;
        } else if (a == "--until-won") {
            options.untilWon = true;
        } else if (a == "--record") {
            if (!value(options.record)) return false;
        } else if (a == "--strokes") {
            if (!value(options.strokes)) return false;
        } else if (a == "--input") {
            if (!value(options.input)) return false;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            double at = 0;
            if (colon == std::string::npos || colon + 1 >= v.size() || !ParseDouble(v.substr(0, colon), at) ||
                at < 0) {
                error = "--screenshot-at needs SECONDS:PNG, not: " + v;
                return false;
            }
            options.screenshots.emplace_back(at, v.substr(colon + 1));
        } else if (options.file.empty() && !a.starts_with("--")) {
            options.file = a;
        } else {
            error = "unexpected argument: " + a;
            return false;
        }
    }
    if (options.file.empty()) {
        error = "play needs a level file";
        return false;
    }
    if ((!options.strokes.empty()) + (!options.input.empty()) + options.guide > 1) {
        error = "--strokes, --input and --guide cannot be played together: give one";
        return false;
    }
    for (const auto& [at, path] : options.screenshots) {
        if (at > options.seconds + 1e-9) {
            error = "a screenshot at " + std::to_string(at) + " s lies after the end of the play";
            return false;
        }
    }
    return true;
}

int LevelPlay::Run(const PlayOptions& options, PlayResult& result, std::string& error) {
    // Past a day of game time the frame count would no longer be a plain int.
    if (!(options.seconds >= 0 && options.seconds <= MaxSeconds)) {
        error = "a play lasts from 0 to 86400 seconds";
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (int code = LevelBytes(options.file, bytes, error); code != 0) return code;
    // Any level file with data holds a record (or fails to read), so no data means no items.
    if (bytes.empty()) {
        error = options.file + ": the level has no items to play";
        return 2;
    }
    const uint64_t levelHash = Replay::HashBytes(bytes);
    std::vector<InputScript::Action> actions = options.actions;
    std::optional<Replay> replay;
    uint32_t seed = options.seed;
    int64_t frames = std::llround(options.seconds / FrameSeconds);
    if (!options.strokes.empty()) {
        std::string text;
        if (!InputFile::Read(options.strokes, text, error)) return 2;
        std::vector<StrokeScript::Stroke> strokes;
        if (!StrokeScript::Parse(text, options.strokes, strokes, error)) return 1;
        actions = StrokeScript::ToActions(strokes);
    } else if (!options.input.empty()) {
        std::string text;
        if (!InputFile::Read(options.input, text, error)) return 2;
        if (Replay::IsReplay(text)) {
            replay.emplace();
            if (!Replay::Parse(text, options.input, *replay, error)) return 1;
            if (int code = CheckReplay(*replay, options, bytes, error); code != 0) return code;
            actions = replay->actions;
            seed = replay->seed;
            frames = replay->frames;
        } else if (!InputScript::Parse(text, options.input, actions, error)) {
            return 1;
        }
    } else if (options.guide) {
        std::string text(bytes.begin(), bytes.end());
        LevelCheck::Request request;
        if (!LevelCheck::GuideRequest(options.file, text, request, error)) return 1;
        actions = std::move(request.actions);
    }
    const bool scripted =
        !options.strokes.empty() || !options.input.empty() || options.guide || !options.actions.empty();

    engine::Engine engine(std::make_unique<engine::ManualClock>(FrameSeconds));
    engine.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Silent));
    auto* render = engine.AddSystem(std::make_unique<engine::RenderSystem>());
    // Pictures are drawn only when some are asked for: everything else about a frame is the same.
    std::unique_ptr<engine::RenderDevice> device;
    if (!options.screenshots.empty()) {
        device = engine::RenderDevice::CreateHeadless(PictureWidth, PictureHeight);
        if (!device) {
            error = "the picture for the screenshots could not be made";
            return 1;
        }
        render->SetDevice(device.get());
    }
    engine::Random::Seed(seed);
    engine.System<engine::InputSystem>();

    // The level is played as the game plays it, by its main flow and HUD, as the level of its file's
    // number ("level_7.txt" plays as level 7; anything else as level 1).
    LevelSession session(std::move(bytes), LevelNumberOf(options.file));
    if (!session.Start(engine, error)) return 1;
    // Made before the scripted player in a recording and in its replay alike, so that both take their
    // digests at the same point of each frame.
    ReplayTrace* trace = nullptr;
    if (replay || !options.record.empty()) trace = ReplayTrace::Create(!options.record.empty());
    if (scripted) {
        InputPlayer* player = InputPlayer::Create(std::move(actions), LevelSession::ButtonScreenPosition,
                                                  LevelSession::HolderWorldPosition);
        player->startWhen = LevelSession::ReadyForInput;
    }
    engine::Handle<MainFlow> flow;
    engine::Handle<GameController> controller;
    // The scene's first frame builds the level; a level that cannot be built ends the play there.
    auto built = [&]() -> bool {
        GameController* game = session.Controller();
        MainFlow* f = session.Flow();
        if (!game || !f || !game->IsBuilt()) return false;
        controller = game;
        flow = f;
        return true;
    };

    // Screenshots by the frame that ends at or after their time (frame 1 ends at FrameSeconds).
    std::vector<std::pair<int, std::string>> shots;
    for (const auto& [at, path] : options.screenshots)
        shots.emplace_back(std::max(1, static_cast<int>(std::ceil(at / FrameSeconds - 1e-9))), path);
    bool shotsOk = true;
    int played = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        // Ctrl-C or SIGTERM (when the program listens, see StopSignals) ends the play between frames.
        if (int signal = engine::StopSignals::Received()) {
            error = std::string("the play was stopped by ") + engine::StopSignals::Name(signal) + " after " +
                    std::to_string(frame - 1) + " of " + std::to_string(frames) + " frames";
            return engine::StopSignals::ExitStatus(signal);
        }
        for (const auto& [at, path] : shots)
            if (at == frame) render->RequestScreenshot(path);
        bool due = false;
        for (const auto& [at, path] : shots)
            due = due || at == frame;
        engine.RunFrame();
        played = frame;
        if (frame == 1 && !built()) {
            error = options.file + ": the level could not be built (see the log)";
            return 1;
        }
        if (due && !render->LastScreenshotsOk()) shotsOk = false;
        if (!result.won && controller && controller->IsGameEnded()) {
            result.won = true;
            result.winAt = frame * FrameSeconds;
            if (MainFlow* f = flow.Get()) result.stars = f->GetStarReceived();
            if (options.untilWon) break;
        }
    }
    // A play of no frames pictures the level as built (by a first frame that is not counted).
    if (frames == 0) {
        engine.RunFrame();
        if (!built()) {
            error = options.file + ": the level could not be built (see the log)";
            return 1;
        }
    }
    if (frames == 0 && !options.screenshots.empty()) {
        render->DrawFrame();
        for (const auto& [at, path] : options.screenshots)
            if (!render->SaveScreenshot(path)) shotsOk = false;
    }

    result.seconds = replay || played != frames ? played * FrameSeconds : options.seconds;
    result.frames = played;
    result.drops = WaterDrop::Count();
    result.level = LevelNumberOf(options.file);
    result.coins = UserData::Coins();
    MainFlow* f = flow.Get();
    if (f) {
        if (DrawController* draw = f->drawController.Get()) {
            result.inkUsed = draw->InkUsed();
            result.lines = static_cast<int>(draw->Lines().size());
        }
    }
    if (f)
        for (auto& handle : f->glasses) {
            Glass* glass = handle.Get();
            if (!glass) continue;
            result.glasses.push_back(
                {glass->Id(), glass->data.colorDataName, glass->Volume(), glass->IsSmiling()});
        }
    if (!shotsOk) {
        error = "a screenshot could not be written (see the log)";
        return 1;
    }
    if (trace) {
        Replay made = trace->Result();
        made.program = ReplayProgram;
        made.level = LevelNumberOf(options.file);
        made.levelFile = fs::path(options.file).filename().string();
        made.levelHash = levelHash;
        made.seed = seed;
        made.frameSeconds = FrameSeconds;
        made.screenWidth = engine::Screen::Width();
        made.screenHeight = engine::Screen::Height();
        if (!options.record.empty() && !WriteText(options.record, made.ToJson(), error)) return 1;
        if (replay) {
            Replay::Comparison c = replay->Compare(made);
            result.replayed = true;
            result.replayMatched = c.same;
            result.replayLine = c.line;
            if (!c.same) {
                error = c.line;
                return 3;
            }
        }
    }
    return 0;
}

}  // namespace brimful
