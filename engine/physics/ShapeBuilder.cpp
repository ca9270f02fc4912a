#include "engine/physics/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

// Folds the bits of a float into a running hash.
uint64_t Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 0x100000001b3ull;
}

// A hash of what a reused shape must match; 0 for shapes that are never reused (chains).
uint64_t ShapeKey(const b2Shape& shape, float density, float friction, float restitution, bool sensor) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, density);
    h = Mix(h, friction);
    h = Mix(h, restitution);
    h = Mix(h, sensor ? 1.0f : 0.0f);
    h = Mix(h, shape.m_radius);
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& p = static_cast<const b2PolygonShape&>(shape);
        for (int32 i = 0; i < p.m_count; ++i) {
            h = Mix(h, p.m_vertices[i].x);
            h = Mix(h, p.m_vertices[i].y);
        }
        return h | 1u;
    }
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        return Mix(Mix(h, c.m_p.x), c.m_p.y) | 1u;
    }
    return 0;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool InWorldPoint(Vector2 p) {
    return Finite(p) && std::fabs(p.x) <= ShapeBuilder::kMaxExtent &&
           std::fabs(p.y) <= ShapeBuilder::kMaxExtent;
}

// Why the simulation's polygon set-up would refuse (assert on) a piece given in metres, or nullptr when it
// takes it as it is: it welds corners closer than half its slop, needs three corners left and an area,
// and takes the hull of what it gets, so a piece that is not convex would silently change.
const char* PolygonFault(const std::vector<Vector2>& v, float maxCoordinate) {
    const size_t n = v.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return "not 3 to 8 corners";
    for (Vector2 p : v)
        if (!Finite(p) || std::fabs(p.x) > maxCoordinate || std::fabs(p.y) > maxCoordinate)
            return "a corner beyond the world's extent";
    const float weld = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if ((v[i] - v[j]).SqrMagnitude() <= weld * weld)
                return "corners closer than the simulation welds";
    // Areas and turns relative to the first corner, as the simulation works them out.
    double area = 0.0;
    int left = 0, right = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = v[i], b = v[(i + 1) % n], c = v[(i + 2) % n];
        double e1x = double(b.x) - a.x, e1y = double(b.y) - a.y, e2x = double(c.x) - b.x,
               e2y = double(c.y) - b.y;
        double turn = e1x * e2y - e1y * e2x;
        double tolerance = 1e-6 * std::sqrt((e1x * e1x + e1y * e1y) * (e2x * e2x + e2y * e2y));
        if (turn > tolerance) ++left;
        if (turn < -tolerance) ++right;
        area +=
            (double(a.x) - v[0].x) * (double(b.y) - v[0].y) - (double(a.y) - v[0].y) * (double(b.x) - v[0].x);
    }
    if (left > 0 && right > 0) return "not convex";
    if (!(std::fabs(area) * 0.5 > 4.0 * b2_epsilon)) return "no area";
    return nullptr;
}

bool SameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    if (a.GetType() == b2Shape::e_circle) {
        const auto& ca = static_cast<const b2CircleShape&>(a);
        const auto& cb = static_cast<const b2CircleShape&>(b);
        return ca.m_p == cb.m_p;
    }
    if (a.GetType() != b2Shape::e_polygon) return false;
    const auto& pa = static_cast<const b2PolygonShape&>(a);
    const auto& pb = static_cast<const b2PolygonShape&>(b);
    if (pa.m_count != pb.m_count) return false;
    for (int32 i = 0; i < pa.m_count; ++i)
        if (!(pa.m_vertices[i] == pb.m_vertices[i])) return false;
    return true;
}
}  // namespace

ShapeBuilder::ShapeBuilder(Collider2D& collider, b2Body* host, const Transform* hostTransform)
    : collider_(collider), host_(host), transform_(collider.transform()) {
    Vector3 s = transform_->LossyScale();
    scale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    if (collider.world_) metres_ = collider.world_->LengthScale();
    // The body's frame is taken from its transform, not from the body: the two agree after every sync,
    // and a shape built between syncs must not bake in a placement about to change.
    Vector3 p = hostTransform->Position();
    float a = hostTransform->Rotation().ZDegrees() * 0.017453292519943295f;
    hostPosition_ = {p.x, p.y};
    hostCos_ = std::cos(a);
    hostSin_ = std::sin(a);
}

Vector2 ShapeBuilder::ToBody(Vector2 local) const {
    Vector3 w = transform_->TransformPoint({local.x, local.y, 0.0f});
    float dx = w.x - hostPosition_.x, dy = w.y - hostPosition_.y;
    return {hostCos_ * dx + hostSin_ * dy, -hostSin_ * dx + hostCos_ * dy};
}

