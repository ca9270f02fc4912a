/*
 * Edits a list of control points and derives the curve from it on demand. A setter checks the
 * index, then the value where it has limits, and only then writes and raises the version, so a
 * refused call leaves both as they were. Tessellate gets each segment from GetSegment, which
 * places the handles by tangent mode, and lets IsStraight choose the number of steps. No curve
 * data is cached, so the points and the closed flag are the only state behind it.
 */
#include "engine/shapes/Spline.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Compared with lengths in some places and with squared lengths in others: in IsStraight a chord
// counts as none below 1e-6, but a handle below 1e-3.
constexpr float kEpsilon = 1e-6f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The handle leaving a point towards the next one.
Vector2 OutHandle(const SplineControlPoint& p) {
    // The stored tangent is only ignored, so it applies again once the mode changes.
    if (p.mode == ShapeTangentMode::Linear) return {};
    return Flat(p.rightTangent);
}

// The handle reaching a point from the previous one.
Vector2 InHandle(const SplineControlPoint& p) {
    switch (p.mode) {
        case ShapeTangentMode::Linear:
            return {};
        case ShapeTangentMode::Broken:
            return Flat(p.leftTangent);
        case ShapeTangentMode::Continuous: {
            // The curve must not kink here whatever the stored left tangent says: it takes the direction
            // opposite to the right tangent and keeps only its own length.
            const Vector2 right = Flat(p.rightTangent);
            const Vector2 left = Flat(p.leftTangent);
            const float rightLength = right.Magnitude();
            // Too short to give a direction or to divide by, so the left tangent is used as
            // stored.
            if (rightLength < kEpsilon) return left;
            const float leftLength = left.Magnitude();
            // A missing left tangent borrows the right one's length, which makes the handles
            // symmetric.
            const float length = leftLength < kEpsilon ? rightLength : leftLength;
            // Right (3, 4) has length 5; with a left length of 10 the factor is -2 and the handle
            // (-6, -8).
            return right * (-length / rightLength);
        }
    }
    return {};
}

}  // namespace

Vector2 Spline::Segment::Evaluate(float t) const {
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not clamped.
    const float u = 1.0f - t;
    const float b0 = u * u * u;
    const float b1 = 3.0f * u * u * t;
    const float b2 = 3.0f * u * t * t;
    const float b3 = t * t * t;
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

bool Spline::Segment::IsStraight() const {
    const Vector2 chord = p3 - p0;
    const float lengthSq = chord.SqrMagnitude();
    // With both ends in one place there is no chord to measure against: handles that reach out
    // make a loop, which is not straight.
    if (lengthSq < kEpsilon * kEpsilon)
        return (p1 - p0).SqrMagnitude() < kEpsilon && (p2 - p0).SqrMagnitude() < kEpsilon;
    const float length = std::sqrt(lengthSq);
    // A handle on the chord and between its ends leaves the curve on the chord.
    auto onChord = [&](Vector2 p) {
        // Cross is the distance from the chord times its length, so the tolerance is 1e-5 for
        // chords up to length 1 and grows with longer ones: 0.001 at length 100. The dot product
        // is likewise scaled by the length, hence the upper bound lengthSq.
        const Vector2 d = p - p0;
        const float along = Vector2::Dot(d, chord);
        return std::fabs(Vector2::Cross(chord, d)) <= 1e-5f * length * std::max(length, 1.0f) &&
               along >= -kEpsilon && along <= lengthSq + kEpsilon;
    };
    return onChord(p1) && onChord(p2);
}

const SplineControlPoint& Spline::Point(int index) const {
    // Static because a reference to it is returned.
    static const SplineControlPoint none{};
    if (!CheckIndex(index, "read")) return none;
    return points_[index];
}

bool Spline::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < GetPointCount()) return true;
    Log::Error(std::string("Spline point ") + std::to_string(index) + " to " + what + " is outside the " +
               std::to_string(points_.size()) + " points");
    return false;
}

void Spline::SetClosed(bool closed) {
    // Setting the same value again must not raise the version, or followers would rebuild for
    // nothing.
    if (closed_ == closed) return;
    closed_ = closed;
    Changed();
}

void Spline::Clear() {
    points_.clear();
    Changed();
}

bool Spline::InsertPointAt(int index, Vector3 position) {
    // An index equal to the count is valid here and appends, which CheckIndex would refuse.
    if (index < 0 || index > GetPointCount()) {
        Log::Error("Spline point cannot be inserted at " + std::to_string(index) + ": the spline has " +
                   std::to_string(points_.size()) + " points");
        return false;
    }
    if (!Finite(position)) {
        Log::Error("Spline point at " + std::to_string(index) +
                   " is not a finite number and is not inserted");
        return false;
    }
    SplineControlPoint p;
    p.position = position;
    // Later points move up by one index, and references obtained earlier from Point may no longer
    // be valid.
    points_.insert(points_.begin() + index, p);
    Changed();
    return true;
}

bool Spline::RemovePointAt(int index) {
    if (!CheckIndex(index, "remove")) return false;
    points_.erase(points_.begin() + index);
    Changed();
    return true;
}

