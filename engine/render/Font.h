#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

// A TrueType font through SDL2_ttf, with its glyphs rasterised once per pixel size and style and kept.
// Sizes are in pixels of the em; measurements at a size that is not whole are those of the nearest whole
// size, scaled. Characters the font lacks are taken from the fallback font, when one is set (the default
// font falls back on DejaVu Sans); characters no font has take no room and draw nothing (a warning names
// each once). Bold is drawn with the bold face when one is set, else thickened from this face.
class Font {
public:
    // One rasterised character: a white picture to tint covering the glyph's box, and the pen's advance,
    // in pixels of the size it was made for. The picture's top-left corner goes at (pen x + left,
    // baseline + top), y up: left is the left bearing (negative where the ink reaches back past the pen,
    // as a 'j' does), top the height of the box above the baseline (above the ascent for accented
    // capitals).
    struct Glyph {
        std::shared_ptr<Texture> texture;  // none for characters with nothing to draw (space)
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        float advance = 0.0f;
    };

    // Opens a font file; nullptr (with "Font could not be loaded: <path> (<reason>)") when it cannot.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The game's rounded font (Comfortaa) with DejaVu Sans behind it; the first that can be opened of
    // the two when the other is missing. Shared; nullptr only when neither exists.
    static std::shared_ptr<Font> Default();
    // Where the default font and its fallback are looked for.
    static std::vector<std::string> DefaultFontPaths();
    static std::string FallbackFontPath();
    // The bold faces of the default font and of its fallback, used when installed.
    static std::string DefaultBoldFontPath();
    static std::string FallbackBoldFontPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path_; }
    void SetFallback(std::shared_ptr<Font> fallback) { fallback_ = std::move(fallback); }
    const std::shared_ptr<Font>& Fallback() const { return fallback_; }
    // The face bold text of this font is drawn with (none: bold is thickened from this face).
    void SetBoldFace(std::shared_ptr<Font> bold) { boldFace_ = std::move(bold); }
    const std::shared_ptr<Font>& BoldFace() const { return boldFace_; }

    // --- measuring, in pixels of the given em size ---
    float Ascent(float size);
    float Descent(float size);  // positive, below the baseline
    float LineHeight(float size);
    float Advance(char32_t codepoint, float size, bool bold = false);
    // Width of one line of UTF-8 text (no wrapping; line breaks are not measured).
    float MeasureWidth(std::string_view utf8, float size, bool bold = false);
    // Whether the font (not its fallback) has the character.
    bool HasGlyph(char32_t codepoint);

    // The rasterised character at a whole pixel size (from the fallback when this font lacks it, from
    // the bold face for bold); never nullptr.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, bool bold = false);
    // Glyphs made so far (cache size).
    int CachedGlyphCount() const { return static_cast<int>(glyphs_.size()); }

    // Decodes UTF-8; broken bytes read as U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    Font() = default;
    // The SDL_ttf font at a whole pixel size and style, opened on first use.
    TTF_Font* At(int pixelSize, bool bold);
    static int Whole(float size);
    // The font whose face draws the character, and whether that face is to be thickened for bold;
    // nullptr when no font in the chain has it.
    Font* Drawer(char32_t codepoint, bool& bold);

    std::string path_;
    std::shared_ptr<Font> fallback_;
    std::shared_ptr<Font> boldFace_;
    std::set<char32_t> reportedMissing_;
    std::map<std::pair<int, bool>, TTF_Font*> sizes_;
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
};

}  // namespace engine