std::vector<Vector2> ShapeBuilder::ToMetres(const std::vector<Vector2>& units) const {
    std::vector<Vector2> m;
    m.reserve(units.size());
    for (Vector2 u : units)
        m.push_back(u * metres_);
    return m;
}

void ShapeBuilder::Warn(const std::string& text) const {
    // The object with the names of a few of its parents, so that a collider on a part of an item (the
    // trigger of a glass) still names the item: "Glass/Trigger0".
    std::string where = collider_.gameObject()->Name();
    const Transform* t = collider_.transform()->Parent();
    for (int depth = 0; t && depth < 3; ++depth, t = t->Parent())
        where = t->gameObject()->Name() + "/" + where;
    Log::Warning(std::string(collider_.TypeName()) + " on " + where + ": " + text);
}

void ShapeBuilder::ReuseCurrentShapes() {
    spares_.clear();
    for (b2Fixture* f : collider_.fixtures_)
        spares_.push_back({0, f});
    collider_.fixtures_.clear();
    keyed_ = false;
}

void ShapeBuilder::KeySpares() {
    // Worked out on the first shape that looks for an equal one: colliders that keep their shapes by
    // place (KeepShapes) never need it.
    keyed_ = true;
    for (Spare& s : spares_)
        if (b2Fixture* f = s.fixture)
            s.key = ShapeKey(*f->GetShape(), f->GetDensity(), f->GetFriction(), f->GetRestitution(),
                             f->IsSensor());
    sorted_.resize(spares_.size());
    for (size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = static_cast<int>(i);
    std::sort(sorted_.begin(), sorted_.end(), [&](int a, int b) {
        return spares_[static_cast<size_t>(a)].key < spares_[static_cast<size_t>(b)].key;
    });
}

uint64_t ShapeBuilder::FrameKey() const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (Vector2 p : {ToBody({0.0f, 0.0f}), ToBody({1.0f, 0.0f}), ToBody({0.0f, 1.0f})}) {
        h = Mix(h, p.x);
        h = Mix(h, p.y);
    }
    h = Mix(h, scale_);
    h = Mix(h, collider_.density_);
    h = Mix(h, collider_.material_.friction);
    h = Mix(h, collider_.material_.bounciness);
    return Mix(h, collider_.isTrigger_ ? 1.0f : 0.0f);
}

bool ShapeBuilder::KeepShapes(int first, int count) {
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > spares_.size())
        return false;
    for (int i = first; i < first + count; ++i)
        if (!spares_[static_cast<size_t>(i)].fixture) return false;
    for (int i = first; i < first + count; ++i) {
        collider_.fixtures_.push_back(spares_[static_cast<size_t>(i)].fixture);
        spares_[static_cast<size_t>(i)].fixture = nullptr;
    }
    count_ += count;
    return true;
}

b2Fixture* ShapeBuilder::TakeSpare(const b2Shape& shape, float density, uint64_t key) {
    if (key == 0 || spares_.empty() || !lookForEqual_) return nullptr;
    if (!keyed_) KeySpares();
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                               [&](int s, uint64_t k) { return spares_[static_cast<size_t>(s)].key < k; });
    for (; it != sorted_.end() && spares_[static_cast<size_t>(*it)].key == key; ++it) {
        b2Fixture*& f = spares_[static_cast<size_t>(*it)].fixture;
        if (f && f->GetDensity() == density && SameShape(*f->GetShape(), shape)) {
            b2Fixture* taken = f;
            f = nullptr;
            return taken;
        }
    }
    return nullptr;
}

void ShapeBuilder::DropUnusedShapes() {
    std::vector<b2Fixture*> unused;
    for (const Spare& s : spares_)
        if (s.fixture) unused.push_back(s.fixture);
    spares_.clear();
    if (unused.empty()) return;
    std::sort(unused.begin(), unused.end());
    auto isUnused = [&](b2Fixture* f) { return std::binary_search(unused.begin(), unused.end(), f); };
    // Bodies resting on a shape that goes would otherwise sleep on in the air.
    for (b2ContactEdge* e = host_->GetContactList(); e; e = e->next) {
        if (isUnused(e->contact->GetFixtureA()) || isUnused(e->contact->GetFixtureB()))
            if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    }
    for (b2Fixture* f : unused)
        host_->DestroyFixture(f);
}

