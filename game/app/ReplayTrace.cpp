#include "game/app/ReplayTrace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace brimful {

ReplayTrace* ReplayTrace::Create(bool record) {
    auto* trace = engine::GameObject::Create("ReplayTrace")->AddComponent<ReplayTrace>();
    trace->record_ = record;
    return trace;
}

void ReplayTrace::Note(Press& press, engine::KeyCode key, bool down, bool held, bool up, engine::Vector2 at) {
    // A release and a new press seen on one frame: the old press ends before the new one begins.
    if (press.held && up) {
        press.action.pointer.push_back(at);
        actions_.push_back(std::move(press.action));
        press.action = {};
        press.held = false;
    }
    if (down) {
        press.action = {};
        press.action.key = key;
        press.action.frame = frames_;
        press.action.pointer.push_back(at);
        press.held = true;
    } else if (press.held && held) {
        press.action.pointer.push_back(at);
    }
}

void ReplayTrace::LateUpdate() {
    frames_ = engine::Time::FrameCount();
    if (record_) {
        const engine::Vector2 at = engine::Input::MousePosition();
        Note(pointer_, engine::KeyCode::None, engine::Input::GetMouseButtonDown(0),
             engine::Input::GetMouseButton(0), engine::Input::GetMouseButtonUp(0), at);
        for (int i = 0; i < 26; ++i) {
            const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + i);
            Note(keys_[i], key, engine::Input::GetKeyDown(key), engine::Input::GetKey(key),
                 engine::Input::GetKeyUp(key), at);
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
    // A release still to come would be seen after the run: nothing within the run can tell, so an open
    // press is let go where it is.
    auto close = [&r](const Press& press) {
        if (!press.held) return;
        InputScript::Action open = press.action;
        open.pointer.push_back(open.pointer.back());
        r.actions.push_back(std::move(open));
    };
    close(pointer_);
    for (const Press& key : keys_)
        close(key);
    // Actions in the order they start; a key press and a pointer press may overlap.
    std::stable_sort(
        r.actions.begin(), r.actions.end(),
        [](const InputScript::Action& a, const InputScript::Action& b) { return a.frame < b.frame; });
    return r;
}

}  // namespace brimful
