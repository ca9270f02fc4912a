#include "tools/level/LevelSoak.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderSystem.h"
#include "game/app/InputPlayer.h"
#include "game/app/LevelSession.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/util/Spawner.h"
#include "game/water/WaterDrop.h"
#include "tools/level/InputFile.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelSource.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: brimful-level soak DIR [--frames N] [--report-every N]\n";

// The level session of a soak: the level the flow asks for is the folder's file of that number.
class SoakSession : public LevelSession {
public:
    SoakSession(std::map<int64_t, std::vector<uint8_t>> levels)
        : LevelSession(levels.begin()->second, levels.begin()->first), levels_(std::move(levels)) {}

    std::optional<std::vector<uint8_t>> LevelBytes(int64_t level, std::string_view variant) override {
        (void)variant;
        auto it = levels_.find(level);
        if (it == levels_.end()) return std::nullopt;
        return it->second;
    }
    // The level to play when the flow has selected level: it, or the first again past the last.
    int64_t Playable(int64_t level) const { return levels_.count(level) ? level : levels_.begin()->first; }
    const std::map<int64_t, std::vector<uint8_t>>& Levels() const { return levels_; }

private:
    std::map<int64_t, std::vector<uint8_t>> levels_;
};

bool Count(const std::string& text, int64_t min, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min;
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::string Fixed(double v, int decimals = 1) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

int64_t LevelSoak::ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? static_cast<int64_t>(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

int LevelSoak::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dir;
    int64_t frames = 100000, every = 5000;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--frames" || a == "--report-every") && i + 1 < args.size()) {
            if (!Count(args[++i], 1, a == "--frames" ? frames : every)) {
                err << a << " needs a whole number of 1 or more, not: " << args[i] << "\n" << kUsage;
                return 2;
            }
        } else if (dir.empty() && !a.starts_with("--")) {
            dir = a;
        } else {
            err << "unexpected argument: " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (dir.empty()) {
        err << "soak needs a folder of levels\n" << kUsage;
        return 2;
    }
    // The levels and their guides, by number.
    std::map<int64_t, std::vector<uint8_t>> levels;
    std::map<int64_t, std::vector<InputScript::Action>> guides;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::optional<int64_t> n = level_source::LevelNumber(it->path());
        if (!name.starts_with("level_") || !name.ends_with(".txt") || !n || *n < 1) continue;
        std::string text, why;
        LevelCheck::Request request;
        if (!InputFile::Read(it->path().string(), text, why) ||
            !LevelCheck::GuideRequest(it->path().string(), text, request, why)) {
            err << why << "\n";
            return 1;
        }
        levels[*n].assign(text.begin(), text.end());
        guides[*n] = std::move(request.actions);
    }
    if (ec || levels.empty()) {
        err << dir << ": " << (ec ? "cannot be read: " + ec.message() : "no level_N.txt files in this folder")
            << "\n";
        return 2;
    }

    // The log is kept only to count its errors (and show the first few): lines are let go as they are
    // counted, so that the soak's own memory does not grow with them. Nothing is echoed while it runs.
    engine::Log::Capture log;
    engine::Log::SetEcho(false);
    struct EchoBack {
        ~EchoBack() { engine::Log::SetEcho(true); }
    } echoBack;
    int64_t errorCount = 0;
    std::vector<std::string> firstErrors;
    engine::Engine engine(std::make_unique<engine::ManualClock>(FrameSeconds));
    engine.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Silent));
    engine.AddSystem(std::make_unique<engine::RenderSystem>());
    engine::Random::Seed(1);
    engine.System<engine::InputSystem>();
    SoakSession session(levels);
    std::string error;
    if (!session.Start(engine, error)) {
        err << error << "\n";
        return 1;
    }

    int64_t attempts = 0, wins = 0, retries = 0, reloads = 0;
    int64_t level = session.Levels().begin()->first;
    // The attempt's frames so far, and the frame of its win (0: not won).
    int64_t attemptFrames = 0, wonAt = 0;
    int seenRequests = 0;
    // The attempt's frame on which Next is pressed (again) once the level is won.
    int64_t nextAt = 0;
    // The scripted players live outside the game scene, so a reload does not end them: each goes with the
    // reload that follows it.
    std::vector<engine::Handle<InputPlayer>> players;
    auto play = [&](std::vector<InputScript::Action> actions) -> InputPlayer* {
        InputPlayer* player = InputPlayer::Create(std::move(actions), LevelSession::ButtonScreenPosition,
                                                  LevelSession::HolderWorldPosition);
        players.emplace_back(player);
        return player;
    };
    // Starts an attempt on the level the scene has now: its guide, cut short by a retry every third time.
    auto begin = [&] {
        ++attempts;
        attemptFrames = 0;
        wonAt = 0;
        nextAt = 0;
        std::vector<InputScript::Action> actions = guides[level];
        if (attempts % 3 == 0) {
            // Partway: after the guide's first two actions, while the water runs.
            double at = 2.0;
            if (actions.size() > 2) actions.resize(2);
            if (!actions.empty()) at = std::max(at, actions.back().at + 1.5);
            InputScript::Action retry;
            retry.at = at;
            retry.button = "retry";
            actions.push_back(retry);
            ++retries;
        }
        play(std::move(actions))->startWhen = LevelSession::ReadyForInput;
    };
    // The game scene unloaded and built again for the level the flow selected, as the game reloads it.
    auto reload = [&]() -> bool {
        ++reloads;
        for (const engine::Handle<InputPlayer>& p : players)
            if (InputPlayer* player = p.Get()) engine::Destroy(player->gameObject());
        players.clear();
        level = session.Playable(Level::SelectedLevel());
        Level::Select(level);
        GameController::SetGameInfo(Level::Main, level, {});
        engine::AsyncOperationPtr unload = engine.UnloadSceneAsync(Global::SceneGame);
        for (int k = 0; k < 10 && !unload->IsDone(); ++k)
            engine.RunFrame();
        engine.LoadSceneAsync(Global::SceneGame);
        engine.RunFrame();
        return unload->IsDone();
    };

    const int64_t warmup = std::max<int64_t>(frames / 10, 1);
    int64_t warmRss = 0, peakRss = 0, maxObjects = 0, maxIdle = 0, maxDrops = 0;
    int64_t warmObjects = 0;
    auto errors = [&] {
        for (const engine::Log::Line& line : log.Lines()) {
            if (line.level != engine::Log::Level::Error) continue;
            ++errorCount;
            if (firstErrors.size() < 10) firstErrors.push_back(line.text);
        }
        log.Clear();
        return errorCount;
    };
    auto report = [&](int64_t frame) {
        const int64_t rss = ResidentBytes();
        Spawner* spawner = Spawner::Default();
        const size_t idle = spawner ? spawner->IdleCount() : 0;
        const size_t pools = spawner ? spawner->PoolCount() : 0;
        out << "frame " << frame << ": rss " << Fixed(Megabytes(rss)) << " MB, objects "
            << engine.ObjectCount() << ", drops " << WaterDrop::Count() << ", pools " << pools << " with "
            << idle << " idle, level " << level << ", attempts " << attempts << ", wins " << wins
            << ", retries " << retries << ", errors " << errors() << std::endl;
    };

    engine.RunFrame();
    begin();
    bool roundDone = false;
    for (int64_t frame = 1; frame <= frames; ++frame) {
        if (int signal = engine::StopSignals::Received()) {
            err << "the soak was stopped by " << engine::StopSignals::Name(signal) << " after " << frame - 1
                << " frames\n";
            return engine::StopSignals::ExitStatus(signal);
        }
        engine.RunFrame();
        ++attemptFrames;
        GameController* game = session.Controller();
        if (!wonAt && game && game->IsGameEnded()) {
            wonAt = attemptFrames;
            ++wins;
            if (level == session.Levels().rbegin()->first) roundDone = true;
        }
        // Once the result screen shows its Next, that is pressed, again every three seconds until the
        // flow asks for the reload (the screen takes presses only once its coins have flown); a play that
        // neither wins nor asks for a reload in forty seconds moves on by itself.
        if (wonAt && attemptFrames >= nextAt) {
            InputScript::Action next;
            next.at = 0.5;
            next.button = "next";
            play({next})->startWhen = [] { return LevelSession::ButtonScreenPosition("next").has_value(); };
            // The spin wheel that a third level's first win opens before Next comes is closed unspun.
            InputScript::Action close = next;
            close.button = "wheel_close";
            play({close})->startWhen = [] {
                return LevelSession::ButtonScreenPosition("wheel_close").has_value();
            };
            nextAt = attemptFrames + 150;
        }
        const bool stuck = attemptFrames >= static_cast<int64_t>(40.0 / FrameSeconds);
        if (session.ReloadRequests() != seenRequests || stuck) {
            seenRequests = session.ReloadRequests();
            if (stuck) {
                out << "level " << level << ": neither won nor reloaded in 40 s; on to the next" << std::endl;
                Level::Select(level + 1);
            }
            if (!reload()) {
                err << "the game scene did not unload\n";
                return 1;
            }
            begin();
        }
        const int64_t objects = engine.ObjectCount();
        if (frame >= warmup && roundDone) {
            if (!warmRss) {
                warmRss = ResidentBytes();
                warmObjects = objects;
                out << "warm-up over at frame " << frame << std::endl;
            }
            maxObjects = std::max(maxObjects, objects);
            maxDrops = std::max<int64_t>(maxDrops, WaterDrop::Count());
            if (Spawner* s = Spawner::Default())
                maxIdle = std::max<int64_t>(maxIdle, static_cast<int64_t>(s->IdleCount()));
        }
        peakRss = std::max(peakRss, frame % 100 == 0 ? ResidentBytes() : 0);
        if (frame % every == 0 || frame == frames)
            report(frame);
        else if (frame % 500 == 0)
            errors();
    }
    const int64_t endRss = ResidentBytes();
    if (!warmRss) {
        out << "soak: " << frames << " frames end before the warm-up (a tenth of them and one round of the "
            << levels.size() << " levels); error lines " << errors() << std::endl;
        for (const std::string& line : firstErrors)
            err << "error: " << line << "\n";
        return errorCount == 0 ? 0 : 1;
    }
    out << "soak: " << frames << " frames, " << attempts << " attempts, " << wins << " wins, " << retries
        << " retries, " << reloads << " reloads; rss after warm-up " << Fixed(Megabytes(warmRss))
        << " MB, at the end " << Fixed(Megabytes(endRss)) << " MB (" << (endRss >= warmRss ? "+" : "")
        << Fixed(Megabytes(endRss - warmRss)) << "), peak " << Fixed(Megabytes(peakRss)) << " MB; objects "
        << warmObjects << " after warm-up, at most " << maxObjects << "; drops at most " << maxDrops
        << "; idle pooled at most " << maxIdle << "; error lines " << errors() << std::endl;
    for (const std::string& line : firstErrors)
        err << "error: " << line << "\n";
    return errorCount == 0 ? 0 : 1;
}

}  // namespace brimful
