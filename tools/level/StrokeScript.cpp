#include "tools/level/StrokeScript.h"

#include <cmath>

#include "engine/json/Json.h"

namespace brimful {
namespace {

bool Number(const engine::JsonValue& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

}  // namespace

bool StrokeScript::Parse(std::string_view text, std::string_view source, std::vector<Stroke>& out,
                         std::string& error) {
    const std::string where(source);
    engine::JsonValue doc;
    std::string why;
    if (!engine::Json::TryParse(text, doc, &why)) {
        error = where + ": not JSON: " + why;
        return false;
    }
    if (!doc.is_array()) {
        error = where + ": expected a list of strokes";
        return false;
    }
    std::vector<Stroke> strokes;
    for (size_t i = 0; i < doc.size(); ++i) {
        const engine::JsonValue& s = doc[i];
        const std::string at = where + ": stroke " + std::to_string(i + 1);
        if (!s.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        for (auto it = s.begin(); it != s.end(); ++it) {
            if (it.key() != "tool" && it.key() != "start" && it.key() != "points") {
                error = at + ": unknown key \"" + it.key() + "\"";
                return false;
            }
        }
        Stroke stroke;
        auto tool = s.find("tool");
        if (tool == s.end() || !tool->is_string() ||
            (tool->get<std::string>() != "pencil" && tool->get<std::string>() != "jelly")) {
            error = at + ": \"tool\" must be \"pencil\" or \"jelly\"";
            return false;
        }
        stroke.jelly = tool->get<std::string>() == "jelly";
        auto start = s.find("start");
        if (start != s.end() && (!Number(*start, stroke.start) || stroke.start < 0.0)) {
            error = at + ": \"start\" must be a number of seconds of 0 or more";
            return false;
        }
        auto points = s.find("points");
        if (points == s.end() || !points->is_array() || points->empty()) {
            error = at + ": \"points\" must be a list of at least one [x, y]";
            return false;
        }
        for (size_t k = 0; k < points->size(); ++k) {
            const engine::JsonValue& p = (*points)[k];
            double x = 0, y = 0;
            if (!p.is_array() || p.size() != 2 || !Number(p[0], x) || !Number(p[1], y)) {
                error = at + ": point " + std::to_string(k + 1) + " must be [x, y] with two numbers";
                return false;
            }
            stroke.points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        strokes.push_back(std::move(stroke));
    }
    out = std::move(strokes);
    return true;
}

std::vector<InputScript::Action> StrokeScript::ToActions(const std::vector<Stroke>& strokes) {
    std::vector<InputScript::Action> actions;
    for (const Stroke& s : strokes) {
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
