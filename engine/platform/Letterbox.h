#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Where the phone-shaped game picture sits in a window of any shape, and how window points map into
// the picture. Window coordinates have their origin at the top-left with y down (as the platform gives
// them); game-picture pixels have theirs at the bottom-left with y up (see Screen).
class Letterbox {
public:
    // The largest rectangle of the picture's aspect centred in the output (both in output pixels);
    // its position and size are whole pixels. A degenerate output or picture gives the whole output.
    static Rect Fit(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

    // A point of the window in window points → game-picture pixels. pointScale is output pixels per
    // window point (above 1 on high-density displays); box is the picture's rectangle in output pixels
    // and picture its size in game pixels. Points outside the box map outside the picture.
    static Vector2 WindowToPicture(Vector2 windowPoint, float pointScale, const Rect& box, Vector2 picture);
    // The inverse: a game-picture pixel position → window points.
    static Vector2 PictureToWindow(Vector2 picturePoint, float pointScale, const Rect& box, Vector2 picture);
};

}  // namespace engine
