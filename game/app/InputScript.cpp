/*
 * Reads a scripted player's actions from JSON text and writes them back as text. Parse hands
 * ReadList a callback; ReadList checks the outer list, each item's type and its keys, then the
 * callback sorts the item into a recorded pointer, a button click or a drag and checks its fields
 * with ReadNumber, ReadPoints and ReadKey. The first fault stops the reading, and its message
 * carries the source and the item's number up to the caller. Format is the reverse path, so a
 * field added to one side needs its match on the other.
 */
#include "game/app/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/json/Json.h"
#include "game/economy/Cosmetics.h"
#include "game/ui/SettingsPanel.h"

namespace brimful {

namespace {
// The built-in tools' buttons, by tool.
constexpr std::array<std::pair<ToolType, std::string_view>, 4> kToolButtons = {
    {{ToolType::Pencil, "pencil"},
     {ToolType::Blob, "blob"},
     {ToolType::Torch, "torch"},
     {ToolType::Shovel, "shovel"}}};
}  // namespace

std::string_view InputScript::ButtonOf(ToolType tool) {
    for (const auto& [t, name] : kToolButtons)
        if (t == tool) return name;
    // A tool without an entry in the table gives an empty view, which callers have to tell apart
    // from a name.
    return {};
}

std::optional<ToolType> InputScript::ToolOf(std::string_view button) {
    for (const auto& [t, name] : kToolButtons)
        if (name == button) return t;
    return std::nullopt;
}

// ToolOf is asked first, so the tool names live in one table. Names are compared whole and with
// their case; only shop tiles and placeable objects go by a prefix.
bool InputScript::IsButton(std::string_view name) {
    if (ToolOf(name)) return true;
    for (std::string_view b :
         {"retry", "hint", "skip", "next", "replay", "shop", "multiplier", "wheel_spin", "wheel_close"})
        if (name == b) return true;
    if (SettingsPanel::IsButtonName(name)) return true;
    // The main menu's and the shop's buttons; a shop tile by its skin's id.
    for (std::string_view b : {"menu_start", "menu_shop", "menu_glass", "shop_close"})
        if (name == b) return true;
    // The prefix settles the answer: what follows must be a glass skin's id, so
    // "shop_tile_glass-angel" is looked up as "glass-angel" and an unknown id is refused here.
    if (name.starts_with(ShopTilePrefix)) return Cosmetics::IsGlass(name.substr(ShopTilePrefix.size()));
    // The egg hatching screen's buttons.
    for (std::string_view b : {"egg_claim", "egg_no_thanks", "egg_another", "egg_close"})
        if (name == b) return true;
    constexpr std::string_view kObject = "object:";
    // The size test refuses a bare "object:" with no name after it. Whether an object of that name
    // exists is not checked here.
    return name.size() > kObject.size() && name.starts_with(kObject);
}

// Writes out before the finite test, so after a false return out may already have changed and must
// not be used.
bool InputScript::ReadNumber(const engine::JsonValue& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

bool InputScript::ReadList(std::string_view text, std::string_view source, std::string_view noun,
                           std::initializer_list<std::string_view> keys, const ReadItem& read,
                           std::string& error) {
    const std::string where(source);
    engine::JsonValue doc;
    std::string why;
    // The document is parsed whole before any item is read, so read is not called at all for text
    // that is not JSON.
    if (!engine::Json::TryParse(text, doc, &why)) {
        error = where + ": not JSON: " + why;
        return false;
    }
    if (!doc.is_array()) {
        error = where + ": expected a list of " + std::string(noun) + "s";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const engine::JsonValue& item = doc[i];
        const std::string at = where + ": " + std::string(noun) + " " + std::to_string(i + 1);
        if (!item.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        for (auto it = item.begin(); it != item.end(); ++it) {
            // An unknown key is an error rather than ignored, so a misspelt "buton" is reported by
            // name. A key the callback is to read must therefore also be in the caller's list of
            // keys.
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
                error = at + ": unknown key \"" + it.key() + "\"";
                return false;
            }
        }
        // The callback writes its own message into error, starting with at, such as "x.json:
        // action 3"; nothing is added to it here.
        if (!read(item, at, error)) return false;
    }
    return true;
}

// Points are appended to out, which is not cleared first, and those read before a faulty one stay
// in it on failure. Parse passes the fields of a local action that it drops in that case.
bool InputScript::ReadPoints(const engine::JsonValue& list, const std::string& at, std::string_view name,
                             std::vector<engine::Vector2>& out, std::string& error) {
    if (!list.is_array() || list.empty()) {
        error = at + ": \"" + std::string(name) + "\" must be a list of at least one [x, y]";
        return false;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        const engine::JsonValue& p = list[k];
        double x = 0, y = 0;
        // Finite as the float a position is kept in, too.
        if (!p.is_array() || p.size() != 2 || !ReadNumber(p[0], x) || !ReadNumber(p[1], y) ||
            !std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y))) {
            error = at + ": point " + std::to_string(k + 1) + " must be [x, y] with two finite numbers";
            return false;
        }
        out.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return true;
}

namespace {

// A letter key by its capital ("E"); false for anything else.
bool ReadKey(const engine::JsonValue& value, engine::KeyCode& key) {
    // A value that is not a string becomes an empty name and fails the length test below, so key
    // keeps what it held.
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (name.size() != 1 || name[0] < 'A' || name[0] > 'Z') return false;
    // Relies on the letter codes lying in a row from KeyCode::A: "E" is A + 4. KeyText undoes the
    // same sum.
    key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (name[0] - 'A'));
    return true;
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string_view source, std::vector<Action>& out,
                        std::string& error) {
    // Actions gather here and reach out only once the whole list has passed, which keeps out
    // unchanged on failure.
    std::vector<Action> actions;
    // Whether the list is timed by frames: set by its first action, held by every other.
    std::optional<bool> byFrame;
    const bool ok = ReadList(
        text, source, "action", {"at", "frame", "button", "drag", "pointer", "key"},
        [&](const engine::JsonValue& a, const std::string& at, std::string& why) {
            Action action;
            auto time = a.find("at");
            auto frame = a.find("frame");
            auto pointer = a.find("pointer");
            if (time != a.end() && frame != a.end()) {
                why = at + ": has both \"at\" and \"frame\": give one";
                return false;
            }
            const bool framed = frame != a.end();
            if (byFrame && *byFrame != framed) {
                why = at + ": a list is timed by \"at\" or by \"frame\", not both";
                return false;
            }
            // An item with neither "at" nor "frame" counts as timed by "at" here. In a list of
            // that kind it is turned down further on, by the check of "at" itself.
            byFrame = framed;
            if (pointer != a.end()) {
                // Frames count whole frames of a run; past 2^53 a double no longer holds them exactly.
                double f = 0;
                // The range is tested before the value is turned into an int64_t below, so that
                // conversion is exact: 12 passes, while 0, 12.5 and 1e16 are refused.
                if (!framed || !ReadNumber(*frame, f) || f < 1 || f > 9.0e15 || f != std::floor(f)) {
                    why = at + ": a \"pointer\" needs a \"frame\", a whole number of 1 or more";
                    return false;
                }
                if (a.contains("button") || a.contains("drag")) {
                    why = at + ": \"pointer\" goes with neither \"button\" nor \"drag\"";
                    return false;
                }
                if (auto key = a.find("key"); key != a.end() && !ReadKey(*key, action.key)) {
                    why = at + ": \"key\" must be one capital letter";
                    return false;
                }
                if (!ReadPoints(*pointer, at, "pointer", action.pointer, why)) return false;
                // ReadPoints accepts a single point, which is enough for a drag; a recorded
                // pointer needs one for the press and another for the release.
                if (action.pointer.size() < 2) {
                    why = at + ": a \"pointer\" holds the press and the release: at least two points";
                    return false;
                }
                action.frame = static_cast<int64_t>(f);
                actions.push_back(std::move(action));
                return true;
            }
            if (framed) {
                why = at + ": \"frame\" times recorded \"pointer\" actions only";
                return false;
            }
            if (time == a.end() || !ReadNumber(*time, action.at) || action.at < 0.0) {
                why = at + ": \"at\" must be a number of seconds of 0 or more";
                return false;
            }
            auto button = a.find("button");
            auto drag = a.find("drag");
            // The two sides are equal when both fields are there or both are missing, so one test
            // refuses either case. Past it, no "button" means there is a "drag".
            if ((button == a.end()) == (drag == a.end())) {
                why = at + ": needs exactly one of \"button\" and \"drag\"";
                return false;
            }
            if (button != a.end()) {
                if (!button->is_string() || !IsButton(button->get<std::string>())) {
                    why =
                        at + ": unknown button " + engine::Json::Dump(*button) +
                        " (pencil, blob, torch, shovel, object:NAME, retry, hint, skip, next, replay, shop, "
                        "multiplier, menu_start, menu_shop, menu_glass, shop_close, shop_tile_ID, settings, "
                        "settings:SWITCH, egg_claim, egg_no_thanks, egg_another, egg_close, wheel_spin or "
                        "wheel_close)";
                    return false;
                }
                action.button = button->get<std::string>();
            } else if (!ReadPoints(*drag, at, "drag", action.drag, why)) {
                return false;
            }
            if (auto key = a.find("key"); key != a.end()) {
                // A click with a "key" is refused as well, as there is no drag along which to hold
                // it.
                if (drag == a.end() || !ReadKey(*key, action.key)) {
                    why = at + ": \"key\" must be one capital letter, held along a drag";
                    return false;
                }
            }
            actions.push_back(std::move(action));
            return true;
        },
        error);
    if (!ok) return false;
    out = std::move(actions);
    return true;
}

namespace {

// A float as the shortest text that reads back to the same float.
std::string FloatText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Seconds are kept as a double, so they need the double's own shortest text; going through
// FloatText would lose digits. The longest such text is 24 characters, within the buffer.
std::string DoubleText(double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

std::string PointsText(const std::vector<engine::Vector2>& points) {
    std::string s = "[";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) s += ",";
        // Appended piece by piece: GCC 12 misreads a literal + temporary string as overlapping copies.
        s += "[";
        s += FloatText(points[i].x);
        s += ",";
        s += FloatText(points[i].y);
        s += "]";
    }
    return s + "]";
}

// The "key" field of an action that holds one, with its leading comma; nothing for none.
std::string KeyText(engine::KeyCode key) {
    const int letter = static_cast<int>(key) - static_cast<int>(engine::KeyCode::A);
    // A key outside A to Z gives no field, since ReadKey would refuse it on the way back.
    // KeyCode::E gives letter 4 and the text ,"key":"E".
    if (letter < 0 || letter >= 26) return "";
    return ",\"key\":\"" + std::string(1, static_cast<char>('A' + letter)) + "\"";
}

}  // namespace

std::string InputScript::Format(const std::vector<Action>& actions) {
    // One action a line: a recording stays readable and its differences small.
    std::string s = "[";
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& a = actions[i];
        s += i ? ",\n " : "\n ";
        // An action that is neither a pointer nor a click is written as a drag, so its drag must
        // hold a point for Parse to accept it again. A click's key is left out, as Parse allows
        // none there.
        if (a.IsPointer())
            s += "{\"frame\":" + std::to_string(a.frame) + KeyText(a.key) +
                 ",\"pointer\":" + PointsText(a.pointer) + "}";
        else if (a.IsClick())
            s += "{\"at\":" + DoubleText(a.at) +
                 ",\"button\":" + engine::Json::Dump(engine::JsonValue(a.button)) + "}";
        else
            s += "{\"at\":" + DoubleText(a.at) + KeyText(a.key) + ",\"drag\":" + PointsText(a.drag) + "}";
    }
    // An empty list comes out as "[]" on one line, which Parse reads back as no actions.
    return s + (actions.empty() ? "]" : "\n]");
}

}  // namespace brimful