void ShapeBuilder::AddShape(const b2Shape& shape, bool massless) {
    b2FixtureDef def;
    def.shape = &shape;
    // Made without density, which the simulation would answer by working out the body's mass again
    // from all its shapes, once per shape made: a line of a thousand segments paid for that a thousand
    // times. The density is set afterwards, and the world sets the body's mass once after the build.
    def.density = 0.0f;
    def.friction = collider_.material_.friction;
    def.restitution = collider_.material_.bounciness;
    def.isSensor = collider_.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    ++count_;
    // Densities are per square metre of the simulation; the masses come out as in world units.
    const float density = massless ? 0.0f : collider_.density_ / (metres_ * metres_);
    if (!spares_.empty() && lookForEqual_) {
        uint64_t key = ShapeKey(shape, density, def.friction, def.restitution, def.isSensor);
        if (b2Fixture* kept = TakeSpare(shape, density, key)) {
            collider_.fixtures_.push_back(kept);
            return;
        }
    }
    b2Fixture* f = host_->CreateFixture(&def);
    if (density != 0.0f) f->SetDensity(density);
    collider_.fixtures_.push_back(f);
    made_.push_back(f);
}

bool ShapeBuilder::HostInWorld() {
    const bool inside = InWorldPoint(hostPosition_) && std::isfinite(scale_) && std::isfinite(hostCos_) &&
                        std::isfinite(hostSin_);
    if (!inside && !hostWarned_) {
        hostWarned_ = true;
        Warn("its body lies beyond the world's extent of " + std::to_string(static_cast<int>(kMaxExtent)) +
             " units (or is not finite); it gets no shapes");
    }
    return inside;
}

bool ShapeBuilder::InWorld(const std::vector<Vector2>& body) {
    return std::all_of(body.begin(), body.end(), InWorldPoint);
}

bool ShapeBuilder::AddPolygon(const std::vector<Vector2>& piece, float radius, const char*& fault) {
    fault = PolygonFault(piece, kMaxExtent * metres_);
    if (!fault && !(std::isfinite(radius) && radius >= 0.0f && radius <= kMaxExtent * metres_))
        fault = "a corner radius beyond the world's extent";
    if (fault) return false;
    b2PolygonShape shape;
    static_assert(sizeof(Vector2) == sizeof(b2Vec2));
    shape.Set(reinterpret_cast<const b2Vec2*>(piece.data()), static_cast<int32>(piece.size()));
    if (radius > 0.0f) shape.m_radius = radius;
    AddShape(shape, false);
    return true;
}

void ShapeBuilder::WarnRefused(int refused, const char* fault, const char* what) const {
    if (refused == 0) return;
    Warn("dropped " + std::to_string(refused) + " " + what + " the simulation would refuse (" + fault + ")");
}

void ShapeBuilder::Circle(Vector2 center, float radius) {
    if (!HostInWorld()) return;
    float r = radius * scale_;
    if (!(r > 0.0f)) {
        Warn("a circle of radius 0 makes no shape");
        return;
    }
    Vector2 c = ToBody(center);
    if (!InWorldPoint(c) || !(r <= kMaxExtent)) {
        Warn("dropped a circle beyond the world's extent");
        return;
    }
    b2CircleShape shape;
    shape.m_p = B2(c * metres_);
    shape.m_radius = r * metres_;
    AddShape(shape, false);
}

void ShapeBuilder::ConvexPolygon(const std::vector<Vector2>& corners, float radius) {
    if (!HostInWorld()) return;
    std::vector<Vector2>& body = corners_;
    body.clear();
    for (Vector2 c : corners)
        body.push_back(ToBody(c));
    if (!InWorld(body)) {
        Warn("dropped a polygon beyond the world's extent");
        return;
    }
    std::vector<Vector2>& hull = hull_;
    ConvexDecomposer::HullInto(body, kWeldDistance, kMinArea, hull);
    if (hull.empty()) {
        Warn("dropped a polygon without area");
        return;
    }
    const char* fault = nullptr;
    int refused = 0;
    if (hull.size() > static_cast<size_t>(ConvexDecomposer::kMaxCorners)) {
        auto result = ConvexDecomposer::Decompose({hull}, kWeldDistance, kMinArea);
        for (auto& piece : result.pieces)
            if (!AddPolygon(ToMetres(piece), 0.0f, fault)) ++refused;
        WarnRefused(refused, fault, "piece(s)");
        return;
    }
    if (!AddPolygon(ToMetres(hull), radius > 0.0f ? radius * scale_ * metres_ : 0.0f, fault))
        WarnRefused(1, fault, "polygon");
}

