/*
 * Turns a label's text and settings into placed glyphs, and those into textured quads. The setters
 * store a value and mark the cached layout dirty; Layout recomputes it on demand, also when the
 * rectangle or the glyph scale has changed. Compute does the work: it parses the text into styled
 * runs and passes them with font metrics to TextLayout. PopulateMeshes then looks each glyph up in
 * the font's atlas and builds one mesh per atlas page, at the scale the layout was made with.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIFontMetrics.h"
#include "engine/ui/UIGlyphAtlas.h"

namespace engine {

namespace {

// Runs keep this colour where no tag gave one, so that drawing can tell the label's own colour apart.
constexpr Color kOwnColor{-1.0f, -1.0f, -1.0f, -1.0f};

// Testing red alone is enough as long as no tag yields a negative red.
bool IsOwnColor(const Color& c) {
    return c.r < 0.0f;
}

}  // namespace

// Setting an equal text keeps the cached layout, so repeating the call costs one comparison.
void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDirty();
}

std::shared_ptr<Font> Text::GetFont() const {
    return font_ ? font_ : Font::Default();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    // The negated comparison also refuses NaN, which a plain size <= 0 would let through.
    if (!(size > 0.0f) || std::isinf(size)) {
        Log::Error("Label font size must be a positive number");
        return;
    }
    fontSize_ = size;
    MarkDirty();
}

void Text::SetFontStyle(FontStyle style) {
    style_ = style;
    MarkDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    MarkDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontal_ = mode;
    MarkDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    vertical_ = mode;
    MarkDirty();
}

void Text::SetCharacterSpacing(float spacing) {
    if (std::isnan(spacing)) {
        Log::Error("Label character spacing is not a number");
        return;
    }
    characterSpacing_ = spacing;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (std::isnan(spacing)) {
        Log::Error("Label line spacing is not a number");
        return;
    }
    lineSpacing_ = spacing;
    MarkDirty();
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    MarkDirty();
}

// Measures how long one local unit along x and y becomes; subtracting the transformed origin
// removes the position. A scale of (2, 0.5) gives 2. A label shrunk to almost nothing yields 1, so
// the result can be divided by.
float Text::PixelsPerUnit() const {
    const Transform* t = transform();
    Vector2 o = t->TransformPoint({0, 0, 0}).xy();
    Vector2 ex = t->TransformPoint({1, 0, 0}).xy() - o;
    Vector2 ey = t->TransformPoint({0, 1, 0}).xy() - o;
    // The larger axis decides, so that a squashed label stays sharp along its long side.
    float s = std::max(ex.Magnitude(), ey.Magnitude());
    return s > 1e-6f ? s : 1.0f;
}

void Text::SetGlyphsAtCanvasScale(bool on) {
    glyphsAtCanvasScale_ = on;
    MarkDirty();
}

// Without a canvas the label's own scale is used, even when canvas scale was asked for.
float Text::GlyphPixelsPerUnit() const {
    if (glyphsAtCanvasScale_)
        if (const Canvas* canvas = Canvas::Of(gameObject())) return canvas->ScaleFactor();
    return PixelsPerUnit();
}

TextLayout::Result Text::Compute(const Rect& rect, bool wrap, bool truncate) const {
    UIFontMetrics metrics(GetFont().get(), GlyphPixelsPerUnit());
    auto runs = RichText::Parse(text_, kOwnColor, fontSize_, style_ == FontStyle::Bold, richText_);
    TextLayout::Settings st;
    st.rect = rect;
    st.alignment = alignment_;
    st.wrap = wrap;
    st.characterSpacing = characterSpacing_;
    st.lineSpacing = lineSpacing_;
    TextLayout::Result r = TextLayout::Layout(runs, st, metrics);
    if (truncate) {
        // Whole lines only: a line is left out when any of it would stand outside the rectangle.
        constexpr float kSlack = 1e-3f;
        // Only glyphs are erased below: the line boxes, height and line count still describe the
        // whole text, and each remaining glyph's line index stays valid.
        std::vector<bool> keep(r.lines.size());
        for (size_t l = 0; l < r.lines.size(); ++l)
            keep[l] = r.lines[l].bottom >= rect.y - kSlack && r.lines[l].top <= rect.y + rect.height + kSlack;
        std::erase_if(r.glyphs, [&](const TextLayout::Glyph& g) { return !keep[g.line]; });
    }
    return r;
}

const TextLayout::Result& Text::Layout() const {
    Rect rect = GetRectTransform()->GetRect();
    float scale = GlyphPixelsPerUnit();
    // The scale is compared in proportion to the stored one, so float noise causes no new layout:
    // at scale 2 a difference up to 0.0002 is ignored.
    if (dirty_ || rect != layoutRect_ || std::abs(scale - layoutScale_) > 1e-4f * layoutScale_) {
        layout_ =
            Compute(rect, horizontal_ == HorizontalWrapMode::Wrap, vertical_ == VerticalWrapMode::Truncate);
        layoutRect_ = rect;
        layoutScale_ = scale;
        dirty_ = false;
    }
    return layout_;
}

void Text::Rebuild() {
    dirty_ = true;
    Layout();
}

// With wrapping off the rectangle only shifts glyphs, so the width does not depend on it.
float Text::PreferredWidth() const {
    Rect rect = GetRectTransform()->GetRect();
    return Compute(rect, false, false).width;
}

// Truncation is off, so a rectangle that is too low still reports the height the full text needs.
float Text::PreferredHeight() const {
    Rect rect = GetRectTransform()->GetRect();
    return Compute(rect, horizontal_ == HorizontalWrapMode::Wrap, false).height;
}

void Text::PopulateMeshes(std::vector<UIMesh>& meshes, Color color) const {
    const TextLayout::Result& layout = Layout();
    std::shared_ptr<Font> font = GetFont();
    if (!font) return;
    UIGlyphAtlas& atlas = UIGlyphAtlas::For(font);
    UIFontMetrics metrics(font.get(), layoutScale_);
    // A colour tag replaces the label's colour; the press tint and the group alpha still apply to it.
    Color tagTint = StateTint();
    tagTint.a *= CanvasGroup::Evaluate(gameObject()).alpha;
    size_t first = meshes.size();
    for (const TextLayout::Glyph& g : layout.glyphs) {
        int px = metrics.PixelSize(g.size);
        float upp = metrics.UnitsPerPixel(g.size);
        const UIGlyphAtlas::GlyphImage& img = atlas.Glyph(g.codepoint, px, g.bold);
        const Texture* page = atlas.PageTexture(img.page);
        if (!page) continue;
        UIMesh* mesh = nullptr;
        // The search starts at first, so meshes the caller already had are left alone. The pointer
        // is found anew for each glyph because emplace_back can move the meshes.
        for (size_t m = first; m < meshes.size(); ++m)
            if (meshes[m].texture == page) mesh = &meshes[m];
        if (!mesh) {
            meshes.emplace_back();
            mesh = &meshes.back();
            mesh->texture = page;
        }
        // The image hangs down from its top edge: with top 10, height 12 and 0.5 units per pixel,
        // the quad runs from 1 below the pen to 5 above it.
        Vector2 lo{g.pen.x + img.left * upp, g.pen.y + (img.top - img.height) * upp};
        Vector2 hi{g.pen.x + (img.left + img.width) * upp, g.pen.y + img.top * upp};
        float size = static_cast<float>(UIGlyphAtlas::kPageSize);
        Vector2 uvLo{img.x / size, (img.y + img.height) / size};
        Vector2 uvHi{(img.x + img.width) / size, img.y / size};
        mesh->AddQuad(lo, hi, uvLo, uvHi, IsOwnColor(g.color) ? color : g.color * tagTint);
    }
}

void Text::PopulateMesh(UIMesh& mesh, Color color) const {
    // The single-mesh form: glyphs of the first atlas page (labels rarely need a second one).
    std::vector<UIMesh> meshes;
    PopulateMeshes(meshes, color);
    if (meshes.empty()) return;
    UIMesh& m = meshes.front();
    // Taken before the insert: the copied indices count from 0 and must be shifted past the
    // vertices already in the mesh.
    int base = static_cast<int>(mesh.vertices.size());
    mesh.texture = m.texture;
    mesh.vertices.insert(mesh.vertices.end(), m.vertices.begin(), m.vertices.end());
    for (int i : m.indices)
        mesh.indices.push_back(base + i);
}

}  // namespace engine
