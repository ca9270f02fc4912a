#include "game/water/ColorSymbols.h"

#include <map>

#include "engine/render/Sprite.h"
#include "game/store/SecurePrefs.h"
#include "game/util/Art.h"

namespace brimful {

namespace {

// Pixels a symbol is rasterised at: sharp on a phone, where a world unit is about 120 pixels.
constexpr int kPixels = 96;

std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>& Sprites() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
    return sprites;
}

}  // namespace

bool ColorSymbols::Enabled() {
    return SecurePrefs::IsInitialized() && SecurePrefs::GetBool(Key);
}

void ColorSymbols::SetEnabled(bool on) {
    // Without an open store there is nowhere to keep it: the switch stays as it is and nobody is told.
    if (Enabled() == on || !SecurePrefs::IsInitialized()) return;
    SecurePrefs::SetBool(Key, on);
    onChanged().Invoke(on);
}

Event<bool>& ColorSymbols::onChanged() {
    static Event<bool> event;
    return event;
}

std::string ColorSymbols::PictureName(std::string_view symbol) {
    if (symbol.empty()) return {};
    return std::string(PicturePrefix) + std::string(symbol);
}

std::shared_ptr<engine::Sprite> ColorSymbols::SpriteOf(std::string_view symbol) {
    if (symbol.empty()) return nullptr;
    auto& sprites = Sprites();
    auto it = sprites.find(symbol);
    if (it == sprites.end())
        it = sprites
                 .emplace(std::string(symbol),
                          Art::LoadSquareSprite(PictureName(symbol), kPixels, {0.5f, 0.5f}, Size))
                 .first;
    return it->second;
}

std::string ColorSymbols::SymbolOf(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return {};
    for (const auto& [symbol, s] : Sprites())
        if (s == sprite) return symbol;
    return {};
}

}  // namespace brimful
