#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a polyline through its points as a band of triangles. Width and colour go from their start to
// their end values along the line's length; corners are mitred (no corner vertices) or rounded, and the
// two ends are square or rounded by cap vertices (a half circle of that many steps). The material's
// texture, when set, is stretched along the line.
class LineRenderer : public Renderer {
public:
    BRIMFUL_COMPONENT(LineRenderer)

    // Points are world points (true) or points in the object's local space (false).
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Steps of each round cap (0: square ends cut at the end points).
    int numCapVertices = 0;
    // Steps of each round corner (0: mitred corners).
    int numCornerVertices = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return positions_; }

    // The band's triangles in world space: three points per triangle, with each corner's colour and
    // texture coordinate (the drawing uses the same geometry). Exposed for tests and hit checks.
    struct BandVertex {
        Vector2 position;
        Color color;
        Vector2 uv;
    };
    void BuildBand(std::vector<BandVertex>& out) const;

    void Draw(RenderContext& context) override;
    Rect WorldBounds() const override;

private:
    std::vector<Vector3> positions_;
    std::vector<BandVertex> band_;
};

}  // namespace engine