void ShapeBuilder::Area(const std::vector<std::vector<Vector2>>& paths) {
    if (!HostInWorld()) return;
    std::vector<std::vector<Vector2>> body;
    int shortPaths = 0, outside = 0;
    for (const auto& path : paths) {
        if (path.empty()) continue;
        if (path.size() < 3) {
            ++shortPaths;
            continue;
        }
        std::vector<Vector2> b;
        b.reserve(path.size());
        for (Vector2 p : path)
            b.push_back(ToBody(p));
        // A path reaching beyond the world goes whole: clipping a part of it would change the area.
        if (!InWorld(b)) {
            ++outside;
            continue;
        }
        body.push_back(std::move(b));
    }
    if (shortPaths > 0) Warn("dropped " + std::to_string(shortPaths) + " path(s) with fewer than 3 points");
    if (outside > 0) Warn("dropped " + std::to_string(outside) + " path(s) beyond the world's extent");
    if (body.empty()) return;
    auto result = ConvexDecomposer::Decompose(body, kWeldDistance, kMinArea);
    if (result.refusedPaths > 0)
        Warn("dropped " + std::to_string(result.refusedPaths) + " path(s) the clipping could not take");
    if (result.droppedPieces > 0)
        Warn("dropped " + std::to_string(result.droppedPieces) + " degenerate piece(s) without area");
    if (result.pieces.empty()) {
        Warn("the outline has no area; it makes no shape");
        return;
    }
    const char* fault = nullptr;
    int refused = 0;
    for (auto& piece : result.pieces)
        if (!AddPolygon(ToMetres(piece), 0.0f, fault)) ++refused;
    WarnRefused(refused, fault, "piece(s)");
}

void ShapeBuilder::Chain(const std::vector<Vector2>& points, bool closed, float radius) {
    if (!HostInWorld()) return;
    if (!(std::isfinite(radius) && radius * scale_ <= kMaxExtent)) {
        Warn("dropped a line thicker than the world's extent");
        return;
    }
    // Weld points closer than the simulation accepts between chain neighbours.
    std::vector<Vector2> v;
    v.reserve(points.size());
    float weld2 = kWeldDistance * kWeldDistance;
    int welded = 0;
    for (Vector2 p : points) {
        Vector2 b = ToBody(p);
        if (!InWorldPoint(b)) {
            Warn("dropped a line with a point beyond the world's extent");
            return;
        }
        if (!v.empty() && (b - v.back()).SqrMagnitude() < weld2) {
            ++welded;
            continue;
        }
        v.push_back(b);
    }
    if (closed)
        while (v.size() > 1 && (v.back() - v.front()).SqrMagnitude() < weld2) {
            v.pop_back();
            ++welded;
        }
    if (welded > 0)
        Warn("welded " + std::to_string(welded) + " point(s) closer than " + std::to_string(kWeldDistance) +
             " to their neighbour");
    if (v.size() < 2) {
        if (!points.empty()) Warn("fewer than 2 distinct points make no shape");
        return;
    }
    if (radius > 0.0f) {
        // A thick line: one rounded thin box per segment.
        size_t segments = closed && v.size() >= 3 ? v.size() : v.size() - 1;
        const char* fault = nullptr;
        int refused = 0;
        for (size_t i = 0; i < segments; ++i) {
            Vector2 a = v[i], b = v[(i + 1) % v.size()];
            Vector2 n = Vector2{a.y - b.y, b.x - a.x}.Normalized() * kWeldDistance;
            std::vector<Vector2> hull =
                ConvexDecomposer::Hull({a - n, b - n, b + n, a + n}, kWeldDistance * 0.5f, kMinArea * 0.01f);
            if (hull.empty()) continue;
            if (!AddPolygon(ToMetres(hull), radius * scale_ * metres_, fault)) ++refused;
        }
        WarnRefused(refused, fault, "segment(s)");
        return;
    }
    // Chains collide from one side only, so each line is laid twice, once in each direction; the
    // chains keep sliding smooth across their joints.
    v = ToMetres(v);
    std::vector<Vector2> r(v.rbegin(), v.rend());
    const b2Vec2* fv = reinterpret_cast<const b2Vec2*>(v.data());
    const b2Vec2* rv = reinterpret_cast<const b2Vec2*>(r.data());
    int32 n = static_cast<int32>(v.size());
    if (closed && v.size() >= 3) {
        b2ChainShape a, b;
        a.CreateLoop(fv, n);
        b.CreateLoop(rv, n);
        AddShape(a, true);
        AddShape(b, true);
        return;
    }
    auto ghost = [](Vector2 end, Vector2 inner) { return B2(end + (end - inner)); };
    b2ChainShape a, b;
    a.CreateChain(fv, n, ghost(v.front(), v[1]), ghost(v.back(), v[v.size() - 2]));
    b.CreateChain(rv, n, ghost(r.front(), r[1]), ghost(r.back(), r[r.size() - 2]));
    AddShape(a, true);
    AddShape(b, true);
    // One-sided chains ignore what comes at their very ends; small caps close them.
    for (Vector2 end : {v.front(), v.back()}) {
        b2CircleShape cap;
        cap.m_p = B2(end);
        cap.m_radius = b2_polygonRadius;
        AddShape(cap, true);
    }
}

}  // namespace engine
