#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture;

// How a spline shape looks: the edge strip drawn along the curve and the fill inside a closed curve.
// Profiles are shared between shapes (std::shared_ptr); after changing one in place, call Refresh on the
// controllers that use it.
struct SplineShapeProfile {
    // The name a level saves for reference.
    std::string name;

    // --- edge strip ---
    // Whether the strip is drawn.
    bool edgeEnabled = true;
    // Texture of the strip; none draws it in plain edgeColor.
    std::shared_ptr<Texture> edgeTexture;
    // The edge sprites: rectangles of edgeTexture pixels (origin at the texture's bottom-left), one of
    // which each segment picks by its sprite index. Empty: the whole texture is the one edge sprite.
    // The bottom row of a sprite lies on the inner side of the strip, the top row on the outer side.
    std::vector<Rect> edgeSprites;
    // Rectangle of edgeTexture drawn as the corner piece where a point with its corner flag turns sharply;
    // none uses the edge sprite of the segment coming into the corner.
    std::optional<Rect> cornerSprite;
    // Width of the strip across the curve, in world units, at height 1 (a point's height scales it).
    float edgeWidth = 0.25f;
    // Where the strip lies across the curve, in strip widths along the outer normal: 0 centres it on the
    // curve, +0.5 puts it wholly outside, −0.5 wholly inside. Outside is the left of an open spline (the
    // top of a spline drawn left to right) and away from the area of a closed one.
    float edgeOffset = 0.0f;
    // Length along the curve of one repetition of an edge sprite, in world units; 0 keeps the sprite's
    // aspect at the strip's full width.
    float edgeTileLength = 0.0f;
    // Turn in degrees above which a point with its corner flag gets a corner piece and the strip breaks.
    float cornerAngle = 30.0f;
    Color edgeColor = Color::White();

    // --- fill (closed splines only) ---
    bool fillEnabled = true;
    // Texture repeated over the area; none fills with plain fillColor.
    std::shared_ptr<Texture> fillTexture;
    // Size of one repetition of the fill texture, in world units (in the shape's own space, so that the
    // texture moves with the shape).
    float fillTileSize = 1.0f;
    Color fillColor = Color::White();
};

}  // namespace engine
