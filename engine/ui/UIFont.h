#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine {

class Texture;

// A typeface for labels, read from TrueType files through SDL_ttf: a primary face and fallback faces
// for the characters it lacks, each with an optional bold file (without one, bold is synthesised).
// Metrics are taken at whole pixel sizes; glyph images are rasterised on first use and kept in atlas
// pages (white with the coverage in alpha, so a vertex colour tints them). A font whose files cannot be
// read logs one error and still measures text with rough built-in proportions, drawing nothing.
class UIFont {
public:
    // One face: its regular file and an optional bold file ("" for none).
    struct FaceFiles {
        std::string regular;
        std::string bold;
    };
    // Where a glyph's image lies in its atlas page and how it sits against the pen (pixels, y up): the
    // image's upper-left corner is at pen + (left, top) on the baseline.
    struct GlyphImage {
        int page = -1;
        int x = 0, y = 0, width = 0, height = 0;
        float left = 0.0f, top = 0.0f;
    };

    // Side of a square atlas page in pixels.
    static constexpr int kPageSize = 1024;
    // Pixel sizes are clamped to this range.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    explicit UIFont(std::vector<FaceFiles> faces);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    // The labels' default font: the rounded face with a wide-coverage fallback, loaded on first use.
    static UIFont* Default();
    // Replaces the files the default font is read from (the next Default() reads them).
    static void SetDefaultFaces(std::vector<FaceFiles> faces);
    // The Debian font files of the default font.
    static std::vector<FaceFiles> SystemDefaultFaces();

    // At least one face could be read.
    bool IsLoaded() const { return !faces_.empty(); }

    // Metrics at a pixel size: height above and depth below the baseline (both positive), distance
    // between baselines, and a character's advance (0 for line breaks and other control characters).
    float Ascent(int pixelSize);
    float Descent(int pixelSize);
    float LineSkip(int pixelSize);
    float Advance(char32_t codepoint, int pixelSize, bool bold);

    // Which face draws a character: the first providing it, else the replacement character's face; -1
    // when none has either (the character is drawn as '?').
    int FaceFor(char32_t codepoint) const;
    // The character a face actually draws for codepoint (the replacement for one nobody provides).
    char32_t Resolve(char32_t codepoint) const;

    // The image of a character at a pixel size, rasterised into an atlas page on first use. Characters
    // with nothing to draw (spaces) give an image with page -1.
    const GlyphImage& Glyph(char32_t codepoint, int pixelSize, bool bold);

    // Atlas pages: kPageSize square textures, applied (marked for upload) whenever they get new glyphs.
    // Glyph images give their place in top-left pixel coordinates, as texture coordinates run.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const Texture* PageTexture(int page) const;

    static int ClampPixelSize(float size);

private:
    struct Face;
    struct Page;
    _TTF_Font* Open(int face, int pixelSize, bool bold);
    bool Place(int w, int h, int& page, int& x, int& y);

    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::map<std::tuple<char32_t, int, bool>, GlyphImage> glyphs_;
    std::map<std::tuple<char32_t, int, bool>, float> advances_;
};

}  // namespace engine
