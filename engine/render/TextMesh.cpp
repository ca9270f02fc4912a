/*
 * Lays out lines of text and draws them glyph by glyph as textured quads in the world. Draw
 * measures how high the em appears on the target, picks a whole raster size from that, and does
 * the layout in raster pixels before scaling back to local units. LocalSize repeats the measuring
 * at a fixed raster size, so its answer depends on the text and font settings and not on the
 * camera. Both get their font through ResolvedFont and their lines through SplitLines.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

// The default font is stored in the public font field on first use, so later calls find it there.
// The result can still be null, which both callers check.
Font* TextMesh::ResolvedFont() {
    if (!font) font = Font::Default();
    return font.get();
}

namespace {

// There is at least one line even for empty input, so callers can subtract 1 from the count. A
// '\n' at the end adds an empty last line, and dropping '\r' makes "\r\n" a single break.
std::vector<std::u32string> SplitLines(const std::u32string& s) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : s) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

Vector2 TextMesh::LocalSize() {
    Font* f = ResolvedFont();
    if (!f || text.empty()) return {0, 0};
    const float em = EmHeight();
    // Measured at a fixed raster size and scaled, so the size does not depend on the zoom.
    const float ref = 64.0f;
    float widest = 0.0f;
    auto lines = SplitLines(Font::DecodeUtf8(text));
    for (const auto& line : lines) {
        float w = 0;
        for (char32_t c : line)
            w += f->Advance(c, ref);
        widest = std::max(widest, w);
    }
    // Only the gaps between lines are scaled by lineSpacing: three lines add two line heights to
    // one ascent and descent.
    float height = f->Ascent(ref) + f->Descent(ref) +
                   f->LineHeight(ref) * lineSpacing * static_cast<float>(lines.size() - 1);
    return {widest * em / ref, height * em / ref};
}

void TextMesh::Draw(RenderContext& ctx) {
    Font* f = ResolvedFont();
    if (!f || text.empty() || fontSize <= 0 || characterSize == 0.0f) return;
    const Affine2D m = Affine2D::FromTransform(*transform());
    const float em = EmHeight();
    // The em's height on the target picks the raster size.
    Vector2 up = ctx.ToTarget(m.Apply({0, em})) - ctx.ToTarget(m.Apply({0, 0}));
    // The limits bound the raster size, not the drawn size, because k makes up the difference: an
    // em covering 800 target pixels is rasterised at 400 and drawn at twice that scale.
    const int px = std::clamp(static_cast<int>(std::lround(up.Magnitude())), 2, 400);
    const float k = em / static_cast<float>(px);  // local units per raster pixel

    auto lines = SplitLines(Font::DecodeUtf8(text));
    std::vector<float> widths;
    float widest = 0.0f;
    for (const auto& line : lines) {
        float w = 0;
        // Widths come from the same glyph advances that move the pen below, so alignment matches
        // what is drawn.
        for (char32_t c : line)
            w += f->GetGlyph(c, px)->advance;
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    const float ascent = f->Ascent(static_cast<float>(px));
    const float lineH = f->LineHeight(static_cast<float>(px)) * lineSpacing;
    const float blockH =
        ascent + f->Descent(static_cast<float>(px)) + lineH * static_cast<float>(lines.size() - 1);

    // Block's top-left corner relative to the anchor point, in raster pixels (y up).
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // A block 120 wide anchored at the right starts at -120 and so ends at the object.
    float left = col == 0 ? 0.0f : col == 1 ? -widest * 0.5f : -widest;
    // A block 40 high anchored in the middle has its top at 20, since y points up here.
    float top = row == 0 ? 0.0f : row == 1 ? blockH * 0.5f : blockH;

    const Color c = color * MaterialColor();
    const BlendMode blend = material ? material->blendMode : BlendMode::Alpha;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (size_t li = 0; li < lines.size(); ++li) {
        // In a block 100 wide, a line of 60 starts 20 in when centred and 40 in when aligned
        // right.
        float pen = left + (alignment == Alignment::Left     ? 0.0f
                            : alignment == Alignment::Center ? (widest - widths[li]) * 0.5f
                                                             : widest - widths[li]);
        // Each glyph's box is placed by its bearing from the pen on the line's baseline.
        float baseline = top - ascent - lineH * static_cast<float>(li);
        for (char32_t ch : lines[li]) {
            const Font::Glyph* g = f->GetGlyph(ch, px);
            // A glyph without a texture draws nothing, but its advance still moves the pen.
            if (g->texture) {
                float gx = pen + static_cast<float>(g->left), gy = baseline + static_cast<float>(g->top);
                float x0 = gx * k, x1 = (gx + static_cast<float>(g->width)) * k;
                // The bottom edge lies below the top one, so the height is subtracted; v runs from
                // 0 at the top to 1 at the bottom.
                float y0 = gy * k, y1 = (gy - static_cast<float>(g->height)) * k;
                ctx.ClearScratch();
                ctx.vertices.push_back({ctx.ToTarget(m.Apply({x0, y0})), c, {0, 0}});
                ctx.vertices.push_back({ctx.ToTarget(m.Apply({x1, y0})), c, {1, 0}});
                ctx.vertices.push_back({ctx.ToTarget(m.Apply({x1, y1})), c, {1, 1}});
                ctx.vertices.push_back({ctx.ToTarget(m.Apply({x0, y1})), c, {0, 1}});
                // Each glyph brings its own texture, hence one draw call per glyph and fresh
                // scratch vertices each time.
                ctx.device->DrawGeometry(ctx.vertices, kQuad, g->texture.get(), PixelOrigin::TopLeft, blend);
            }
            pen += g->advance;
        }
    }
}

}  // namespace engine
