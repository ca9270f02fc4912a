#pragma once

namespace engine {

// The game's picture on the device: its size in pixels and the display density. Screen positions are in
// these pixels with the origin at the bottom-left corner and y pointing up. The platform sets the values
// when the window (or the headless surface) changes size; tests set them directly.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Dots per inch of the display.
    static float Dpi() { return dpi_; }
    static void Set(int width, int height, float dpi = 160.0f) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 160.0f;
};

}  // namespace engine