void Spline::SetPosition(int index, Vector3 position) {
    if (!CheckIndex(index, "move")) return;
    if (!Finite(position)) {
        Log::Error("Spline point " + std::to_string(index) + " cannot move to a point that is not finite");
        return;
    }
    points_[index].position = position;
    Changed();
}

void Spline::SetLeftTangent(int index, Vector3 tangent) {
    if (!CheckIndex(index, "shape")) return;
    if (!Finite(tangent)) {
        Log::Error("Left tangent of spline point " + std::to_string(index) + " is not finite");
        return;
    }
    points_[index].leftTangent = tangent;
    Changed();
}

void Spline::SetRightTangent(int index, Vector3 tangent) {
    if (!CheckIndex(index, "shape")) return;
    if (!Finite(tangent)) {
        Log::Error("Right tangent of spline point " + std::to_string(index) + " is not finite");
        return;
    }
    points_[index].rightTangent = tangent;
    Changed();
}

void Spline::SetTangentMode(int index, ShapeTangentMode mode) {
    if (!CheckIndex(index, "shape")) return;
    points_[index].mode = mode;
    Changed();
}

void Spline::SetHeight(int index, float height) {
    if (!CheckIndex(index, "shape")) return;
    // NaN passes the comparison with zero, so the finite test is needed as well.
    if (!std::isfinite(height) || height < 0.0f) {
        std::ostringstream text;
        // A stream keeps tiny values readable: std::to_string would print -1e-9 as -0.000000.
        text << height;
        Log::Error("Height " + text.str() + " of spline point " + std::to_string(index) +
                   " is refused: heights are finite and not negative");
        return;
    }
    points_[index].height = height;
    Changed();
}

void Spline::SetSpriteIndex(int index, int spriteIndex) {
    if (!CheckIndex(index, "shape")) return;
    if (spriteIndex < 0) {
        Log::Error("Sprite index " + std::to_string(spriteIndex) + " of spline point " +
                   std::to_string(index) + " is refused");
        return;
    }
    points_[index].spriteIndex = spriteIndex;
    Changed();
}

void Spline::SetCorner(int index, bool corner) {
    if (!CheckIndex(index, "shape")) return;
    points_[index].corner = corner;
    Changed();
}

int Spline::SegmentCount() const {
    const int n = GetPointCount();
    if (n < 2) return 0;
    // Two closed points give two segments, one there and one back.
    return closed_ ? n : n - 1;
}

Spline::Segment Spline::GetSegment(int segment) const {
    if (segment < 0 || segment >= SegmentCount()) return {};
    const SplineControlPoint& a = points_[segment];
    // The wrap matters only for the closing segment, whose end is point 0.
    const SplineControlPoint& b = points_[(segment + 1) % points_.size()];
    const Vector2 p0 = Flat(a.position);
    const Vector2 p3 = Flat(b.position);
    return {p0, p0 + OutHandle(a), p3 + InHandle(b), p3};
}

int Spline::Tessellate(int detail, std::vector<Sample>& out, float weld) const {
    const int segments = SegmentCount();
    if (segments == 0) return 0;
    // Samples already in out belong to the caller: welding starts at this mark and never touches
    // them.
    const size_t first = out.size();
    const float weldSq = weld * weld;
    auto push = [&](const Sample& s) {
        // Measured from the last sample kept, so a run of tiny steps still yields a sample once it
        // adds up to the weld distance. The later sample is the one lost, along with its
        // pointIndex.
        if (out.size() > first && (out.back().position - s.position).SqrMagnitude() < weldSq) return;
        out.push_back(s);
    };
    int dropped = 0;
    const int steps = std::max(detail, 1);
    for (int i = 0; i < segments; ++i) {
        const Segment seg = GetSegment(i);
        // Handles count too: a segment that ends where it starts but swings out between is kept.
        const float reach = std::max({(seg.p1 - seg.p0).SqrMagnitude(), (seg.p2 - seg.p0).SqrMagnitude(),
                                      (seg.p3 - seg.p0).SqrMagnitude()});
        if (reach < weldSq) {
            ++dropped;
            continue;
        }
        const float h0 = points_[i].height;
        const float h1 = points_[(i + 1) % points_.size()].height;
        const int n = seg.IsStraight() ? 1 : steps;
        // t = 1 is left out because the next segment starts there: four steps give 0, 0.25, 0.5
        // and 0.75.
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            push({seg.Evaluate(t), h0 + (h1 - h0) * t, i, t, k == 0 ? i : -1});
        }
    }
    if (!closed_) {
        // An open curve has no following segment to supply its end point, so it is added here.
        const int last = GetPointCount() - 1;
        push({Flat(points_[last].position), points_[last].height, segments - 1, 1.0f, last});
    } else if (out.size() > first + 1 &&
               (out.back().position - out[first].position).SqrMagnitude() < weldSq) {
        // The first sample stays, since it carries the start of the loop; the size test keeps it
        // from being compared with itself.
        out.pop_back();
    }
    return dropped;
}

}  // namespace engine
