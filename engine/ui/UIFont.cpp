/*
 * Loads typefaces through SDL_ttf, measures their characters and draws glyphs into shared atlas
 * pages. Faces are kept in order of preference, and a character comes from the first one that
 * covers it. Advance and Glyph share the same path: clamp the size, look in a cache, choose a
 * face, open it at that size, and remember the outcome. Glyph goes on to trim the rendered image,
 * find room with Place and copy the alpha into the page's texture. When no face can be loaded, the
 * measurements fall back to fixed shares of the pixel size and glyphs have no image.
 */
#include "engine/ui/UIFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// An empty file counts as a failure too, so a successful read leaves at least one byte.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Covers the codes below the space, tab and line breaks among them, and DEL. They get no advance
// and no image.
bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

// Filled with the system's faces on first use; the reference lets SetDefaultFaces replace the
// list.
std::vector<UIFont::FaceFiles>& DefaultFaceList() {
    static std::vector<UIFont::FaceFiles> faces = UIFont::SystemDefaultFaces();
    return faces;
}

std::unique_ptr<UIFont>& DefaultFont() {
    static std::unique_ptr<UIFont> font;
    return font;
}

}  // namespace

// One typeface: the file bytes (SDL_ttf reads from them for as long as a size is open) and the sizes
// opened so far.
struct UIFont::Face {
    std::string name;
    std::vector<uint8_t> regular;
    std::vector<uint8_t> bold;
    TTF_Font* probe = nullptr;  // for coverage questions, at one size
    // Keyed by pixel size and boldness. A null entry records a size that could not be opened.
    std::map<std::pair<int, bool>, TTF_Font*> sizes;

    // The fonts are closed in the body, while the byte vectors they read from still exist; members
    // are destroyed only after it.
    ~Face() {
        for (auto& [key, f] : sizes)
            TTF_CloseFont(f);
        if (probe) TTF_CloseFont(probe);
    }
    bool Provides(char32_t c) const {
        return probe && TTF_GlyphIsProvided32(probe, static_cast<Uint32>(c)) != 0;
    }
};

// One atlas page filled shelf by shelf: a glyph goes on the first shelf tall enough with room left, or on
// a new shelf below the last.
struct UIFont::Page {
    std::shared_ptr<Texture> texture;
    struct Shelf {
        // y and height are fixed when the shelf is opened; x is the next free column.
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    // First row below the last shelf, its padding included.
    int nextY = 0;
};

// A face that cannot be read or opened is skipped and the rest still load. A failed bold file is
// only a warning: the bold bytes stay empty and Open thickens the regular face instead.
UIFont::UIFont(std::vector<FaceFiles> files) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Font engine could not start: ") + TTF_GetError());
        return;
    }
    for (const FaceFiles& f : files) {
        auto face = std::make_unique<Face>();
        face->name = f.regular;
        if (!ReadFile(f.regular, face->regular)) {
            Log::Error("Font file could not be read: " + f.regular);
            continue;
        }
        if (!f.bold.empty() && !ReadFile(f.bold, face->bold))
            Log::Warning("Bold font file could not be read: " + f.bold);
        // SDL_RWFromConstMem does not copy the bytes, so they must not change while the font is
        // open. The 1 makes SDL_ttf close the stream itself; 32 is the probe's size.
        face->probe = TTF_OpenFontRW(
            SDL_RWFromConstMem(face->regular.data(), static_cast<int>(face->regular.size())), 1, 32);
        if (!face->probe) {
            Log::Error("Font file is not a usable font: " + f.regular);
            continue;
        }
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) Log::Error("No font could be loaded; labels are measured roughly and not drawn");
}

UIFont::~UIFont() = default;

std::vector<UIFont::FaceFiles> UIFont::SystemDefaultFaces() {
    return {
        {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
         "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
}

// Built on the first call and then kept until SetDefaultFaces.
UIFont* UIFont::Default() {
    auto& font = DefaultFont();
    if (!font) font = std::make_unique<UIFont>(DefaultFaceList());
    return font.get();
}

// Destroys the current default font, so pointers obtained from Default, and glyph references or
// page textures held through them, must not be used afterwards. The next Default call loads the
// new faces.
void UIFont::SetDefaultFaces(std::vector<FaceFiles> faces) {
    DefaultFaceList() = std::move(faces);
    DefaultFont().reset();
}

// The negated test also catches NaN. Other sizes round to the nearest pixel, halves upwards,
// before they are limited to the range.
int UIFont::ClampPixelSize(float size) {
    if (!(size > 0.0f)) return kMinPixelSize;
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
}

// face must be a valid index into faces_; the callers check that. Returns null when the font
// cannot be opened at this size.
TTF_Font* UIFont::Open(int face, int pixelSize, bool bold) {
    Face& f = *faces_[face];
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = f.sizes.find(key); it != f.sizes.end()) return it->second;
    const std::vector<uint8_t>& bytes = bold && !f.bold.empty() ? f.bold : f.regular;
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    if (font) {
        // Light hinting snaps outlines only vertically, so advances stay proportional across sizes and a
        // label keeps its shape when the canvas scale changes.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // Without a bold file, SDL_ttf thickens the regular outlines.
        if (bold && f.bold.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failure is stored as well, so it is not tried again on every call.
    f.sizes[key] = font;
    return font;
}

// Two passes: a later face that has the character wins over an earlier one that has only the
// replacement sign. -1 means that neither was found.
int UIFont::FaceFor(char32_t c) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->Provides(c)) return static_cast<int>(i);
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->Provides(kReplacement)) return static_cast<int>(i);
    return -1;
}

