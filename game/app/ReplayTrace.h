#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/app/InputScript.h"
#include "game/app/Replay.h"
#include "game/app/WorldDigest.h"

namespace brimful {

// Follows a run for a replay: at the end of every frame (its late update) it takes the world's digest,
// keeps one every Replay::kHashEvery frames and the latest, and, when recording, notes the pointer and the
// letter keys as the game saw them that frame (a press of the button or of a key, each held frame and the
// release become one frame-timed pointer action, see InputScript). A recording run and the run that replays
// it both have one, made at the same point, so the digests are taken at the same moment of the same frames.
class ReplayTrace : public engine::Component {
public:
    BRIMFUL_COMPONENT(ReplayTrace)

    // Makes the trace on an object of its own in the active scene; it notes the pointer when record holds.
    static ReplayTrace* Create(bool record);

    // The frames traced so far, the kept digests, the latest digest and the recorded pointer, as a replay
    // (the fields about the run itself, such as the level and the seed, are the caller's to fill). A press
    // still held at the end is let go where it is, after the last frame.
    Replay Result() const;
    int64_t Frames() const { return frames_; }

    void LateUpdate() override;

private:
    bool record_ = false;
    int64_t frames_ = 0;
    std::vector<uint64_t> hashes_;
    WorldDigest last_;
    std::vector<InputScript::Action> actions_;
    // A press being recorded: of the pointer button, or of a letter key (the keys the game reads).
    struct Press {
        bool held = false;
        InputScript::Action action;
    };
    // Notes one frame of a press of key (None: the pointer button): down, held or up, from the states given.
    void Note(Press& press, engine::KeyCode key, bool down, bool held, bool up, engine::Vector2 at);
    Press pointer_;
    Press keys_[26];
};

}  // namespace brimful
