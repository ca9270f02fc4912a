#include "game/app/InputPlayer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/services/CameraEx.h"

namespace brimful {

InputPlayer* InputPlayer::Create(std::vector<InputScript::Action> actions, ButtonLookup buttons,
                                 HolderLookup holders) {
    auto* player = engine::GameObject::Create("InputPlayer")->AddComponent<InputPlayer>();
    // Recorded key presses run in a lane of their own; the rest keep their order.
    for (InputScript::Action& a : actions)
        if (a.IsPointer() && a.key != engine::KeyCode::None) player->keyActions_.push_back(std::move(a));
    std::erase_if(actions, [](const InputScript::Action& a) {
        return a.IsPointer() && a.key != engine::KeyCode::None;
    });
    player->actions_ = std::move(actions);
    player->buttons_ = std::move(buttons);
    player->holders_ = std::move(holders);
    return player;
}

void InputPlayer::Update() {
    // Recorded actions are timed by the run's own frames, from its first, whatever the level is doing.
    const bool byFrame = !keyActions_.empty() || (!actions_.empty() && actions_[0].frame > 0);
    if (byFrame) StepKeys();
    if (!started_) {
        if (!byFrame && startWhen && !startWhen()) return;
        started_ = true;
    }
    if (phase_ != Phase::Idle) {
        Step();
    } else if (byFrame) {
        // What is fed now is seen on the next frame.
        if (next_ < actions_.size() && engine::Time::FrameCount() + 1 >= actions_[next_].frame)
            Begin(actions_[next_]);
    } else {
        // A tenth of a millisecond of allowance: frame times are floats, and a time on a frame boundary
        // must not slip to the next frame by rounding. A skipped action feeds nothing, so the next one
        // that is due may start in the same frame.
        while (next_ < actions_.size() && elapsed_ + 1e-4 >= actions_[next_].at)
            if (Begin(actions_[next_])) break;
    }
    elapsed_ += engine::Time::DeltaTime();
}

bool InputPlayer::Begin(const InputScript::Action& action) {
    if (action.IsPointer()) {
        points_ = action.pointer;
        last_ = points_[0];
        engine::Input::FeedMouseButton(0, true, last_);
        point_ = 1;
        phase_ = Phase::Pointer;
        return true;
    }
    if (action.IsClick()) {
        std::optional<engine::Vector2> at = buttons_ ? buttons_(action.button) : std::nullopt;
        if (!at) {
            Skip("no button \"" + action.button + "\" to click");
            return false;
        }
        last_ = *at;
        engine::Input::FeedMouseButton(0, true, last_);
        phase_ = Phase::Click;
        return true;
    }
    points_ = action.drag;
    if (!action.fromHolder.empty()) {
        std::optional<engine::Vector2> holder = holders_ ? holders_(action.fromHolder) : std::nullopt;
        if (!holder) {
            Skip("no holder of the object \"" + action.fromHolder + "\" to drag from");
            return false;
        }
        points_.insert(points_.begin(), *holder);
    }
    if (points_.empty()) {
        Skip("a drag without points");
        return false;
    }
    std::optional<engine::Vector2> first = ToScreen(points_[0]);
    if (!first) {
        Skip("no game camera to place the drag");
        return false;
    }
    last_ = *first;
    key_ = action.key;
    if (key_ != engine::KeyCode::None) {
        engine::Input::FeedMousePosition(last_);
        engine::Input::FeedKey(key_, true);
    } else {
        engine::Input::FeedMouseButton(0, true, last_);
    }
    point_ = 1;
    phase_ = Phase::Drag;
    return true;
}

void InputPlayer::Step() {
    // A recorded pointer is held at every point but the last, where it is let go.
    if (phase_ == Phase::Pointer && point_ + 1 < points_.size()) {
        last_ = points_[point_++];
        engine::Input::FeedMousePosition(last_);
        return;
    }
    if (phase_ == Phase::Pointer) last_ = points_.back();
    if (phase_ == Phase::Drag && point_ < points_.size()) {
        // A camera gone in the middle of a drag leaves the pointer where it was.
        if (std::optional<engine::Vector2> p = ToScreen(points_[point_])) last_ = *p;
        ++point_;
        engine::Input::FeedMousePosition(last_);
        return;
    }
    if (phase_ == Phase::Drag && key_ != engine::KeyCode::None)
        engine::Input::FeedKey(key_, false);
    else
        engine::Input::FeedMouseButton(0, false, last_);
    key_ = engine::KeyCode::None;
    Finish();
}

void InputPlayer::StepKeys() {
    // Held keys move on first, as a running pointer press does before a new one may start.
    for (auto it = keysHeld_.begin(); it != keysHeld_.end();) {
        const std::vector<engine::Vector2>& points = it->action->pointer;
        if (it->point + 1 < points.size()) {
            engine::Input::FeedMousePosition(points[it->point++]);
            ++it;
            continue;
        }
        engine::Input::FeedMousePosition(points.back());
        engine::Input::FeedKey(it->action->key, false);
        it = keysHeld_.erase(it);
    }
    // What is fed now is seen on the next frame.
    while (nextKey_ < keyActions_.size() && engine::Time::FrameCount() + 1 >= keyActions_[nextKey_].frame) {
        const InputScript::Action& a = keyActions_[nextKey_++];
        engine::Input::FeedMousePosition(a.pointer[0]);
        engine::Input::FeedKey(a.key, true);
        keysHeld_.push_back({&a, 1});
    }
}

void InputPlayer::Finish() {
    phase_ = Phase::Idle;
    points_.clear();
    point_ = 0;
    ++next_;
}

void InputPlayer::Skip(const std::string& why) {
    engine::Log::Error("Input: action " + std::to_string(next_ + 1) + ": " + why + "; skipped");
    ++skipped_;
    ++next_;
}

std::optional<engine::Vector2> InputPlayer::ToScreen(engine::Vector2 world) const {
    CameraEx* fit = CameraEx::Instance();
    engine::Camera* camera = fit ? fit->Camera() : nullptr;
    if (!camera) return std::nullopt;
    engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    return engine::Vector2{s.x, s.y};
}

}  // namespace brimful
