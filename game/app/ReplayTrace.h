#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/app/InputScript.h"
#include "game/app/Replay.h"
#include "game/app/WorldDigest.h"

namespace brimful {

// Follows a run for a replay: at the end of every frame (its late update) it takes the world's digest,
// keeps one every Replay::kHashEvery frames and the latest, and, when recording, notes the pointer as the
// game saw it that frame (a press, each held frame and the release become one frame-timed pointer action,
// see InputScript). A recording run and the run that replays it both have one, made at the same point, so
// the digests are taken at the same moment of the same frames.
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
    // The press being recorded, while the pointer is held.
    bool pressed_ = false;
    InputScript::Action press_;
};

}  // namespace brimful
