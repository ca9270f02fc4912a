#pragma once

namespace brimful {

// The coarse state of a level: built and not yet touched (the build sets it), playing (from the first
// press on the level), won (input and checks stop).
enum class GameState { Preparation = 0, Start = 1, End = 2 };

}  // namespace brimful
