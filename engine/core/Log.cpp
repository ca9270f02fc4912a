/*
 * Delivers each log line to stderr while echo is on, to the sink if one is set, and to every
 * Capture alive at that moment. Info, Warning and Error pick a level and hand over to Write, which
 * does the delivery. A Capture adds its own address to a shared list when built and removes it
 * when destroyed, so it sees just the lines written in between.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
bool gEcho = true;
std::function<void(const Log::Line&)> gSink;
// Built on first use, so a Capture created during another file's static initialisation still finds
// a ready list.
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(Level::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Write(Level level, std::string_view text) {
    Line line{level, std::string(text)};
    if (gEcho) {
        const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (gSink) gSink(line);
    for (Capture* c : Captures())
        c->lines_.push_back(line);
}

std::string Log::Excerpt(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // With max 80 and a two-byte character at bytes 79 and 80, text[80] is a continuation byte, so
    // cut moves back to 79 and the whole character is left out.
    size_t cut = max;
    // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Log::SetEcho(bool echo) {
    gEcho = echo;
}
void Log::SetSink(std::function<void(const Line&)> sink) {
    gSink = std::move(sink);
}

Log::Capture::Capture() {
    Captures().push_back(this);
}
Log::Capture::~Capture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Log::Capture::Has(Level level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
}

bool Log::Capture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int Log::Capture::Count(Level level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace engine
