/*
 * Reads a list of strokes from JSON and turns it into input actions. Parse leaves the list reading
 * to InputScript and supplies a callback that checks one stroke at a time, stopping it with a
 * reason that names the place. ToActions then expands the checked strokes, keeping their order.
 */
#include "tools/level/StrokeScript.h"

#include <cmath>

#include "engine/json/Json.h"

namespace brimful {

bool StrokeScript::Parse(std::string_view text, std::string_view source, std::vector<Stroke>& out,
                         std::string& error) {
    // Strokes gather here first, so a failure halfway leaves the caller's list as it was.
    std::vector<Stroke> strokes;
    const bool ok = InputScript::ReadList(
        text, source, "stroke", {"tool", "start", "points"},
        [&](const engine::JsonValue& s, const std::string& at, std::string& why) {
            Stroke stroke;
            auto tool = s.find("tool");
            if (tool == s.end() || !tool->is_string() ||
                (tool->get<std::string>() != "pencil" && tool->get<std::string>() != "jelly")) {
                why = at + ": \"tool\" must be \"pencil\" or \"jelly\"";
                return false;
            }
            stroke.jelly = tool->get<std::string>() == "jelly";
            auto start = s.find("start");
            // A missing start is allowed and keeps the default of 0; one that is present must be a
            // number and not negative.
            if (start != s.end() && (!InputScript::ReadNumber(*start, stroke.start) || stroke.start < 0.0)) {
                why = at + ": \"start\" must be a number of seconds of 0 or more";
                return false;
            }
            auto points = s.find("points");
            if (points == s.end()) {
                why = at + ": \"points\" must be a list of at least one [x, y]";
                return false;
            }
            if (!InputScript::ReadPoints(*points, at, "points", stroke.points, why)) return false;
            strokes.push_back(std::move(stroke));
            return true;
        },
        error);
    if (!ok) return false;
    out = std::move(strokes);
    return true;
}

std::vector<InputScript::Action> StrokeScript::ToActions(const std::vector<Stroke>& strokes) {
    std::vector<InputScript::Action> actions;
    for (const Stroke& s : strokes) {
        // The click must come before the drag so that the tool is selected when drawing begins. A
        // jelly stroke with start 2 gives a click on "blob" at 2, then a drag at 2.
        InputScript::Action click;
        click.at = s.start;
        click.button = s.jelly ? "blob" : "pencil";
        actions.push_back(std::move(click));
        InputScript::Action drag;
        drag.at = s.start;
        drag.drag = s.points;
        actions.push_back(std::move(drag));
    }
    return actions;
}

}  // namespace brimful
