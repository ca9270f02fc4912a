#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The developer log: info, warning and error lines. Lines go to stderr and to every open capture, so that
// tests can assert the exact texts the game writes.
class Log {
public:
    enum class Level { Info, Warning, Error };

    // One written line.
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(Level level, std::string_view text);

    // A short quote of text for a log line: text itself when at most max bytes long, otherwise its first
    // max bytes (not cutting a UTF-8 character) followed by "... (N bytes)". Data from outside can be
    // megabytes long; lines quote it through this.
    static std::string Excerpt(std::string_view text, size_t max = 80);

    // Turns the stderr echo on or off (tests keep it on; tools may silence it).
    static void SetEcho(bool echo);
    // An extra sink that receives every line (the game's file log, for one).
    static void SetSink(std::function<void(const Line&)> sink);

    // Collects every line written while it lives. Captures nest; each sees all lines.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& Lines() const { return lines_; }
        // Whether some line of the level has exactly this text.
        bool Has(Level level, std::string_view text) const;
        // Whether some error line has exactly this text.
        bool HasError(std::string_view text) const { return Has(Level::Error, text); }
        // Whether some line of any level contains the fragment.
        bool Contains(std::string_view fragment) const;
        // Number of lines of the level.
        int Count(Level level) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
    };
};

}  // namespace engine