// Must search in the same order as FaceFor, so that the code point returned is one the chosen face
// has. '?' is reached only where FaceFor gives -1, and then nothing is looked up.
char32_t UIFont::Resolve(char32_t c) const {
    for (const auto& f : faces_)
        if (f->Provides(c)) return c;
    for (const auto& f : faces_)
        if (f->Provides(kReplacement)) return kReplacement;
    return U'?';
}

// Line measurements come from the first face at regular weight, so a bold or substituted character
// does not change the line distance. Without a font, 20 pixels give an ascent of 16, a descent of
// 4 and a line skip of 24.
float UIFont::Ascent(int px) {
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    if (faces_.empty()) return 0.8f * px;
    TTF_Font* f = Open(0, px, false);
    return f ? static_cast<float>(TTF_FontAscent(f)) : 0.8f * px;
}

float UIFont::Descent(int px) {
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    if (faces_.empty()) return 0.2f * px;
    TTF_Font* f = Open(0, px, false);
    // SDL_ttf reports the descent as negative below the baseline; callers here expect a positive
    // depth.
    return f ? static_cast<float>(-TTF_FontDescent(f)) : 0.2f * px;
}

float UIFont::LineSkip(int px) {
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    if (faces_.empty()) return 1.2f * px;
    TTF_Font* f = Open(0, px, false);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 1.2f * px;
}

float UIFont::Advance(char32_t c, int px, bool bold) {
    if (IsControl(c)) return 0.0f;
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_tuple(c, px, bold);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    // The estimate stays, and is cached, when no face or metrics are available: at 20 pixels a
    // space takes 6 and other characters 11.
    float adv = (c == U' ' ? 0.3f : 0.55f) * px;
    int face = FaceFor(c);
    if (face >= 0) {
        if (TTF_Font* f = Open(face, px, bold)) {
            int minx, maxx, miny, maxy, a;
            if (TTF_GlyphMetrics32(f, static_cast<Uint32>(Resolve(c)), &minx, &maxx, &miny, &maxy, &a) == 0)
                adv = static_cast<float>(a);
        }
    }
    advances_[key] = adv;
    return adv;
}

// Finds room for a w by h image and returns its top-left corner, counted from the top of the page.
// One empty pixel to the right and below keeps neighbours apart when the texture is filtered.
// Returns false only for an image too large for a whole page.
bool UIFont::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int kPad = 1;
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& pg = *pages_[p];
        for (auto& s : pg.shelves) {
            // The upper limit keeps small glyphs from wasting tall shelves: a height of 10 accepts
            // shelves from 10 to 24.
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
    // Goes one level deep at most: the size check above ensures that the new, empty page can take
    // the image.
    return Place(w, h, page, x, y);
}

const UIFont::GlyphImage& UIFont::Glyph(char32_t c, int px, bool bold) {
    px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
    auto key = std::make_tuple(c, px, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The entry is made before drawing, so each early return below leaves a default image in the
    // cache and the glyph is not tried again.
    GlyphImage& img = glyphs_[key];
    if (IsControl(c)) return img;
    int face = FaceFor(c);
    TTF_Font* f = face >= 0 ? Open(face, px, bold) : nullptr;
    if (!f) return img;
    Uint32 cp = static_cast<Uint32>(Resolve(c));
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return img;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!raw) return img;
    // RGBA32 means the bytes in the order red, green, blue, alpha on any machine, which the offset
    // 3 below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return img;
    // Keep only the inked part: the rendered surface spans the whole line height.
    SDL_LockSurface(s);
    auto alphaAt = [s](int x, int y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    // The box starts inside out, so x1 is still -1 after the scan when nothing is inked, as for a
    // space, and no atlas room is used.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page, ax, ay;
        if (Place(w, h, page, ax, ay)) {
            Texture& tex = *pages_[page]->texture;
            // Texture rows run from the bottom; atlas places are counted from the top.
            Color32* dst = tex.Pixels();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    dst[(kPageSize - 1 - (ay + y)) * kPageSize + ax + x] = {255, 255, 255,
                                                                            alphaAt(x0 + x, y0 + y)};
            tex.Apply();
            // SDL_ttf starts the surface at the glyph's left edge when it reaches left of the pen, and
            // its top at the ascent or the glyph's top, whichever is higher.
            float originLeft = static_cast<float>(std::min(0, minx));
            float originTop = static_cast<float>(std::max(TTF_FontAscent(f), maxy));
            // left and top are measured from the pen on the baseline. With an origin of 0 and 15
            // and ink starting at column 2 and row 4, they are 2 and 11.
            img = {page, ax, ay, w, h, originLeft + x0, originTop - y0};
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

// Null for a page number out of range, which callers take as nothing to draw.
const Texture* UIFont::PageTexture(int page) const {
    return page >= 0 && page < PageCount() ? pages_[page]->texture.get() : nullptr;
}

}  // namespace engine
