/*
 * Loads fonts through SDL_ttf, measures text and rasterises single characters into textures. Both
 * Advance and GetGlyph first ask Drawer which face supplies a character: this font, its bold face
 * or one further down the fallback chain. They then hand the call to that font, so measured and
 * drawn text agree and each font caches only what its own face draws. At opens SDL_ttf handles per
 * size and style on demand, and the font owns them until it is destroyed.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Starts SDL_ttf on the first load; if it is already running, the early return avoids a second
// TTF_Init.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

// The order counts: Default makes the first path that opens the primary font, and recognises the
// rounded face by comparing with front().
std::vector<std::string> Font::DefaultFontPaths() {
    return {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", FallbackFontPath()};
}

std::string Font::FallbackFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::string Font::DefaultBoldFontPath() {
    return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

std::string Font::FallbackBoldFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    if (!EnsureTtf()) return nullptr;
    // Opened once here to report a bad file at once; sizes are opened as they are asked for.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        Log::Error("Font could not be loaded: " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->path_ = path;
    // The probe handle goes into the size cache, which then owns it. At(16, false) therefore finds
    // it already open in every loaded font.
    f->sizes_[{16, false}] = probe;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // Kept for the whole run, with its glyphs.
    static std::shared_ptr<Font> shared;
    static bool tried = false;
    // Looked for once: a missing font is reported once, not at every frame that draws text.
    if (shared || tried) return shared;
    // Set before loading, so that after a failure later calls return the empty pointer straight
    // away.
    tried = true;
    std::shared_ptr<Font> primary;
    std::shared_ptr<Font> fallback;
    for (const std::string& p : DefaultFontPaths()) {
        if (!std::filesystem::exists(p)) continue;
        auto f = Load(p);
        if (!f) continue;
        // The first font that opens becomes primary and the next one its fallback. If only DejaVu
        // Sans opens, it is primary itself and has no fallback.
        if (!primary)
            primary = f;
        else if (!fallback && p != primary->path_)
            fallback = f;
    }
    if (!primary) {
        Log::Error("No font found: " + DefaultFontPaths().front() + " and " + FallbackFontPath() +
                   " are missing");
        return nullptr;
    }
    // A designed bold face looks better than a thickened regular one; without it bold is thickened.
    auto boldFaceOf = [](const std::shared_ptr<Font>& f) -> std::shared_ptr<Font> {
        if (!f) return nullptr;
        // A path that is neither of the two known ones gives an empty string, hence no bold face.
        std::string bold = f->path_ == FallbackFontPath()           ? FallbackBoldFontPath()
                           : f->path_ == DefaultFontPaths().front() ? DefaultBoldFontPath()
                                                                    : std::string();
        return !bold.empty() && std::filesystem::exists(bold) ? Load(bold) : nullptr;
    };
    primary->SetBoldFace(boldFaceOf(primary));
    if (fallback) fallback->SetBoldFace(boldFaceOf(fallback));
    primary->SetFallback(fallback);
    shared = primary;
    return primary;
}

Font::~Font() {
    // Fonts may outlive the font library only at process exit, when closing them is moot.
    if (!TTF_WasInit()) return;
    for (auto& [key, f] : sizes_)
        TTF_CloseFont(f);
}

// Rounds to the nearest size SDL_ttf can open. The lower bound of 1 also keeps the measuring
// methods from dividing by zero. They scale by size / Whole(size): at 12.4 the 12 pixel face is
// measured, and an advance of 7 becomes 7 × 12.4 / 12, about 7.23.
int Font::Whole(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 1000);
}

TTF_Font* Font::At(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!f) {
        Log::Error("Font could not be opened at size " + std::to_string(pixelSize) + ": " + path_ + " (" +
                   TTF_GetError() + ")");
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    sizes_[key] = f;
    return f;
}

float Font::Ascent(float size) {
    int w = Whole(size);
    TTF_Font* f = At(w, false);
    // When the face cannot be opened, fixed shares of the em stand in, so layout still gets usable
    // numbers: 0.8 here, 0.2 for the descent and 1.2 for the line height.
    return f ? static_cast<float>(TTF_FontAscent(f)) * size / static_cast<float>(w) : size * 0.8f;
}

float Font::Descent(float size) {
    int w = Whole(size);
    TTF_Font* f = At(w, false);
    // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned to
    // make it positive.
    return f ? static_cast<float>(-TTF_FontDescent(f)) * size / static_cast<float>(w) : size * 0.2f;
}

float Font::LineHeight(float size) {
    int w = Whole(size);
    TTF_Font* f = At(w, false);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) * size / static_cast<float>(w) : size * 1.2f;
}

bool Font::HasGlyph(char32_t codepoint) {
    // Which characters a face has does not depend on size or style, so the handle opened by Load
    // answers for all of them.
    TTF_Font* f = At(16, false);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

// On return, bold tells whether the chosen face must still be thickened. It is cleared when a real
// bold face is picked, since thickening that too would make it doubly bold.
Font* Font::Drawer(char32_t codepoint, bool& bold) {
    if (!HasGlyph(codepoint)) {
        if (fallback_) return fallback_->Drawer(codepoint, bold);
        // The end of the chain: nobody has it. Control characters are the layout's business.
        bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
        // insert reports true only for a new entry, which limits the warning to one per character.
        // The set used is that of the last font in the chain.
        if (!control && reportedMissing_.insert(codepoint).second) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
            Log::Warning(std::string("No font has the character ") + hex + "; it is left out");
        }
        return nullptr;
    }
    // The bold face is used only if it has the character itself; otherwise this regular face draws
    // it thickened.
    if (bold && boldFace_ && boldFace_->HasGlyph(codepoint)) {
        bold = false;
        return boldFace_.get();
    }
    return this;
}

float Font::Advance(char32_t codepoint, float size, bool bold) {
    Font* drawer = Drawer(codepoint, bold);
    if (!drawer) return 0.0f;
    // Passes on the bold flag as Drawer left it. The chosen font then finds itself as drawer, so
    // the call goes no further.
    if (drawer != this) return drawer->Advance(codepoint, size, bold);
    int w = Whole(size);
    TTF_Font* f = At(w, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f ||
        TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return size * 0.5f;
    return static_cast<float>(advance) * size / static_cast<float>(w);
}

float Font::MeasureWidth(std::string_view utf8, float size, bool bold) {
    float width = 0.0f;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Only the first line counts: "ab\ncd" measures as "ab".
        if (c == U'\n') break;
        width += Advance(c, size, bold);
    }
    return width;
}

const Font::Glyph* Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_tuple(codepoint, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    bool thicken = bold;
    Font* drawer = Drawer(codepoint, thicken);
    if (!drawer) {
        // One shared empty glyph, with no picture and zero advance, lets callers use the result
        // without a null check. It is not put in the cache.
        static const Glyph kNothing;
        return &kNothing;
    }
    // Delegated before anything is stored, so the glyph lands in the cache of the font that draws
    // it.
    if (drawer != this || thicken != bold) return drawer->GetGlyph(codepoint, pixelSize, thicken);
    Glyph g;
    g.advance = Advance(codepoint, static_cast<float>(pixelSize), bold);
    TTF_Font* f = At(pixelSize, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // An empty box, as for a space, skips rasterising; the glyph keeps its advance and has no
    // texture.
    if (f &&
        TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0 &&
        maxx > minx && maxy > miny) {
        SDL_Surface* s =
            TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
        if (s) {
            // SDL_ttf lays the glyph out as a line of text: the pen is moved right of the picture's left
            // edge by as much as the ink reaches left of it, and the baseline lies at the ascent below
            // the top, or lower for glyphs rising above the ascent. Only the glyph's box is kept.
            const int penX = std::max(0, -minx);
            const int baselineY = std::max(TTF_FontAscent(f), maxy);
            // For example, minx -2, maxx 5, miny -3, maxy 10 and ascent 12 give penX 2 and
            // baselineY 12, so the box starts at (0, 2) and is 7 by 13.
            SDL_Rect box{penX + minx, baselineY - maxy, maxx - minx, maxy - miny};
            SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (cut) {
                // Copies the pixels with their alpha unchanged. Blending onto the transparent
                // surface would darken the white at soft edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s, &box, cut, nullptr);
                g.texture = Texture::FromSurface(cut);
                g.width = box.w;
                g.height = box.h;
                g.left = minx;
                g.top = maxy;
                SDL_FreeSurface(cut);
            }
            SDL_FreeSurface(s);
        }
    }
    // Map entries stay where they are as others are added, so the returned pointer remains valid
    // while this font lives.
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

std::u32string Font::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below reads past
        // it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n >> 6) != 0x2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so a valid character right after it survives: C3 41 reads
            // as U+FFFD, then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
