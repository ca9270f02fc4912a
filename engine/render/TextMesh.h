#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;

// Text drawn in the world at its object, turned and scaled with it. The em of the font is
// characterSize × fontSize ÷ 10 world units high; glyphs are rasterised at the size they cover on the
// target, so the text stays sharp at any zoom. Lines break at '\n'.
class TextMesh : public Renderer {
public:
    BRIMFUL_COMPONENT(TextMesh)

    // How lines of different widths line up.
    enum class Alignment { Left, Center, Right };

    std::string text;
    // None: the default font.
    std::shared_ptr<Font> font;
    int fontSize = 10;
    float characterSize = 1.0f;
    Color color = Color::White();
    // Which point of the text's block sits at the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    // Multiplies the font's distance between lines.
    float lineSpacing = 1.0f;

    // World height of the em.
    float EmHeight() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
    // Size of the text's block in local world units.
    Vector2 LocalSize();

    void Draw(RenderContext& context) override;

private:
    Font* ResolvedFont();
};

}  // namespace engine
