#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

namespace {

Vector2 Perp(Vector2 d) {
    return {-d.y, d.x};
}

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void LineRenderer::BuildBand(std::vector<BandVertex>& out) const {
    out.clear();
    // World points without repeats: a zero-length step has no direction.
    std::vector<Vector2> pts;
    pts.reserve(positions_.size() + 1);
    const Transform* t = transform();
    for (const Vector3& p : positions_) {
        Vector3 w = useWorldSpace || !t ? p : t->TransformPoint(p);
        Vector2 q{w.x, w.y};
        if (pts.empty() || Vector2::Distance(pts.back(), q) > 1e-6f) pts.push_back(q);
    }
    const bool closed = loop && pts.size() > 2;
    if (closed && Vector2::Distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();
    if (closed) pts.push_back(pts.front());
    if (pts.size() < 2) return;

    // Fraction of the length at each point, for width, colour and texture.
    std::vector<float> frac(pts.size(), 0.0f);
    float total = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) {
        total += Vector2::Distance(pts[i - 1], pts[i]);
        frac[i] = total;
    }
    for (float& f : frac)
        f = total > 0 ? f / total : 0.0f;
    const Color tint = MaterialColor();
    auto half = [&](float f) {
        return 0.5f * widthMultiplier * Mathf::LerpUnclamped(startWidth, endWidth, f);
    };
    auto colour = [&](float f) { return Color::Lerp(startColor, endColor, f) * tint; };
    auto tri = [&](Vector2 a, Vector2 b, Vector2 c, Color col, Vector2 uv) {
        out.push_back({a, col, uv});
        out.push_back({b, col, uv});
        out.push_back({c, col, uv});
    };
    // Triangles from a pivot to an arc around a centre, from one exact point to another: the ends are
    // the given points themselves, so the fan meets the neighbouring triangles without hairline cracks.
    auto fan = [&](Vector2 pivot, Vector2 centre, Vector2 from, Vector2 to, float sweep, int steps, Color col,
                   Vector2 uv) {
        Vector2 prev = from;
        for (int s = 1; s <= steps; ++s) {
            Vector2 next = s == steps ? to
                                      : centre + Rotate(from - centre, sweep * static_cast<float>(s) /
                                                                           static_cast<float>(steps));
            tri(pivot, prev, next, col, uv);
            prev = next;
        }
    };

    const size_t segs = pts.size() - 1;
    // Each segment's corners at its start and end (left = +normal side, right = −normal side). Joins
    // below move them so that neighbouring segments share their corners where they can.
    struct Ends {
        Vector2 startL, startR, endL, endR;
    };
    std::vector<Ends> ends(segs);
    std::vector<Vector2> normal(segs);
    for (size_t i = 0; i < segs; ++i) {
        normal[i] = Perp((pts[i + 1] - pts[i]).Normalized());
        float ha = half(frac[i]), hb = half(frac[i + 1]);
        ends[i] = {pts[i] + normal[i] * ha, pts[i] - normal[i] * ha, pts[i + 1] + normal[i] * hb,
                   pts[i + 1] - normal[i] * hb};
    }

    // Joins: point j ends segment a and starts segment b.
    const size_t joinCount = closed ? segs : segs - 1;
    for (size_t k = 0; k < joinCount; ++k) {
        size_t a = closed ? (k + segs - 1) % segs : k;
        size_t b = closed ? k : k + 1;
        size_t j = closed ? k : k + 1;
        Vector2 p = pts[j];
        float f = frac[j];
        float h = half(f);
        Color c = colour(f);
        Vector2 uv{f, 0.5f};
        Vector2 nA = normal[a], nB = normal[b];
        Vector2 dA{nA.y, -nA.x}, dB{nB.y, -nB.x};
        float cross = Vector2::Cross(dA, dB);
        Vector2 sum = nA + nB;
        float cosHalf = sum.Magnitude() > 1e-6f ? Vector2::Dot(sum.Normalized(), nA) : 0.0f;
        if (std::fabs(cross) < 1e-6f && Vector2::Dot(dA, dB) > 0) {
            // Straight on: one pair of corners for both.
            ends[b].startL = ends[a].endL;
            ends[b].startR = ends[a].endR;
            continue;
        }
        const bool leftTurn = cross > 0;
        // The mitre point of each side, unless the corner is so sharp that it would reach far out.
        if (cosHalf >= 0.25f) {
            Vector2 m = sum.Normalized() * (h / cosHalf);
            Vector2 mitreL = p + m, mitreR = p - m;
            if (numCornerVertices <= 0) {
                ends[a].endL = ends[b].startL = mitreL;
                ends[a].endR = ends[b].startR = mitreR;
                continue;
            }
            // Round: the inner side meets at its mitre point; the outer side is an arc around the point.
            Vector2 inner = leftTurn ? mitreL : mitreR;
            if (leftTurn) {
                ends[a].endL = ends[b].startL = inner;
            } else {
                ends[a].endR = ends[b].startR = inner;
            }
            Vector2 oa = leftTurn ? ends[a].endR : ends[a].endL;
            Vector2 ob = leftTurn ? ends[b].startR : ends[b].startL;
            float sweep = std::atan2(Vector2::Cross(oa - p, ob - p), Vector2::Dot(oa - p, ob - p));
            fan(inner, p, oa, ob, sweep, numCornerVertices + 1, c, uv);
            continue;
        }
        // Very sharp: the segments keep their own square ends and the outer wedge is filled at the point.
        Vector2 oa = leftTurn ? ends[a].endR : ends[a].endL;
        Vector2 ob = leftTurn ? ends[b].startR : ends[b].startL;
        float sweep = std::atan2(Vector2::Cross(oa - p, ob - p), Vector2::Dot(oa - p, ob - p));
        fan(p, p, oa, ob, sweep, std::max(1, numCornerVertices + 1), c, uv);
    }

    for (size_t i = 0; i < segs; ++i) {
        const Ends& e = ends[i];
        Color ca = colour(frac[i]), cb = colour(frac[i + 1]);
        out.push_back({e.startL, ca, {frac[i], 0}});
        out.push_back({e.startR, ca, {frac[i], 1}});
        out.push_back({e.endR, cb, {frac[i + 1], 1}});
        out.push_back({e.startL, ca, {frac[i], 0}});
        out.push_back({e.endR, cb, {frac[i + 1], 1}});
        out.push_back({e.endL, cb, {frac[i + 1], 0}});
    }

    // Round caps at both ends of an open line: a half circle from one corner to the other through the
    // outward direction.
    if (!closed && numCapVertices > 0) {
        const Ends& first = ends.front();
        const Ends& last = ends.back();
        // At the start the outward direction is −d: from the right corner over the back to the left.
        fan(pts.front(), pts.front(), first.startR, first.startL, -Mathf::PI, numCapVertices + 1,
            colour(0.0f), {0.0f, 0.5f});
        fan(pts.back(), pts.back(), last.endL, last.endR, -Mathf::PI, numCapVertices + 1, colour(1.0f),
            {1.0f, 0.5f});
    }
}

Rect LineRenderer::WorldBounds() const {
    std::vector<BandVertex> band;
    BuildBand(band);
    if (band.empty()) return Renderer::WorldBounds();
    std::vector<Vector2> pts;
    pts.reserve(band.size());
    for (const BandVertex& v : band)
        pts.push_back(v.position);
    return BoxAround(pts, nullptr);
}

void LineRenderer::Draw(RenderContext& ctx) {
    BuildBand(band_);
    if (band_.empty()) return;
    ctx.ClearScratch();
    for (const BandVertex& v : band_)
        ctx.vertices.push_back({ctx.ToTarget(v.position), v.color, v.uv});
    const Texture* tex = material ? material->mainTexture.get() : nullptr;
    ctx.device->DrawGeometry(ctx.vertices, {}, tex, PixelOrigin::TopLeft,
                             material ? material->blendMode : BlendMode::Alpha);
}

}  // namespace engine
