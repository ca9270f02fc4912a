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
    auto tri = [&](Vector2 a, Vector2 b, Vector2 c, Color col, Vector2 uva, Vector2 uvb, Vector2 uvc) {
        out.push_back({a, col, uva});
        out.push_back({b, col, uvb});
        out.push_back({c, col, uvc});
    };

    const size_t segs = pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vector2 a = pts[i], b = pts[i + 1];
        Vector2 n = Perp((b - a).Normalized());
        float ha = half(frac[i]), hb = half(frac[i + 1]);
        Color ca = colour(frac[i]), cb = colour(frac[i + 1]);
        Vector2 a0 = a + n * ha, a1 = a - n * ha, b0 = b + n * hb, b1 = b - n * hb;
        out.push_back({a0, ca, {frac[i], 0}});
        out.push_back({a1, ca, {frac[i], 1}});
        out.push_back({b1, cb, {frac[i + 1], 1}});
        out.push_back({a0, ca, {frac[i], 0}});
        out.push_back({b1, cb, {frac[i + 1], 1}});
        out.push_back({b0, cb, {frac[i + 1], 0}});
    }

    // Corners: fill the wedge on the outer side of each join.
    const size_t unique = closed ? pts.size() - 1 : pts.size();
    const size_t joinBegin = closed ? 0 : 1;
    const size_t joinEnd = closed ? unique : unique - 1;
    for (size_t j = joinBegin; j < joinEnd; ++j) {
        size_t prev = (j + unique - 1) % unique;
        size_t next = (j + 1) % unique;
        Vector2 p = pts[j];
        Vector2 dA = (p - pts[prev]).Normalized();
        Vector2 dB = (pts[next] - p).Normalized();
        float cross = Vector2::Cross(dA, dB);
        if (std::fabs(cross) < 1e-6f && Vector2::Dot(dA, dB) > 0) continue;  // straight on
        float f = frac[j];
        float h = half(f);
        Color c = colour(f);
        float side = cross > 0 ? -1.0f : 1.0f;  // outer side: right of a left turn
        Vector2 oa = p + Perp(dA) * (side * h), ob = p + Perp(dB) * (side * h);
        Vector2 uv{f, 0.5f};
        if (numCornerVertices > 0) {
            float angle = std::atan2(Vector2::Cross(oa - p, ob - p), Vector2::Dot(oa - p, ob - p));
            Vector2 from = oa - p;
            int steps = numCornerVertices + 1;
            for (int s = 0; s < steps; ++s) {
                Vector2 q0 = p + Rotate(from, angle * static_cast<float>(s) / static_cast<float>(steps));
                Vector2 q1 = p + Rotate(from, angle * static_cast<float>(s + 1) / static_cast<float>(steps));
                tri(p, q0, q1, c, uv, uv, uv);
            }
        } else {
            tri(p, oa, ob, c, uv, uv, uv);
            // The mitre's tip, unless the corner is so sharp that it would reach far out.
            Vector2 bis = (Perp(dA) + Perp(dB)) * side;
            float cosHalf = std::sqrt(std::max(0.0f, 0.5f * (1.0f + Vector2::Dot(dA, dB))));
            if (bis.Magnitude() > 1e-6f && cosHalf > 0.25f) {
                Vector2 tip = p + bis.Normalized() * (h / cosHalf);
                tri(oa, tip, ob, c, uv, uv, uv);
            }
        }
    }

    // Round caps at both ends of an open line.
    if (!closed && numCapVertices > 0) {
        auto cap = [&](Vector2 p, Vector2 outward, float f) {
            float h = half(f);
            Color c = colour(f);
            Vector2 from = Perp(outward) * h;  // sweep from one side through the outward direction
            int steps = numCapVertices + 1;
            float sweep = Vector2::Cross(from, outward) > 0 ? Mathf::PI : -Mathf::PI;
            Vector2 uv{f, 0.5f};
            for (int s = 0; s < steps; ++s) {
                Vector2 q0 = p + Rotate(from, sweep * static_cast<float>(s) / static_cast<float>(steps));
                Vector2 q1 = p + Rotate(from, sweep * static_cast<float>(s + 1) / static_cast<float>(steps));
                tri(p, q0, q1, c, uv, uv, uv);
            }
        };
        cap(pts.front(), (pts[0] - pts[1]).Normalized(), 0.0f);
        cap(pts.back(), (pts[pts.size() - 1] - pts[pts.size() - 2]).Normalized(), 1.0f);
    }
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
