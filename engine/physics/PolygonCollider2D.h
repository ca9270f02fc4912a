#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A solid area outlined by one or more closed paths in the object's space. Paths may be concave and may
// nest: a path inside another makes a hole (even-odd rule). The area is split into convex pieces for the
// simulation; near-duplicate points and pieces without area are dropped with a warning line, paths with
// non-finite points are refused with an error line.
class PolygonCollider2D : public Collider2D {
public:
    BRIMFUL_COMPONENT(PolygonCollider2D)

    PolygonCollider2D();

    int PathCount() const { return static_cast<int>(paths_.size()); }
    // Sets the number of paths; new paths are empty, extra ones are removed.
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::span<const Vector2> points);
    // The first path.
    const std::vector<Vector2>& Points() const { return GetPath(0); }
    void SetPoints(std::span<const Vector2> points);
    // Sets every path at once with convex pieces already known to cover their even-odd area (object
    // space, at most ConvexDecomposer::kMaxCorners corners each, e.g. merged from a triangulation the
    // caller made anyway): the simulation shapes come from the pieces and the paths are not decomposed
    // again. Any later change of a path drops the pieces. The buffers are copied, reusing their storage.
    void SetPaths(const std::vector<std::vector<Vector2>>& paths,
                  const std::vector<std::vector<Vector2>>& pieces);
    // Whether the shapes come from pieces given with SetPaths.
    bool HasPieces() const { return hasPieces_; }
    // The pieces given with SetPaths (stale once HasPieces is false).
    const std::vector<std::vector<Vector2>>& Pieces() const { return pieces_; }
    // Total number of points over all paths.
    int TotalPointCount() const;

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    std::vector<std::vector<Vector2>> paths_;
    std::vector<std::vector<Vector2>> pieces_;
    bool hasPieces_ = false;
    // Scratch of the piece shapes, kept between builds.
    std::vector<Vector2> shiftedPiece_;
    // What the last build made of each piece (its shapes, by the order they were made), sorted by key,
    // with the pieces' corners and the builder's frame stamp then.
    struct BuiltPiece {
        uint64_t key;
        int first;
        int count;
        int piece;
    };
    std::vector<BuiltPiece> built_, next_;
    std::vector<std::vector<Vector2>> builtCorners_;
    uint64_t builtFrame_ = 0;
    bool piecesBuilt_ = false;  // pieces_ are what the last build made (else builtCorners_ are)
};

}  // namespace engine
