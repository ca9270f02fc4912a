#include "engine/ui/UIGlyphAtlas.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

// One page filled shelf by shelf: a glyph goes on the first shelf of a fitting height with room left, or
// on a new shelf below the last.
struct UIGlyphAtlas::Page {
    std::shared_ptr<Texture> texture;
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    int nextY = 0;
};

UIGlyphAtlas& UIGlyphAtlas::For(const std::shared_ptr<Font>& font) {
    struct Entry {
        std::weak_ptr<Font> font;
        std::unique_ptr<UIGlyphAtlas> atlas;
    };
    static std::map<const Font*, Entry> atlases;
    Entry& e = atlases[font.get()];
    // A font made at the address of one that died gets a fresh atlas.
    if (!e.atlas || e.font.expired()) {
        e.font = font;
        e.atlas = std::make_unique<UIGlyphAtlas>(font);
    }
    return *e.atlas;
}

UIGlyphAtlas::UIGlyphAtlas(std::shared_ptr<Font> font) : font_(font) {}

const Texture* UIGlyphAtlas::PageTexture(int page) const {
    return page >= 0 && page < PageCount() ? pages_[page]->texture.get() : nullptr;
}

bool UIGlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int kPad = 1;
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& pg = *pages_[p];
        for (auto& s : pg.shelves) {
            // Shelves much taller than the glyph would waste most of their height.
            if (s.height >= h && s.height <= h * 2 + 4 && s.x + w + kPad <= kPageSize) {
                page = static_cast<int>(p);
                x = s.x;
                y = s.y;
                s.x += w + kPad;
                return true;
            }
        }
        if (pg.nextY + h + kPad <= kPageSize) {
            pg.shelves.push_back({pg.nextY, h, w + kPad});
            page = static_cast<int>(p);
            x = 0;
            y = pg.nextY;
            pg.nextY += h + kPad;
            return true;
        }
    }
    auto pg = std::make_unique<Page>();
    // Transparent white, so that the edges of glyphs blend towards their own colour.
    pg->texture = Texture::Create(kPageSize, kPageSize, Color32{255, 255, 255, 0});
    pg->texture->SetName("glyph atlas");
    pages_.push_back(std::move(pg));
    return Place(w, h, page, x, y);
}

const UIGlyphAtlas::GlyphImage& UIGlyphAtlas::Glyph(char32_t c, int px, bool bold) {
    auto key = std::make_tuple(c, px, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphImage& img = glyphs_[key];
    std::shared_ptr<Font> font = font_.lock();
    if (!font || c < 0x20 || c == 0x7F) return img;
    const Font::Glyph* g = font->GetGlyph(c, px, bold);
    if (!g || !g->texture) return img;
    const Texture& src = *g->texture;
    const int sw = src.Width(), sh = src.Height();
    // Rows counted from the top, as the glyph picture was rendered.
    auto alphaAt = [&](int x, int yTop) { return src.GetPixel(x, sh - 1 - yTop).a; };
    int x0 = sw, x1 = -1, y0 = sh, y1 = -1;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return img;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int page, ax, ay;
    if (!Place(w, h, page, ax, ay)) return img;
    Texture& dst = *pages_[page]->texture;
    Color32* out = dst.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[(kPageSize - 1 - (ay + y)) * kPageSize + ax + x] = {255, 255, 255, alphaAt(x0 + x, y0 + y)};
    dst.ApplyRows(kPageSize - ay - h, h);
    // The inked part keeps its place against the pen: the glyph picture's bearing, moved by the cut.
    img = {page, ax, ay, w, h, static_cast<float>(g->left + x0), static_cast<float>(g->top - y0)};
    return img;
}

}  // namespace engine
