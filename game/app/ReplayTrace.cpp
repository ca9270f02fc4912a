#include "game/app/ReplayTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace brimful {

ReplayTrace* ReplayTrace::Create(bool record) {
    auto* trace = engine::GameObject::Create("ReplayTrace")->AddComponent<ReplayTrace>();
    trace->record_ = record;
    return trace;
}

void ReplayTrace::LateUpdate() {
    frames_ = engine::Time::FrameCount();
    if (record_) {
        const engine::Vector2 at = engine::Input::MousePosition();
        // A release and a new press seen on one frame: the old press ends before the new one begins.
        if (pressed_ && engine::Input::GetMouseButtonUp(0)) {
            press_.pointer.push_back(at);
            actions_.push_back(std::move(press_));
            press_ = {};
            pressed_ = false;
        }
        if (engine::Input::GetMouseButtonDown(0)) {
            press_ = {};
            press_.frame = frames_;
            press_.pointer.push_back(at);
            pressed_ = true;
        } else if (pressed_ && engine::Input::GetMouseButton(0)) {
            press_.pointer.push_back(at);
        }
    }
    last_ = WorldDigest::Take();
    if (frames_ % Replay::kHashEvery == 0) hashes_.push_back(last_.Combined());
}

Replay ReplayTrace::Result() const {
    Replay r;
    r.frames = frames_;
    r.hashEvery = Replay::kHashEvery;
    r.hashes = hashes_;
    r.end = last_;
    r.actions = actions_;
    if (pressed_) {
        // Its release would be seen after the run: nothing within the run can tell.
        InputScript::Action open = press_;
        open.pointer.push_back(open.pointer.back());
        r.actions.push_back(std::move(open));
    }
    return r;
}

}  // namespace brimful
