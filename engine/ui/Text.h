#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

// A text label in its object's rectangle: the text (optionally with <b>, <color> and <size> tags) in a
// font at a size in canvas units, aligned by a text anchor, wrapped at the rectangle's width or running
// over it, with extra character and line spacing in hundredths of the size. The graphic's colour colours
// the text; a colour tag replaces it for its part (the press tint and group alpha still apply). The
// layout is kept until something it depends on changes, including the screen pixels per unit, which
// decide the pixel size glyphs are drawn at.
class Text : public Graphic {
public:
    BRIMFUL_COMPONENT(Text)

    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };
    enum class FontStyle { Normal, Bold };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // Sets the text to TextFormat::Format(format, args...) ("{0:n0}" groups digits).
    template <class... Args>
    void SetTextFormat(std::string_view format, const Args&... args) {
        SetText(TextFormat::Format(format, args...));
    }

    // The font (the default font when none is set; nullptr only when no font is installed, and then the
    // text is measured roughly and not drawn).
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    // Size in canvas units; sizes that are not positive numbers are refused with an error line.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    // Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
    HorizontalWrapMode HorizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    // Truncate leaves out lines that do not fit the rectangle's height; Overflow draws them anyway.
    VerticalWrapMode VerticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float CharacterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float spacing);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on);

    // Width of the text on one line per line break (no wrapping), and the height of the text as it is
    // laid out in the rectangle's width; canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Lays the text out now (instead of when it is next measured or drawn).
    void Rebuild();
    // The current layout in the rectangle's local space, lines left out by truncation removed.
    const TextLayout::Result& Layout() const;
    // Screen pixels per canvas unit the label is drawn at (from its Transform).
    float PixelsPerUnit() const;
    // Whether glyphs are taken at the canvas's pixels per unit instead of the label's own: a label whose
    // objects animate their scale (a pop-in, a zoom) keeps its glyphs and is drawn scaled, instead of
    // rasterising new glyphs at every step. At a scale of 1 below the canvas it draws the same either way.
    bool GlyphsAtCanvasScale() const { return glyphsAtCanvasScale_; }
    void SetGlyphsAtCanvasScale(bool on);

    void PopulateMesh(UIMesh& mesh, Color color) const override;
    void PopulateMeshes(std::vector<UIMesh>& meshes, Color color) const override;

private:
    TextLayout::Result Compute(const Rect& rect, bool wrap, bool truncate) const;
    void MarkDirty() { dirty_ = true; }
    // Screen pixels per canvas unit the glyphs are taken at.
    float GlyphPixelsPerUnit() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 14.0f;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
    float characterSpacing_ = 0.0f;
    float lineSpacing_ = 0.0f;
    bool richText_ = true;
    bool glyphsAtCanvasScale_ = false;

    mutable TextLayout::Result layout_;
    mutable bool dirty_ = true;
    mutable Rect layoutRect_{};
    mutable float layoutScale_ = 0.0f;
};

}  // namespace engine
