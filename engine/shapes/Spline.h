#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/shapes/SplineControlPoint.h"

namespace engine {

// An ordered list of control points joined by cubic Bezier segments, open (first to last) or closed
// (the last point joins the first). Each segment runs from point i to the next, with handles from the
// right tangent of its start and the left tangent of its end, as the two points' tangent modes say.
// Setters with an index outside the points log an error line and change nothing; every change raises
// Version() so that meshes and colliders built from the spline know when to follow it.
class Spline {
public:
    // A point on the tessellated curve.
    struct Sample {
        Vector2 position;
        // The control points' heights interpolated along the segment.
        float height = SplineControlPoint::DefaultHeight;
        // The segment the sample lies on, and where on it (0 at its start point, 1 at its end).
        int segment = 0;
        float t = 0.0f;
        // The control point the sample sits on, or -1 between control points.
        int pointIndex = -1;
    };

    // The four Bezier points of one segment.
    struct Segment {
        Vector2 p0, p1, p2, p3;
        // Point on the curve at t in 0..1.
        Vector2 Evaluate(float t) const;
        // Whether both handles lie on the chord, so that the segment is a straight line.
        bool IsStraight() const;
    };

    int GetPointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<SplineControlPoint>& Points() const { return points_; }
    // The point at an index (a default point, with an error line, outside the list).
    const SplineControlPoint& Point(int index) const;

    // Whether the last point joins back to the first.
    bool IsClosed() const { return closed_; }
    void SetClosed(bool closed);

    // Removes every point.
    void Clear();
    // Inserts a linear point at index (0..count) with the default height, sprite 0 and corner on.
    // Returns false (with an error line) for an index outside that range or a point that is not finite.
    bool InsertPointAt(int index, Vector3 position);
    // Removes the point at index; false (with an error line) outside the list.
    bool RemovePointAt(int index);

    Vector3 GetPosition(int index) const { return Point(index).position; }
    void SetPosition(int index, Vector3 position);
    Vector3 GetLeftTangent(int index) const { return Point(index).leftTangent; }
    void SetLeftTangent(int index, Vector3 tangent);
    Vector3 GetRightTangent(int index) const { return Point(index).rightTangent; }
    void SetRightTangent(int index, Vector3 tangent);
    ShapeTangentMode GetTangentMode(int index) const { return Point(index).mode; }
    void SetTangentMode(int index, ShapeTangentMode mode);
    float GetHeight(int index) const { return Point(index).height; }
    void SetHeight(int index, float height);
    int GetSpriteIndex(int index) const { return Point(index).spriteIndex; }
    void SetSpriteIndex(int index, int spriteIndex);
    bool GetCorner(int index) const { return Point(index).corner; }
    void SetCorner(int index, bool corner);

    // Number of segments: count − 1 when open, count when closed (and at least two points), else 0.
    int SegmentCount() const;
    // The Bezier points of segment i (0..SegmentCount − 1); all at the origin outside that range.
    Segment GetSegment(int segment) const;
    // Point on segment i at t in 0..1.
    Vector2 Evaluate(int segment, float t) const { return GetSegment(segment).Evaluate(t); }

    // Appends the curve as a polyline to out: curved segments in `detail` equal steps of t, straight ones
    // in one step. Consecutive samples closer than `weld` are merged; a closed spline does not repeat
    // its first sample at the end. Returns the number of segments dropped because they have no length.
    int Tessellate(int detail, std::vector<Sample>& out, float weld = 1e-4f) const;

    // Counts changes of the points and of the closed flag.
    uint64_t Version() const { return version_; }

private:
    bool CheckIndex(int index, const char* what) const;
    void Changed() { ++version_; }

    std::vector<SplineControlPoint> points_;
    bool closed_ = false;
    uint64_t version_ = 1;
};

}  // namespace engine
