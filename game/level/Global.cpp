/*
 * Derives level numbers from stored progress: with 5 levels completed, a selected 6 gives 6, a
 * replayed 3 gives 2.
 */
#include "game/level/Global.h"

#include "game/level/Level.h"

namespace brimful {

int64_t Global::ApproximateCurrentLevel() {
    int64_t selected = Level::SelectedLevel();
    return selected > Level::CompletedLevels() ? selected : selected - 1;
}

int64_t Global::ClampLevel() {
    return Level::SelectedLevel();
}

}  // namespace brimful
