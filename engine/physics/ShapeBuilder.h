#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"

class b2Body;
class b2Shape;
struct b2Vec2;

namespace engine {

class Collider2D;
class Transform;

// Turns a collider's shapes, given in its object's space, into simulation shapes on its host body. The
// points go through the object's full transform (lossy scale included) into the body's frame and then
// into the simulation's metres (with densities per square metre, so that masses stay), and input
// the simulation cannot take is cleaned there first: corners closer than the weld distance are merged,
// slivers without area are dropped and long or concave outlines are split into convex pieces. Each
// drop is reported once per build as a warning line naming the collider and its object.
class ShapeBuilder {
public:
    // Points closer than this (world units) are merged; the simulation asserts below about 5 mm.
    static constexpr float kWeldDistance = 0.0075f;
    // Pieces with less area than this (square world units) are dropped.
    static constexpr float kMinArea = 1e-5f;

    // Shapes go onto host, whose frame is the placement of hostTransform (position and turn, no scale).
    ShapeBuilder(Collider2D& collider, b2Body* host, const Transform* hostTransform);

    // A circle around a local centre; the radius grows with the larger of the object's scales.
    void Circle(Vector2 center, float radius);
    // A convex polygon given by local corners (its hull is taken), with rounded corners of radius.
    void ConvexPolygon(const std::vector<Vector2>& corners, float radius = 0.0f);
    // The area of closed local paths under the even-odd rule, concave or not.
    void Area(const std::vector<std::vector<Vector2>>& paths);
    // A line through local points that collides from both sides, open or closed. With a radius above 0
    // the line gets that thickness on each side (and mass, like any area).
    void Chain(const std::vector<Vector2>& points, bool closed, float radius = 0.0f);

    // Number of simulation shapes made.
    int Count() const { return count_; }

private:
    // A local point in the body's frame, in world units.
    Vector2 ToBody(Vector2 local) const;
    // Body-frame points in world units to the simulation's metres.
    std::vector<Vector2> ToMetres(const std::vector<Vector2>& units) const;
    void AddShape(const b2Shape& shape, bool massless);
    void Warn(const std::string& text) const;

    Collider2D& collider_;
    b2Body* host_;
    const Transform* transform_;
    float scale_ = 1.0f;   // the larger absolute lossy scale, for radii
    float metres_ = 1.0f;  // the world's metres per world unit
    Vector2 hostPosition_;
    float hostCos_ = 1.0f, hostSin_ = 0.0f;
    int count_ = 0;
};

}  // namespace engine
