#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {
bool AllFinite(std::span<const Vector2> points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
const std::vector<Vector2> kNoPath;

// A hash of a piece's exact corners.
uint64_t PieceKey(const std::vector<Vector2>& piece) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (Vector2 p : piece) {
        uint64_t bits;
        static_assert(sizeof(Vector2) == sizeof bits);
        std::memcpy(&bits, &p, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    }
    return h;
}
}  // namespace

PolygonCollider2D::PolygonCollider2D()
    : paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}} {}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) {
        Log::Error("PolygonCollider2D on " + gameObject()->Name() + ": refused a negative path count");
        return;
    }
    paths_.resize(static_cast<size_t>(count));
    hasPieces_ = false;
    MarkShapeDirty();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= PathCount()) {
        Log::Error("PolygonCollider2D on " + gameObject()->Name() + ": no path " + std::to_string(index));
        return kNoPath;
    }
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0 || index >= PathCount()) {
        Log::Error("PolygonCollider2D on " + gameObject()->Name() + ": no path " + std::to_string(index));
        return;
    }
    if (!CheckFinite(AllFinite(points), "point in path " + std::to_string(index))) return;
    paths_[static_cast<size_t>(index)].assign(points.begin(), points.end());
    hasPieces_ = false;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& paths,
                                 const std::vector<std::vector<Vector2>>& pieces) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (!CheckFinite(AllFinite(paths[i]), "point in path " + std::to_string(i))) return;
    for (const auto& piece : pieces)
        if (!CheckFinite(AllFinite(piece), "point in a convex piece")) return;
    paths_ = paths;
    // The pieces of the last build are kept for the next one, which looks among them for pieces it can
    // leave as they are; their storage takes the new pieces in turn.
    if (piecesBuilt_) std::swap(builtCorners_, pieces_);
    piecesBuilt_ = false;
    pieces_ = pieces;
    hasPieces_ = true;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    if (paths_.empty()) paths_.resize(1);
    SetPath(0, points);
}

int PolygonCollider2D::TotalPointCount() const {
    int n = 0;
    for (auto& p : paths_)
        n += static_cast<int>(p.size());
    return n;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    Vector2 o = Offset();
    if (hasPieces_) {
        // Pieces given again exactly as at the last build, in the same frame, keep their shapes without
        // being worked out again: a carve changes a few pieces of hundreds.
        const uint64_t frame = builder.FrameKey();
        const bool mayKeep = frame == builtFrame_ && !built_.empty();
        const std::vector<std::vector<Vector2>>& previous = piecesBuilt_ ? pieces_ : builtCorners_;
        builtFrame_ = frame;
        // A piece not found among the last build's is new; no shape of that build equals its shape.
        builder.LookForEqualShapes(!mayKeep);
        next_.clear();
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const std::vector<Vector2>& piece = pieces_[i];
            const uint64_t key = PieceKey(piece);
            const int first = builder.Count();
            bool kept = false;
            if (mayKeep) {
                auto it = std::lower_bound(built_.begin(), built_.end(), key,
                                           [](const BuiltPiece& b, uint64_t k) { return b.key < k; });
                for (; it != built_.end() && it->key == key && !kept; ++it)
                    if (previous[static_cast<size_t>(it->piece)] == piece)
                        kept = builder.KeepShapes(it->first, it->count);
            }
            if (!kept) {
                shiftedPiece_.assign(piece.begin(), piece.end());
                for (Vector2& p : shiftedPiece_)
                    p += o;
                builder.ConvexPolygon(shiftedPiece_);
            }
            next_.push_back({key, first, builder.Count() - first, static_cast<int>(i)});
        }
        std::swap(built_, next_);
        std::sort(built_.begin(), built_.end(),
                  [](const BuiltPiece& a, const BuiltPiece& b) { return a.key < b.key; });
        piecesBuilt_ = true;
        return;
    }
    built_.clear();
    std::vector<std::vector<Vector2>> shifted = paths_;
    // Closed outlines often repeat their first point at the end; the area does not need it.
    for (auto& path : shifted) {
        if (path.size() > 1 && path.front() == path.back()) path.pop_back();
        for (Vector2& p : path)
            p += o;
    }
    builder.Area(shifted);
}

}  // namespace engine
