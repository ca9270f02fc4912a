/*
 * Checks the arithmetic that places a fixed-shape picture inside an output and converts points
 * between the window and the picture. Fit is tested alone against a table of boxes. The mapping
 * table gives the box directly, so a mistake in Fit cannot hide one in the mapping, and each point
 * is sent forth and back. Empty sizes are checked separately, because they would otherwise be
 * divisors.
 */
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Rect;
using engine::Vector2;

struct FitCase {
    const char* what;
    int outW, outH, picW, picH;
    Rect box;
};

TEST(LetterboxTest, FitKeepsThePictureShapeCentredInAnyOutput) {
    // The limited side is rounded and the offset is cut to a whole pixel. For 1920x1080 the width
    // is 607.5, which becomes 608, and the offset is (1920 - 608) / 2 = 656. For 1000x1000 the
    // width 562.5 becomes 563 and the offset 218.5 becomes 218.
    const FitCase cases[] = {
        {"same shape", 540, 960, 540, 960, {0, 0, 540, 960}},
        {"same shape, high density", 1080, 1920, 540, 960, {0, 0, 1080, 1920}},
        {"wide window: bars left and right", 1920, 1080, 540, 960, {656, 0, 608, 1080}},
        {"tall window: bars above and below", 540, 1200, 540, 960, {0, 120, 540, 960}},
        {"square window", 1000, 1000, 540, 960, {218, 0, 563, 1000}},
        {"odd leftover goes after the picture", 541, 960, 540, 960, {0, 0, 540, 960}},
        {"tiny window keeps at least a pixel", 1, 100, 540, 960, {0, 49, 1, 2}},
        {"empty output", 0, 0, 540, 960, {0, 0, 0, 0}},
        {"degenerate picture gives the whole output", 800, 600, 0, 960, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Letterbox::Fit(c.outW, c.outH, c.picW, c.picH), c.box);
    }
}

struct MapCase {
    const char* what;
    Vector2 window;  // window points, origin top-left, y down
    float scale;     // output pixels per point
    Rect box;        // picture in output pixels
    Vector2 picture;
    Vector2 screen;  // game pixels, origin bottom-left, y up
};

TEST(LetterboxTest, WindowPointsMapToGamePixelsAndBack) {
    const Vector2 phone{540, 960};
    // A point is scaled to output pixels, taken relative to the box, stretched to the picture size
    // and flipped in y. In the last row (100, 50) at scale 2 is (200, 100), and 1920 - 100 gives y
    // = 1820. A point in a bar is not clamped: its x comes out near -494.
    const MapCase cases[] = {
        {"top-left corner is the top of the picture", {0, 0}, 1, {0, 0, 540, 960}, phone, {0, 960}},
        {"bottom-left corner is the origin", {0, 960}, 1, {0, 0, 540, 960}, phone, {0, 0}},
        {"centre", {270, 480}, 1, {0, 0, 540, 960}, phone, {270, 480}},
        {"bars left: the picture starts after them",
         {656 + 304, 540},
         1,
         {656, 0, 608, 1080},
         phone,
         {270, 480}},
        {"bars above and below", {0, 120}, 1, {0, 120, 540, 960}, phone, {0, 960}},
        {"high density: points are half the output pixels",
         {270, 480},
         2,
         {0, 0, 1080, 1920},
         phone,
         {270, 480}},
        {"high density corner", {540, 960}, 2, {0, 0, 1080, 1920}, phone, {540, 0}},
        {"in the bar: outside the picture",
         {100, 540},
         1,
         {656, 0, 608, 1080},
         phone,
         {(100.0f - 656.0f) / 608.0f * 540.0f, 480}},
        {"picture rendered at the box's own size",
         {100, 50},
         2,
         {0, 0, 1080, 1920},
         {1080, 1920},
         {200, 1820}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vector2 s = Letterbox::WindowToPicture(c.window, c.scale, c.box, c.picture);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // Starts from the computed point rather than the table's, so the two functions are shown
        // to undo each other, also for the point outside the picture.
        Vector2 back = Letterbox::PictureToWindow(s, c.scale, c.box, c.picture);
        EXPECT_NEAR(back.x, c.window.x, 1e-3f);
        EXPECT_NEAR(back.y, c.window.y, 1e-3f);
    }
}

TEST(LetterboxTest, EmptyBoxOrPictureMapsToTheOriginInsteadOfDividingByZero) {
    Vector2 a = Letterbox::WindowToPicture({10, 10}, 1, {0, 0, 0, 0}, {540, 960});
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    Vector2 b = Letterbox::PictureToWindow({10, 10}, 1, {0, 0, 540, 960}, {0, 0});
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
}

}  // namespace
