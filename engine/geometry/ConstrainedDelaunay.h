#pragma once

#include <string>
#include <vector>

#include "engine/geometry/Triangulation.h"

// The one place that talks to CGAL. Its source is the only file that includes CGAL headers, so that the
// heavy templates and CGAL's -frounding-math stay inside one translation unit.
namespace engine::detail {

// Inserts every contour (closed, without repeated consecutive points, at least three points) as a
// constraint and appends the triangles whose inside is covered by an odd number of contours (even-odd
// fill) to out. Returns false with a reason when CGAL rejects the input; out is then unchanged.
bool ConstrainedDelaunay(const std::vector<std::vector<Triangulation::Point>>& contours, Triangulation& out,
                         std::string& error);

}  // namespace engine::detail
