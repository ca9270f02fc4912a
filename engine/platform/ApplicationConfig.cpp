/*
 * Turns the command line into a configuration in one pass from left to right. An option either
 * sets a flag or takes the argument after it, and a value is checked whole before it is stored, so
 * a refused one leaves its field as it was. A bad value does not end the pass: it is logged and
 * clears valid, and reading goes on with the next argument.
 */
#include "engine/platform/ApplicationConfig.h"

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    T v{};
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text: "12x" stops at the x and fails, as do empty text, a
    // leading '+' or blank, and a number too large for T. out is written only after this check.
    if (err != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace

ApplicationConfig ApplicationConfig::FromArgs(int argc, char** argv, std::vector<std::string>* rest) {
    ApplicationConfig c;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Options with a value take the next argument; a missing one is reported like a bad one.
        auto value = [&]() -> std::string_view {
            // Stepping i keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, so "--frames --silent" reports "--silent" as a bad
            // value.
            return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        };
        auto bad = [&](std::string_view v) {
            Log::Error("Bad value for " + std::string(a) + ": \"" + std::string(v) + "\"");
            c.valid = false;
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--frames") {
            auto v = value();
            int n = 0;
            if (ParseNumber(v, n) && n >= 0)
                c.frames = n;
            else
                bad(v);
        } else if (a == "--seed") {
            auto v = value();
            uint32_t s = 0;
            if (ParseNumber(v, s))
                c.seed = s;
            else
                bad(v);
        } else if (a == "--size") {
            auto v = value();
            size_t x = v.find('x');
            int w = 0, h = 0;
            // "540x960" splits at index 3 into 540 and 960. Both halves are parsed before either
            // is stored, so a bad height cannot leave a new width behind.
            if (x != std::string_view::npos && ParseNumber(v.substr(0, x), w) &&
                ParseNumber(v.substr(x + 1), h) && w > 0 && h > 0) {
                c.width = w;
                c.height = h;
            } else {
                bad(v);
            }
        } else if (a == "--silent") {
            c.silent = true;
        } else if (a == "--screenshot" || a == "--data-dir" || a == "--assets-dir" || a == "--video-driver") {
            auto v = value();
            if (v.empty()) {
                bad(v);
                continue;
            }
            if (a == "--screenshot")
                c.screenshotPath = std::string(v);
            else if (a == "--video-driver")
                c.videoDriver = std::string(v);
            else if (a == "--data-dir")
                c.dataDir = std::string(v);
            else
                c.assetsDir = std::string(v);
        } else if (rest) {
            // Without a rest list an unknown argument is dropped silently, and valid stays as it
            // is.
            rest->emplace_back(a);
        }
    }
    return c;
}

}  // namespace engine
