/*
 * Places a picture of fixed shape in an output of any shape and converts points both ways between
 * them. The conversions take the box that Fit gives and pass through a fraction of it, so one
 * undoes the other only with the same box, scale and picture size.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Letterbox::Fit(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    Rect whole{0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return whole;
    double aspect = static_cast<double>(pictureWidth) / pictureHeight;
    double w = outputWidth, h = outputHeight;
    // For a 9:16 picture, a 1000 × 1600 output is too wide (0.625 against 0.5625): the height
    // stays, the width becomes 900, and x is 50.
    if (w / h > aspect)
        w = std::round(h * aspect);  // bars left and right
    else
        h = std::round(w / aspect);  // bars above and below
    // Rounding can reach 0 in a very thin output; one pixel keeps the box from being empty.
    w = std::max(1.0, w);
    h = std::max(1.0, h);
    return Rect{static_cast<float>(std::floor((outputWidth - w) / 2)),
                static_cast<float>(std::floor((outputHeight - h) / 2)), static_cast<float>(w),
                static_cast<float>(h)};
}

Vector2 Letterbox::WindowToPicture(Vector2 windowPoint, float pointScale, const Rect& box, Vector2 picture) {
    if (box.width <= 0 || box.height <= 0) return {};
    float px = windowPoint.x * pointScale, py = windowPoint.y * pointScale;
    float u = (px - box.x) / box.width;
    float v = (py - box.y) / box.height;
    // v runs down from the box's top while picture y runs up, so the top edge gives picture.y and
    // the bottom edge 0.
    return {u * picture.x, (1.0f - v) * picture.y};
}

Vector2 Letterbox::PictureToWindow(Vector2 picturePoint, float pointScale, const Rect& box, Vector2 picture) {
    if (picture.x <= 0 || picture.y <= 0 || pointScale <= 0) return {};
    float u = picturePoint.x / picture.x;
    float v = 1.0f - picturePoint.y / picture.y;
    return {(box.x + u * box.width) / pointScale, (box.y + v * box.height) / pointScale};
}

}  // namespace engine
