/*
 * Samples a transform at the origin and two unit points; subtracting the origin's image removes
 * the translation from the axes.
 */
#include "engine/render/Affine2D.h"

#include "engine/core/Transform.h"

namespace engine {

Affine2D Affine2D::FromTransform(const Transform& t) {
    Vector3 o = t.TransformPoint({0, 0, 0});
    Vector3 x = t.TransformPoint({1, 0, 0});
    Vector3 y = t.TransformPoint({0, 1, 0});
    return {{o.x, o.y}, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
}

}  // namespace engine
