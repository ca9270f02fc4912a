#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/drawing/DrawController.h"

namespace brimful {

// A scripted player for headless plays: strokes read from a JSON file, fed to the drawing controller the
// way the tool input does, one pointer position per frame. Each stroke is pressed on the first frame at
// or after its start time (counted from the first frame of the play) and after the stroke before it has
// been lifted, drawn one point per frame, and finished into a line on the frame of its last point.
//
// The file is a list of strokes: [{"tool":"pencil"|"jelly","start":SECONDS,"points":[[x,y],...]},...]
// with points in world units.
class StrokeScript : public engine::Component {
public:
    BRIMFUL_COMPONENT(StrokeScript)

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

    // Makes the drawing controller (with the line and collider pools added to the default spawner) and
    // the script that drives it, in the scene being played. nullptr when there is no default spawner.
    static StrokeScript* Create(std::vector<Stroke> strokes);

    // The controller being driven (nullptr once it is gone).
    DrawController* Controller() const { return controller_.Get(); }
    // Whether every stroke has been drawn and lifted.
    bool Done() const { return next_ >= strokes_.size(); }
    // Ink spent so far, and the lines drawn that are still in the level.
    float InkUsed() const;
    int Lines() const;

    void Update() override;

private:
    engine::Handle<DrawController> controller_;
    std::vector<Stroke> strokes_;
    size_t next_ = 0;
    size_t point_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace brimful
