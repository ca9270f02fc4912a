#include "engine/geometry/ConstrainedDelaunay.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <deque>
#include <exception>
#include <utility>

namespace engine::detail {
namespace {

// Exact predicates keep the triangulation valid for any input; intersections of crossing contours are
// the only constructed points, and those may be approximate.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// Per face: how many contours enclose it, counted while walking in from the outside (-1: not reached).
struct FaceInfo {
    int nesting = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBaseInfo = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceBaseInfo>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
// The "plus" layer remembers how many contours run along each edge. Two holes that share an edge, or a
// hole lying on the outer contour, put two constraints on it; crossing such an edge must not flip in/out.
using CdtPlus = CGAL::Constrained_triangulation_plus_2<Cdt>;
using FaceHandle = CdtPlus::Face_handle;

int ConstraintsOnEdge(const CdtPlus& cdt, FaceHandle face, int i) {
    auto a = face->vertex(CdtPlus::cw(i));
    auto b = face->vertex(CdtPlus::ccw(i));
    return static_cast<int>(cdt.number_of_enclosing_constraints(a, b));
}

// The in/out walk: flood the faces reachable without crossing a constraint, starting outside with 0;
// crossing a constrained edge adds the number of contours on it. Odd counts are inside (even-odd fill).
void MarkDomains(CdtPlus& cdt) {
    for (FaceHandle f : cdt.all_face_handles())
        f->info().nesting = -1;
    std::deque<std::pair<FaceHandle, int>> border{{cdt.infinite_face(), 0}};
    std::deque<FaceHandle> queue;
    while (!border.empty()) {
        auto [start, level] = border.front();
        border.pop_front();
        if (start->info().nesting != -1) continue;
        queue.push_back(start);
        while (!queue.empty()) {
            FaceHandle f = queue.front();
            queue.pop_front();
            if (f->info().nesting != -1) continue;
            f->info().nesting = level;
            for (int i = 0; i < 3; ++i) {
                FaceHandle n = f->neighbor(i);
                if (n->info().nesting != -1) continue;
                if (cdt.is_constrained(CdtPlus::Edge(f, i))) {
                    border.emplace_back(n, level + ConstraintsOnEdge(cdt, f, i));
                } else {
                    queue.push_back(n);
                }
            }
        }
    }
}

}  // namespace

bool ConstrainedDelaunay(const std::vector<std::vector<Triangulation::Point>>& contours, Triangulation& out,
                         std::string& error) {
    try {
        CdtPlus cdt;
        std::vector<Kernel::Point_2> points;
        for (const auto& contour : contours) {
            points.clear();
            for (const auto& p : contour)
                points.emplace_back(p.x, p.y);
            cdt.insert_constraint(points.begin(), points.end(), true);
        }
        // Collinear input leaves no faces to keep.
        if (cdt.dimension() < 2) return true;
        MarkDomains(cdt);

        for (auto v : cdt.finite_vertex_handles())
            v->info() = -1;
        std::vector<Triangulation::Point> vertices;
        std::vector<int32_t> indices;
        const auto base = static_cast<int32_t>(out.vertices.size());
        for (FaceHandle f : cdt.finite_face_handles()) {
            if (f->info().nesting % 2 != 1) continue;
            for (int k = 0; k < 3; ++k) {
                auto v = f->vertex(k);
                if (v->info() < 0) {
                    v->info() = base + static_cast<int32_t>(vertices.size());
                    vertices.push_back({v->point().x(), v->point().y()});
                }
                indices.push_back(v->info());
            }
        }
        out.vertices.insert(out.vertices.end(), vertices.begin(), vertices.end());
        out.indices.insert(out.indices.end(), indices.begin(), indices.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    return false;
}

}  // namespace engine::detail
