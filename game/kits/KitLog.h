#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimful {

// Where the local stand-in kits report what the game told them: each event is a debug log line and one
// JSON line appended to "analytics.jsonl" in the persistent data folder. The events of the run are also
// kept in memory for tests.
class KitLog {
public:
    // The file name below the persistent data folder.
    static constexpr const char* FileName = "analytics.jsonl";

    // Records one event of a kit: {"kit": kit, "event": event, ...fields}. Fields must be a JSON object
    // (or null for none).
    static void Write(std::string_view kit, std::string_view event, const nlohmann::json& fields = {});
    // The most events held in memory; when full, the older half is dropped.
    static constexpr size_t MaxHeld = 4096;

    // The events written since the last Clear (at most the latest MaxHeld), in order.
    static const std::vector<nlohmann::json>& Events();
    // The events of one kit and name.
    static std::vector<nlohmann::json> Find(std::string_view kit, std::string_view event);
    // Forgets the events held in memory (tests); the file stays.
    static void Clear();
    // Writing to the file on or off (tests that should leave no file).
    static void SetFileEnabled(bool enabled);
};

}  // namespace brimful
