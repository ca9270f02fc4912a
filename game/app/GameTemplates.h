#pragma once

namespace brimful {

// The one list of the game's templates: the flow of each level type and every item kind a level file can
// name (the water drop and the glass, the pipe, the props and shapes, the drawing controller and its
// lines). The game, the level tool and the tests register them through here, so all of them build the
// same levels.
class GameTemplates {
public:
    // Sets the game's qualified type names (Global::TypeNamePrefix) and registers (or replaces) every
    // template.
    static void Register();
};

}  // namespace brimful
