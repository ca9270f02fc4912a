#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/json/Json.h"
#include "engine/math/Vector2.h"
#include "game/guide/ToolType.h"

namespace brimful {

// A scripted player's input: timed actions that a person would do with the pointer, read from JSON.
//
// The file is a list of actions, each either a button click or a drag:
//   [{"at":0.5,"button":"pencil"}, {"at":1.0,"drag":[[x,y],[x,y],...]}, ...]
// "at" is seconds of play before the action starts (0 or more); "button" is one of "pencil", "blob",
// "torch", "shovel", "object:NAME" (the button of the placeable object NAME), "retry", "hint", "skip" on the
// HUD, "next", "replay", "shop", "multiplier" on the result screen, "menu_start", "menu_shop" and
// "menu_glass" (a tap on its big glass) on the main menu, or "shop_close" and "shop_tile_ID" (the tile of
// the glass skin ID of the catalogue, e.g. "shop_tile_glass-angel") in the shop; "settings" is the gear of
// the HUD or of the main menu (whichever is shown), and on the open settings panel "settings:sound",
// "settings:music", "settings:vibration", "settings:symbols" are its switches and "settings:close" closes it;
// on the egg hatching screen "egg_claim" (claim by video), "egg_no_thanks" (claim without a video),
// "egg_another" (another egg by video) and "egg_close" (no thanks to another egg, or continue after it);
// on the spin wheel "wheel_spin" and "wheel_close" (the spin, and the close or accept button);
// "drag" points are world units. A drag may name a letter key to hold instead of the pointer button,
// {"at":1.0,"drag":[[x,y],...],"key":"E"}: the pointer moves along the points with the key held (the
// developer's erase key, for one). An action due while another is running waits for it (see InputPlayer).
//
// A recorded play (see ReplayTrace) holds the pointer exactly as the game saw it, frame by frame:
//   [{"frame":12,"pointer":[[x,y],[x,y],...]}, ...]
// "frame" is the frame of the run (counted from 1) on which the game sees the pointer go down at the first
// point; it is held at each further point for one frame and seen going up at the last (so at least two
// points). Points are game-picture pixels (origin bottom-left). A list is timed by "at" or by "frame",
// never both: frame-timed actions count from the run's first frame, not from when the level is ready.
// A recorded letter key held in the window is an action of its own, {"frame":F,"key":"E","pointer":[...]}:
// seen going down on frame F with the pointer at the first point, held while the pointer moves along the
// others, seen going up at the last; it may overlap a recorded pointer press.
class InputScript {
public:
    // One action.
    struct Action {
        // Seconds of play before the action starts.
        double at = 0.0;
        // The button to click; empty for a drag.
        std::string button;
        // The world points of a drag, in order.
        std::vector<engine::Vector2> drag;
        // For a drag: the key held along it in place of the pointer button (None: the button). For a
        // recorded pointer: the key held along it (None: the pointer button was pressed).
        engine::KeyCode key = engine::KeyCode::None;
        // For a drag that starts on the holder of a placeable object: the object's name. The holder is made
        // only when the object's button is clicked, so its position is asked for when the drag starts and
        // goes before the points. Never read from a file.
        std::string fromHolder;
        // For a recorded pointer: the frame of the run on which the press is seen (0: timed by "at"), and
        // the pointer's screen positions from the press to the release, one a frame.
        int64_t frame = 0;
        std::vector<engine::Vector2> pointer;

        bool IsClick() const { return !button.empty(); }
        bool IsPointer() const { return !pointer.empty(); }
    };

    // The start of a shop tile's button name; the skin's id follows.
    static constexpr std::string_view ShopTilePrefix = "shop_tile_";

    // Whether name is a button an action may click.
    static bool IsButton(std::string_view name);
    // The button of a built-in tool ("pencil", "blob", "torch", "shovel"), and back; the object tool's
    // buttons are "object:" + the object's name and have no entry here.
    static std::string_view ButtonOf(ToolType tool);
    static std::optional<ToolType> ToolOf(std::string_view button);

    // Reads actions from JSON text. False with the reason in error, "<source>: action N: <what is wrong>"
    // (N counted from 1) or "<source>: <what is wrong>" for the whole file; out is left unchanged then.
    static bool Parse(std::string_view text, std::string_view source, std::vector<Action>& out,
                      std::string& error);
    // The actions as JSON text that Parse reads back to the same actions (fromHolder is not written).
    static std::string Format(const std::vector<Action>& actions);

    // The shared reading of scripted files: JSON text holding a list of objects (each a "<noun> N" in
    // errors, counted from 1) whose keys are among keys; read is called for each with that name. False
    // with "<source>: ..." in error at the first fault.
    using ReadItem =
        std::function<bool(const engine::JsonValue& item, const std::string& at, std::string& error)>;
    static bool ReadList(std::string_view text, std::string_view source, std::string_view noun,
                         std::initializer_list<std::string_view> keys, const ReadItem& read,
                         std::string& error);
    // A list of at least one [x, y] of numbers finite as floats, the list named name in errors.
    static bool ReadPoints(const engine::JsonValue& list, const std::string& at, std::string_view name,
                           std::vector<engine::Vector2>& out, std::string& error);
    // A finite number.
    static bool ReadNumber(const engine::JsonValue& j, double& out);
};

}  // namespace brimful
