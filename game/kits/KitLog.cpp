/*
 * Sends each kit event to three places: the engine log, a list in memory that Events and Find
 * read, and a file with one JSON object per line. Turning the file off leaves the other two
 * working.
 */
#include "game/kits/KitLog.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace brimful {
namespace {
std::vector<nlohmann::json>& Held() {
    static std::vector<nlohmann::json> events;
    return events;
}
bool& FileEnabled() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

void KitLog::Write(std::string_view kit, std::string_view event, const nlohmann::json& fields) {
    nlohmann::json line = nlohmann::json::object();
    line["kit"] = kit;
    line["event"] = event;
    // Fields are copied in after the two names, so a field called "kit" or "event" would replace
    // them and change what Find matches.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    std::string message = std::string(kit) + ": " + std::string(event);
    if (fields.is_object() && !fields.empty()) message.append(" ").append(fields.dump());
    engine::Log::Info(message);
    // Only the latest events are held, so a long run does not grow without end; the file has them all.
    if (Held().size() >= MaxHeld) Held().erase(Held().begin(), Held().begin() + MaxHeld / 2);
    Held().push_back(line);
    if (!FileEnabled()) return;
    std::filesystem::path file = std::filesystem::path(engine::AppPaths::PersistentData()) / FileName;
    // Opened for appending and closed again on each call, so earlier lines are kept.
    std::ofstream out(file, std::ios::app);
    if (out) out << line.dump() << '\n';
    // Covers both a failed open and a failed write; the event is still held in memory.
    if (!out) engine::Log::Error("Cannot append to " + file.string());
}

const std::vector<nlohmann::json>& KitLog::Events() {
    return Held();
}

std::vector<nlohmann::json> KitLog::Find(std::string_view kit, std::string_view event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : Held())
        if (e.value("kit", "") == kit && e.value("event", "") == event) out.push_back(e);
    return out;
}

void KitLog::Clear() {
    Held().clear();
}

void KitLog::SetFileEnabled(bool enabled) {
    FileEnabled() = enabled;
}

}  // namespace brimful
