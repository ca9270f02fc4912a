/*
 * Adds up the scores of the completed levels and writes them against the possible maximum into one
 * label.
 */
#include "game/ui/PanelStar.h"

#include "engine/core/Log.h"
#include "game/level/Chapter.h"
#include "game/level/GameHost.h"
#include "game/level/Level.h"

namespace brimful {

void PanelStar::UpdateStar() {
    int64_t total = 0;
    const int64_t completed = Level::CompletedLevels();
    // Levels count from 1. Each score is cast before it is added, so 2.5 and 2.5 would give 4.
    for (int64_t level = 1; level <= completed; ++level)
        total += static_cast<int64_t>(Level::GetScore(level));
    int64_t maximum = 0;
    GameHost* host = GameHost::Current();
    if (Chapter* main = host ? host->MainChapter() : nullptr)
        maximum = 3 * main->LevelCountFromAllChapters();
    else
        engine::Log::Error("PanelStar: no main chapter to count the stars of");
    if (engine::Text* label = textStar.Get()) label->SetTextFormat("{0}/{1}", total, maximum);
}

}  // namespace brimful
