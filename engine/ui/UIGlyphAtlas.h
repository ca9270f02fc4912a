#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

class Font;
class Texture;

// The glyphs labels draw with one font, packed into large textures so that a label draws in one batch:
// each character at each pixel size and style is taken from the font's glyph cache once, cut down to its
// inked part and copied into an atlas page (white, coverage in alpha, so vertex colours tint it).
class UIGlyphAtlas {
public:
    // Where a glyph's image lies in its page (top-left pixel coordinates, as texture coordinates run) and
    // how it sits against the pen (pixels, y up): the image's upper-left corner is at pen + (left, top)
    // on the baseline. Page -1: nothing to draw (spaces, control characters).
    struct GlyphImage {
        int page = -1;
        int x = 0, y = 0, width = 0, height = 0;
        float left = 0.0f, top = 0.0f;
    };

    // Side of a square page in pixels.
    static constexpr int kPageSize = 1024;

    // The atlas of a font, made on first use and kept while the font lives.
    static UIGlyphAtlas& For(const std::shared_ptr<Font>& font);

    explicit UIGlyphAtlas(std::shared_ptr<Font> font);
    UIGlyphAtlas(const UIGlyphAtlas&) = delete;
    UIGlyphAtlas& operator=(const UIGlyphAtlas&) = delete;

    // A character's image at a whole pixel size, copied into a page on first use.
    const GlyphImage& Glyph(char32_t codepoint, int pixelSize, bool bold);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // A page; applied (marked for upload) whenever it gets new glyphs.
    const Texture* PageTexture(int page) const;

private:
    struct Page;
    bool Place(int w, int h, int& page, int& x, int& y);

    std::weak_ptr<Font> font_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::map<std::tuple<char32_t, int, bool>, GlyphImage> glyphs_;
};

}  // namespace engine
