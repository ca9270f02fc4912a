/*
 * Parses a level's guide into a timed list of clicks and drags. FromMetadata walks the steps once,
 * in order, carrying two running values: the start time of the next action and the button taken to
 * be selected. Steps append through the add, click and select lambdas, so a step must call select
 * before it adds its drag, or the tool's click would be timed after the drag. Actions gather in a
 * local list that replaces the caller's only at the end, so a bad step leaves out as it was.
 */
#include "game/app/GuideInput.h"

#include <cmath>
#include <optional>

#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace brimful {
namespace {

// The stored step kinds.
enum class GuideType { None = 0, Button = 1, Gesture = 2, Line = 3, Object = 4 };

// The finite test runs on the narrowed float, so a number too large for a float is refused as
// well. out may already be overwritten when this returns false.
bool Finite(const engine::JsonValue& j, float& out) {
    if (!j.is_number()) return false;
    out = static_cast<float>(j.get<double>());
    return std::isfinite(out);
}

// A stored point ({x, y} or {x, y, z}); a missing coordinate is 0, as the game reads it.
bool Point(const engine::JsonValue& j, engine::Vector2& out) {
    // A coordinate that is present but not a finite number, null included, fails the whole point;
    // z is not looked at.
    if (!j.is_object()) return false;
    out = {};
    if (auto x = j.find("x"); x != j.end() && !Finite(*x, out.x)) return false;
    if (auto y = j.find("y"); y != j.end() && !Finite(*y, out.y)) return false;
    return true;
}

bool Int(const engine::JsonValue& j, const char* key, int& out) {
    // An absent key succeeds with 0, while one that is present but null or text fails, so an
    // omitted field is told from a malformed one.
    out = 0;
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

// How long an action keeps the pointer, in frames: a click is down and up; a drag is down, one frame per
// further point and up.
int Frames(const InputScript::Action& a) {
    if (a.IsClick()) return 2;
    // The points, one more for the holder the player puts in front when the drag starts, and one
    // for the release: an object drag to a single target takes 1 + 1 + 1 = 3 frames.
    return static_cast<int>(a.drag.size()) + (a.fromHolder.empty() ? 0 : 1) + 1;
}

}  // namespace

std::string GuideInput::ToolButton(int toolType, const std::string& objectName) {
    // The object tool is handled first because it lies outside the pencil to shovel range tested
    // below and needs a name to form its button.
    if (toolType == static_cast<int>(ToolType::Object))
        return objectName.empty() ? "" : "object:" + objectName;
    if (toolType < static_cast<int>(ToolType::Pencil) || toolType > static_cast<int>(ToolType::Shovel))
        return "";
    return std::string(InputScript::ButtonOf(static_cast<ToolType>(toolType)));
}

bool GuideInput::FromMetadata(std::string_view data, double frameSeconds,
                              std::vector<InputScript::Action>& out, std::string& error) {
    engine::JsonValue doc;
    std::string why;
    if (!engine::Json::TryParse(data, doc, &why)) {
        error = "the metadata is not JSON: " + why;
        return false;
    }
    if (!doc.is_object()) {
        error = "the metadata is not a JSON object";
        return false;
    }
    auto guides = doc.find("guides");
    // Having no guide is valid: a missing or null list succeeds with no actions, unlike a value of
    // the wrong type.
    if (guides == doc.end() || guides->is_null()) {
        out.clear();
        return true;
    }
    if (!guides->is_array()) {
        error = "the metadata's \"guides\" is not a list";
        return false;
    }

    std::vector<InputScript::Action> actions;
    double at = FirstAt;
    // The tool the HUD has selected after the actions so far (empty: none, or not known).
    std::string selected;
    // Stamps the action with the current time, then moves the time past its frames and the gap.
    // With frames of 0.02 s, a click at 0.3 s puts the next action at 0.3 + 2 * 0.02 + 0.3 = 0.64
    // s.
    auto add = [&](InputScript::Action a) {
        a.at = at;
        at += Frames(a) * frameSeconds + Gap;
        actions.push_back(std::move(a));
    };
    auto click = [&](const std::string& button) {
        InputScript::Action a;
        a.button = button;
        selected = button;
        add(std::move(a));
    };
    // An empty name means the step has no tool button, so nothing is clicked and the selection
    // stays.
    auto select = [&](const std::string& button) {
        if (!button.empty() && selected != button) click(button);
    };

    for (size_t i = 0; i < guides->size(); ++i) {
        const engine::JsonValue& g = (*guides)[i];
        const std::string step = "guide step " + std::to_string(i + 1);
        if (!g.is_object()) {
            error = step + ": not a JSON object";
            return false;
        }
        int type = 0, tool = 0;
        if (!Int(g, "type", type) || type < 0 || type > 4) {
            error = step + ": \"type\" must be 0 to 4";
            return false;
        }
        // Only the kind of value is checked here; a number with no button fails a Button step but
        // lets a Gesture step drag without a click first.
        if (!Int(g, "guideButtonType", tool)) {
            error = step + ": \"guideButtonType\" must be a whole number";
            return false;
        }
        std::string objectName;
        if (auto name = g.find("objectName"); name != g.end() && !name->is_null()) {
            if (!name->is_string()) {
                error = step + ": \"objectName\" must be text";
                return false;
            }
            objectName = name->get<std::string>();
        }

        switch (static_cast<GuideType>(type)) {
            case GuideType::None:
                break;
            case GuideType::Button: {
                std::string button = ToolButton(tool, objectName);
                if (button.empty()) {
                    error = step + ": no tool button for guideButtonType " + std::to_string(tool) +
                            (tool == 5 ? " without an objectName" : "");
                    return false;
                }
                // Clicked even when already selected, unlike in the other steps, and remembered,
                // so a Line step right after a pencil Button step adds no second click.
                click(button);
                break;
            }
            case GuideType::Line: {
                auto hint = g.find("guideHint");
                if (hint == g.end() || !hint->is_object()) {
                    error = step + ": a line step needs a \"guideHint\" object";
                    return false;
                }
                engine::Vector2 position{};
                float rotation = 0.0f;
                auto pos = hint->find("position");
                auto rot = hint->find("rotation");
                auto points = hint->find("points");
                if ((pos != hint->end() && !Point(*pos, position)) ||
                    (rot != hint->end() && !Finite(*rot, rotation))) {
                    error = step + ": the hint's position or rotation is not a point and a number";
                    return false;
                }
                if (points == hint->end() || !points->is_array() || points->empty()) {
                    error = step + ": the hint has no points";
                    return false;
                }
                // The hint's points lie in the frame of the line it was taken from: turned by its rotation
                // about z, then moved to its position.
                const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 0.0f, rotation);
                InputScript::Action drag;
                for (size_t k = 0; k < points->size(); ++k) {
                    engine::Vector2 p;
                    if (!Point((*points)[k], p)) {
                        error = step + ": hint point " + std::to_string(k + 1) + " is not a point";
                        return false;
                    }
                    // With no rotation, point (1, 0) of a hint at (2, 3) becomes (3, 3) in the
                    // world.
                    engine::Vector3 w = turn * engine::Vector3{p.x, p.y, 0.0f};
                    drag.drag.push_back({position.x + w.x, position.y + w.y});
                }
                select("pencil");
                add(std::move(drag));
                break;
            }
            case GuideType::Object: {
                if (objectName.empty()) {
                    error = step + ": an object step needs an \"objectName\"";
                    return false;
                }
                engine::Vector2 target{};
                auto pos = g.find("objectPosition");
                if (pos != g.end() && !Point(*pos, target)) {
                    error = step + ": \"objectPosition\" is not a point";
                    return false;
                }
                select(ToolButton(5, objectName));
                InputScript::Action drag;
                // Only the target goes in the list, since the holder is looked up by name when the
                // drag starts. Without objectPosition the target is the origin.
                drag.fromHolder = objectName;
                drag.drag.push_back(target);
                add(std::move(drag));
                // A placed object's button is given up: no tool is selected after it.
                selected.clear();
                break;
            }
            case GuideType::Gesture: {
                auto path = g.find("guideGesturePath");
                if (path == g.end() || !path->is_array() || path->empty()) {
                    error = step + ": a gesture step needs a \"guideGesturePath\" of at least one point";
                    return false;
                }
                // Gesture points are taken as they are, with no frame to apply; a single point
                // gives a press and release in place, 2 frames long.
                InputScript::Action drag;
                for (size_t k = 0; k < path->size(); ++k) {
                    engine::Vector2 p;
                    if (!Point((*path)[k], p)) {
                        error = step + ": gesture point " + std::to_string(k + 1) + " is not a point";
                        return false;
                    }
                    drag.drag.push_back(p);
                }
                select(ToolButton(tool, objectName));
                add(std::move(drag));
                break;
            }
        }
    }
    out = std::move(actions);
    return true;
}

}  // namespace brimful
