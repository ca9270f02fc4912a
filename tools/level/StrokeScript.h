#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/app/InputScript.h"

namespace brimful {

// The strokes file of headless plays, a shorthand for an input file (see InputScript) that only draws:
// a list of strokes [{"tool":"pencil"|"jelly","start":SECONDS,"points":[[x,y],...]},...] with points in
// world units. Each stroke becomes a click on its tool's button ("pencil" or "blob") and a drag along its
// points, both due at its start, played by the same scripted player as any input.
class StrokeScript {
public:
    // One stroke of the pointer.
    struct Stroke {
        // True for the jelly brush, false for the pencil.
        bool jelly = false;
        // Seconds of play before the press.
        double start = 0.0;
        std::vector<engine::Vector2> points;
    };

    // Reads strokes from JSON text (a strokes file is read through InputFile); false with the reason
    // (naming what of the source is wrong) in error.
    static bool Parse(std::string_view text, std::string_view source, std::vector<Stroke>& out,
                      std::string& error);

    // The input that draws the strokes: for each, its tool's button then the drag, both at its start (the
    // player starts the drag once the click is over).
    static std::vector<InputScript::Action> ToActions(const std::vector<Stroke>& strokes);
};

}  // namespace brimful
