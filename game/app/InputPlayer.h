#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "game/app/InputScript.h"

namespace brimful {

// A scripted player: performs timed actions (see InputScript) through the engine's pointer feeds, the
// way a person's pointer reaches the game, so whatever reads the pointer (the HUD's buttons, the level's
// tool input) cannot tell the two apart. Feeds given in one frame are seen by the game on the next.
//
// An action starts on the first frame at or after its time (counted from the frame the play starts) and
// after the action before it has finished; it finishes on its last feed and the next may start on the
// frame after that.
// - A click: the pointer goes down on the button's screen position on one frame and up on the next.
// - A drag: down on the first point on one frame, one point a frame after that, and up at the last point
//   on the frame after it (so the frame that shows the last point still shows the pointer held). Points
//   are world units, turned into game-picture pixels through the game camera (CameraEx) on the frame
//   each is fed.
// - A recorded pointer (frame-timed): fed one frame before each frame it names, so the game sees exactly
//   what it saw when the play was recorded; frame-timed actions start regardless of startWhen. A recorded
//   key press is fed the same way, alongside (it does not wait for a pointer press to end).
// A button the lookup does not know, a holder that cannot be found and a drag with no game camera give an
// error line naming the action; that action is skipped.
class InputPlayer : public engine::Component {
public:
    BRIMFUL_COMPONENT(InputPlayer)

    // The screen position (game-picture pixels, origin bottom-left) of a button by its action name
    // ("pencil", "object:NAME", "retry", ...), or none when there is no such button now.
    using ButtonLookup = std::function<std::optional<engine::Vector2>(const std::string& button)>;
    // The world position of the holder of the placeable object of this name, or none.
    using HolderLookup = std::function<std::optional<engine::Vector2>(const std::string& objectName)>;

    // Makes the player on an object of its own in the active scene.
    static InputPlayer* Create(std::vector<InputScript::Action> actions, ButtonLookup buttons,
                               HolderLookup holders = {});

    // When set, the play starts on the first frame on which this holds (checked each frame until then);
    // before that no time is counted and nothing is fed.
    std::function<bool()> startWhen;

    // Whether every action has been performed or skipped.
    bool Done() const {
        return next_ >= actions_.size() && nextKey_ >= keyActions_.size() && keysHeld_.empty();
    }
    // Actions skipped so far.
    size_t Skipped() const { return skipped_; }

    void Update() override;

private:
    enum class Phase { Idle, Click, Drag, Pointer };

    // Starts the next action: true when it fed the pointer, false when it was skipped.
    bool Begin(const InputScript::Action& action);
    // The next feed of the running action.
    void Step();
    void Finish();
    void Skip(const std::string& why);
    std::optional<engine::Vector2> ToScreen(engine::Vector2 world) const;

    std::vector<InputScript::Action> actions_;
    ButtonLookup buttons_;
    HolderLookup holders_;
    size_t next_ = 0;
    size_t skipped_ = 0;
    bool started_ = false;
    double elapsed_ = 0.0;
    Phase phase_ = Phase::Idle;
    // The running action's points (world), the next to feed, and the last screen position fed.
    std::vector<engine::Vector2> points_;
    size_t point_ = 0;
    engine::Vector2 last_{};
    // The key held along the running drag (None: the pointer button).
    engine::KeyCode key_ = engine::KeyCode::None;
    // Recorded key presses, fed beside the pointer's actions: they may overlap a press of its button.
    void StepKeys();
    struct KeyHold {
        const InputScript::Action* action = nullptr;
        size_t point = 0;
    };
    std::vector<InputScript::Action> keyActions_;
    size_t nextKey_ = 0;
    std::vector<KeyHold> keysHeld_;
};

}  // namespace brimful
