#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

class b2Body;
class b2Fixture;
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
// drop is reported once per build as a warning line naming the collider and its object. Nothing reaches
// the simulation unchecked: every polygon, chain and circle is finite, lies within kMaxExtent of the
// world's origin, and (polygons) has 3 to 8 corners apart by more than the simulation welds, is convex
// and has area, so input from outside can lose shapes but never trips the simulation's own checks.
class ShapeBuilder {
public:
    // Bodies and shape points (world units, the latter in the body's frame) further than this from the
    // origin are refused; the simulation loses its precision (and its checks fail) far beyond levels.
    static constexpr float kMaxExtent = 1e4f;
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

    // Sets the collider's current simulation shapes aside before it adds its shapes again: a polygon or
    // circle added exactly as one of them was (same corners in the body's frame, same mass and surface)
    // keeps that simulation shape, and the touches on it, instead of being made anew.
    void ReuseCurrentShapes();
    // Destroys the shapes set aside that were not added again, waking the bodies that touched them.
    void DropUnusedShapes();
    // The simulation shapes made anew by this builder (not kept from before).
    const std::vector<b2Fixture*>& Made() const { return made_; }
    // A stamp of what, besides its own corners, goes into every shape: the object's placement in the
    // body's frame, its scale and the collider's mass, surface and trigger settings. A collider that
    // finds the same stamp as at its last build may keep shapes of that build with KeepShapes.
    uint64_t FrameKey() const;
    // Keeps count shapes of the last build, from the first-th it made on, as they are, once
    // ReuseCurrentShapes has set them aside; false (keeping nothing) when they are not there any more.
    bool KeepShapes(int first, int count);
    // Whether shapes added look among those set aside for an equal one (on by default); a collider that
    // knows its new shapes are new can spare the search.
    void LookForEqualShapes(bool look) { lookForEqual_ = look; }

private:
    struct Spare {
        uint64_t key;
        b2Fixture* fixture;
    };

    // A local point in the body's frame, in world units.
    Vector2 ToBody(Vector2 local) const;
    // Body-frame points in world units to the simulation's metres.
    std::vector<Vector2> ToMetres(const std::vector<Vector2>& units) const;
    void AddShape(const b2Shape& shape, bool massless);
    // Whether the body may take shapes at all (it lies within the extent, with a finite scale); the
    // first refusal of a build is reported.
    bool HostInWorld();
    // Whether body-frame points (world units) are all finite and within the extent.
    static bool InWorld(const std::vector<Vector2>& body);
    // A convex piece in metres to the simulation with a corner radius (metres); false, adding nothing,
    // when the simulation would not take it, and why in fault.
    bool AddPolygon(const std::vector<Vector2>& piece, float radius, const char*& fault);
    // Reports the pieces AddPolygon refused in one call, with the first reason.
    void WarnRefused(int refused, const char* fault, const char* what) const;
    // A kept shape equal to shape with these properties, taken out of the spares (nullptr when none).
    b2Fixture* TakeSpare(const b2Shape& shape, float density, uint64_t key);
    // Works out the keys of the spares and their order by key.
    void KeySpares();
    void Warn(const std::string& text) const;

    Collider2D& collider_;
    b2Body* host_;
    const Transform* transform_;
    float scale_ = 1.0f;   // the larger absolute lossy scale, for radii
    float metres_ = 1.0f;  // the world's metres per world unit
    Vector2 hostPosition_;
    float hostCos_ = 1.0f, hostSin_ = 0.0f;
    bool hostWarned_ = false;
    int count_ = 0;
    std::vector<Spare> spares_;  // in the order the last build made them
    std::vector<int> sorted_;    // indices of spares_ by key, once keyed_
    bool keyed_ = false;
    bool lookForEqual_ = true;
    std::vector<b2Fixture*> made_;
    // Scratch of ConvexPolygon, reused for every piece of one build.
    std::vector<Vector2> corners_, hull_;
};

}  // namespace engine
