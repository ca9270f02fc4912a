#include "game/app/InputScript.h"

#include <array>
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

bool InputScript::IsButton(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kPlain = {"pencil", "blob", "torch", "shovel",
                                                               "retry",  "hint", "skip"};
    for (std::string_view b : kPlain)
        if (name == b) return true;
    constexpr std::string_view kObject = "object:";
    return name.size() > kObject.size() && name.starts_with(kObject);
}

bool InputScript::Parse(std::string_view text, std::string_view source, std::vector<Action>& out,
                        std::string& error) {
    const std::string where(source);
    engine::JsonValue doc;
    std::string why;
    if (!engine::Json::TryParse(text, doc, &why)) {
        error = where + ": not JSON: " + why;
        return false;
    }
    if (!doc.is_array()) {
        error = where + ": expected a list of actions";
        return false;
    }
    std::vector<Action> actions;
    for (size_t i = 0; i < doc.size(); ++i) {
        const engine::JsonValue& a = doc[i];
        const std::string at = where + ": action " + std::to_string(i + 1);
        if (!a.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (it.key() != "at" && it.key() != "button" && it.key() != "drag") {
                error = at + ": unknown key \"" + it.key() + "\"";
                return false;
            }
        }
        Action action;
        auto time = a.find("at");
        if (time == a.end() || !Number(*time, action.at) || action.at < 0.0) {
            error = at + ": \"at\" must be a number of seconds of 0 or more";
            return false;
        }
        auto button = a.find("button");
        auto drag = a.find("drag");
        if ((button == a.end()) == (drag == a.end())) {
            error = at + ": needs exactly one of \"button\" and \"drag\"";
            return false;
        }
        if (button != a.end()) {
            if (!button->is_string() || !IsButton(button->get<std::string>())) {
                error = at + ": unknown button " + engine::Json::Dump(*button) +
                        " (pencil, blob, torch, shovel, object:NAME, retry, hint or skip)";
                return false;
            }
            action.button = button->get<std::string>();
        } else {
            if (!drag->is_array() || drag->empty()) {
                error = at + ": \"drag\" must be a list of at least one [x, y]";
                return false;
            }
            for (size_t k = 0; k < drag->size(); ++k) {
                const engine::JsonValue& p = (*drag)[k];
                double x = 0, y = 0;
                // Finite as the float a position is kept in, too.
                if (!p.is_array() || p.size() != 2 || !Number(p[0], x) || !Number(p[1], y) ||
                    !std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y))) {
                    error =
                        at + ": point " + std::to_string(k + 1) + " must be [x, y] with two finite numbers";
                    return false;
                }
                action.drag.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
        }
        actions.push_back(std::move(action));
    }
    out = std::move(actions);
    return true;
}

}  // namespace brimful
