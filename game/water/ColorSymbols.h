#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/util/Event.h"

namespace engine {
class Sprite;
}

namespace brimful {

// The player's colour-symbol switch and the symbol pictures. With the switch on, every glass's marker
// shows the symbol of the colour it wants, every pipe's cap the symbol of its colour and the water in a
// glass the symbol of the colour it holds, so that colours can be told apart by shape as well. The switch
// is kept in the settings store (off when it was never set, or while the store is not open); the items
// listen to onChanged, so a change shows at once in a running level.
class ColorSymbols {
public:
    // The settings store's key of the switch (a boolean).
    static constexpr std::string_view Key = "color_symbols";
    // A symbol's picture in the art folder is this prefix followed by the symbol's name.
    static constexpr std::string_view PicturePrefix = "symbol_";
    // World size of a symbol (square).
    static constexpr float Size = 0.42f;

    // Whether the symbols are shown.
    static bool Enabled();
    // Sets the switch in the store (when it is open) and tells onChanged when the value changed.
    static void SetEnabled(bool on);
    // Raised with the new value whenever SetEnabled changes the switch.
    static Event<bool>& onChanged();

    // The picture's name of a symbol ("symbol_star" for "star"); empty for no symbol.
    static std::string PictureName(std::string_view symbol);
    // The sprite of a symbol, Size world units across and pivoted in its middle, shared by every user;
    // nullptr for no symbol. A picture that cannot be read gives a clear sprite (the loader says so once).
    static std::shared_ptr<engine::Sprite> SpriteOf(std::string_view symbol);
    // The symbol whose sprite this is; empty for none or a sprite of no symbol.
    static std::string SymbolOf(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace brimful
