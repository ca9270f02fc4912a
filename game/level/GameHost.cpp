#include "game/level/GameHost.h"

#include "engine/core/Log.h"
#include "game/level/Chapter.h"

namespace brimful {

std::optional<std::vector<uint8_t>> GameHost::LevelBytes(int64_t level, std::string_view variant) {
    Chapter* chapter = MainChapter();
    if (!chapter) {
        engine::Log::Error("No main chapter to read level " + std::to_string(level) + " from");
        return std::nullopt;
    }
    return chapter->GetLevel(level, variant);
}

}  // namespace brimful
