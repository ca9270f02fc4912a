#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> Font::DefaultFontPaths() {
    return {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", FallbackFontPath()};
}

std::string Font::FallbackFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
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
    f->sizes_[{16, false}] = probe;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // Kept for the whole run, with its glyphs.
    static std::shared_ptr<Font> shared;
    static bool tried = false;
    // Looked for once: a missing font is reported once, not at every frame that draws text.
    if (shared || tried) return shared;
    tried = true;
    std::shared_ptr<Font> primary;
    std::shared_ptr<Font> fallback;
    for (const std::string& p : DefaultFontPaths()) {
        if (!std::filesystem::exists(p)) continue;
        auto f = Load(p);
        if (!f) continue;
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
    return f ? static_cast<float>(TTF_FontAscent(f)) * size / static_cast<float>(w) : size * 0.8f;
}

float Font::Descent(float size) {
    int w = Whole(size);
    TTF_Font* f = At(w, false);
    return f ? static_cast<float>(-TTF_FontDescent(f)) * size / static_cast<float>(w) : size * 0.2f;
}

float Font::LineHeight(float size) {
    int w = Whole(size);
    TTF_Font* f = At(w, false);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) * size / static_cast<float>(w) : size * 1.2f;
}

bool Font::HasGlyph(char32_t codepoint) {
    TTF_Font* f = At(16, false);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

float Font::Advance(char32_t codepoint, float size, bool bold) {
    int w = Whole(size);
    if (!HasGlyph(codepoint) && fallback_ && fallback_->HasGlyph(codepoint))
        return fallback_->Advance(codepoint, size, bold);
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
    if (!HasGlyph(codepoint) && fallback_ && fallback_->HasGlyph(codepoint))
        return fallback_->GetGlyph(codepoint, pixelSize, bold);
    Glyph g;
    g.advance = Advance(codepoint, static_cast<float>(pixelSize), bold);
    if (TTF_Font* f = At(pixelSize, bold)) {
        if (codepoint != U' ' && codepoint != U'\t') {
            SDL_Surface* s =
                TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
            if (s) {
                g.texture = Texture::FromSurface(s);
                g.width = s->w;
                g.height = s->h;
                SDL_FreeSurface(s);
            }
        }
    }
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

std::u32string Font::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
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
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
