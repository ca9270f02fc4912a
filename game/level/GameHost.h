#pragma once

namespace brimful {

class Chapter;

// What the game scene needs of the application that runs it: the chapter chain levels are read from and
// a reload of the game scene. The application registers itself while it lives, so the level layer never
// reaches up to it.
class GameHost {
public:
    virtual ~GameHost() = default;

    // First chapter of the main level chain, or nullptr.
    virtual Chapter* MainChapter() const = 0;
    // Unloads the game scene and loads it again.
    virtual void ResetGame() = 0;

    // The host that runs now, or nullptr.
    static GameHost* Current() { return current_; }
    // Makes host the current one; nullptr clears it.
    static void SetCurrent(GameHost* host) { current_ = host; }

private:
    static inline GameHost* current_ = nullptr;
};

}  // namespace brimful
