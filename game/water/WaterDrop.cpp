#include "game/water/WaterDrop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/water/ColorTemplate.h"
#include "game/water/WaterCamera.h"

namespace brimful {

using engine::Color;

ColorTemplate* WaterDrop::Template() {
    return ColorTemplate::Current();
}

void WaterDrop::Awake() {
    delayChangeColorDuration = maxDelayChangeColorDuration;
    waterLayerMask_ = engine::LayerMask::GetMask({"Water"});
    if (!spriteRendererColor) spriteRendererColor = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!rig2D) rig2D = GetComponent<engine::Rigidbody2D>();
    circle_ = GetComponent<engine::CircleCollider2D>();
    liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(this);
}

void WaterDrop::Unlist(std::vector<WaterDrop*>& list, int WaterDrop::*index) {
    const int at = this->*index;
    if (at >= 0 && at < static_cast<int>(list.size()) && list[static_cast<size_t>(at)] == this) {
        // The last drop takes this one's place, so removal costs the same in any crowd.
        WaterDrop* last = list.back();
        list[static_cast<size_t>(at)] = last;
        last->*index = at;
        list.pop_back();
    }
    this->*index = -1;
}

void WaterDrop::OnDestroy() {
    Unlist(live_, &WaterDrop::liveIndex_);
    if (gridPending_) {
        gridPendingDrops_.erase(std::remove(gridPendingDrops_.begin(), gridPendingDrops_.end(), this),
                                gridPendingDrops_.end());
        gridPending_ = false;
    }
    gridDirty_ = true;
    ++colorEpoch_;
}

WaterColorGrid::Entry WaterDrop::GridEntry() const {
    // Where the physics world has the drop's circle: that is what the others' queries test against.
    if (const engine::CircleCollider2D* c = circle_.Get()) {
        const engine::Rect box = c->Bounds();
        return {box.center(), std::max(box.width, box.height) * 0.5f, colorIndex};
    }
    // Some other shape: reach unknown, so any other colour near it counts.
    const engine::Vector3 p = transform()->Position();
    return {{p.x, p.y}, std::numeric_limits<float>::infinity(), colorIndex};
}

WaterColorGrid::Entry WaterDrop::StepEntry() {
    const double now = engine::Time::GameTime();
    if (entryTime_ != now) {
        entry_ = GridEntry();
        entryTime_ = now;
    }
    // The colour as it is now: contacts earlier in the step may have changed it.
    return {entry_.center, entry_.radius, colorIndex};
}

void WaterDrop::NoteChanged() {
    ++colorEpoch_;
    if (gridDirty_ || gridTime_ != engine::Time::GameTime()) return;
    // As a grid made again now would tell: a drop still settling is a change to come.
    anyAwake_ = true;
    if (!gridPending_) {
        gridPending_ = true;
        gridPendingDrops_.push_back(this);
    }
}

void WaterDrop::Prefetch(const std::vector<WaterDrop*>& list, size_t i) {
    // Each level is asked for once the level before it has had time to arrive.
    constexpr size_t kDropAhead = 8, kPartsAhead = 4, kTargetsAhead = 2;
    const size_t n = list.size();
    if (i + kDropAhead < n) __builtin_prefetch(list[i + kDropAhead]);
    if (i + kPartsAhead < n) {
        const WaterDrop* d = list[i + kPartsAhead];
        __builtin_prefetch(d->gameObject());
        __builtin_prefetch(d->circle_.RawToken().get());
        __builtin_prefetch(d->rig2D.RawToken().get());
    }
    if (i + kTargetsAhead < n) {
        const WaterDrop* d = list[i + kTargetsAhead];
        if (const engine::LifeToken* t = d->circle_.RawToken().get()) __builtin_prefetch(t->object);
        if (const engine::LifeToken* t = d->rig2D.RawToken().get()) __builtin_prefetch(t->object);
    }
}

const WaterColorGrid& WaterDrop::Grid() {
    const double now = engine::Time::GameTime();
    if (!gridDirty_ && now == gridTime_) {
        // The grid only ever errs towards more colours, so what came since is added to it.
        for (WaterDrop* d : gridPendingDrops_) {
            d->gridPending_ = false;
            if (d->gameObject()->ActiveInHierarchy()) grid_.Add(d->StepEntry());
        }
        gridPendingDrops_.clear();
    } else {
        for (WaterDrop* d : gridPendingDrops_)
            d->gridPending_ = false;
        gridPendingDrops_.clear();
        gridScratch_.clear();
        anyAwake_ = false;
        for (size_t i = 0; i < live_.size(); ++i) {
            Prefetch(live_, i);
            WaterDrop* d = live_[i];
            if (!d->gameObject()->ActiveInHierarchy()) continue;
            gridScratch_.push_back(d->StepEntry());
            const engine::Rigidbody2D* body = d->rig2D.Get();
            // A drop still settling can be recoloured once it has settled: that is a change too.
            if (!body || !body->IsSleeping() || d->delayChangeColorDuration > 0.0f) anyAwake_ = true;
        }
        grid_.Build(gridScratch_, kContactRadius);
        gridTime_ = now;
        gridDirty_ = false;
    }
    return grid_;
}

const WaterFlow& WaterDrop::Flow() {
    const double now = engine::Time::GameTime();
    if (now != flowTime_) {
        flowScratch_.clear();
        for (size_t i = 0; i < enabled_.size(); ++i) {
            Prefetch(enabled_, i);
            const WaterColorGrid::Entry e = enabled_[i]->StepEntry();
            flowScratch_.push_back({e.center, e.radius});
        }
        flow_.Build(flowScratch_);
        brims_.clear();
        for (const Glass* g : Glass::Live())
            if (g->gameObject()->ActiveInHierarchy()) brims_.push_back(g->GetBrim());
        flowTime_ = now;
    }
    return flow_;
}

engine::Vector2 WaterDrop::SpillDirection(engine::Vector2 center, float radius) {
    for (const Glass::Brim& b : brims_) {
        // A glass tipped over by more than 45 degrees pours out anyway.
        if (b.up.y < 0.7f) continue;
        const engine::Vector2 rel = center - b.center;
        const float across = engine::Vector2::Dot(rel, b.right);
        const float height = engine::Vector2::Dot(rel, b.up);
        if (std::fabs(across) < b.halfWidth && height > 0.0f && height - radius < kSpillHeight)
            return across < 0.0f ? -b.right : b.right;
    }
    return {0.0f, 0.0f};
}

void WaterDrop::SeekLevel() {
    engine::Rigidbody2D* body = rig2D.Get();
    if (!body || body->BodyType() != engine::RigidbodyType2D::Dynamic || body->IsSleeping()) return;
    const engine::Vector2 velocity = body->Velocity();
    const float speed = velocity.Magnitude();
    if (speed > kMaxSpeed) {
        // Far faster than anything falls in a level: thrown so hard, a drop would push the drops it
        // strikes through thin walls before the sweeps could stop them.
        body->SetVelocity(velocity * (kMaxSpeed / speed));
        restTime_ = slowTime_ = 0.0f;
        return;
    }
    // Time at rest counts up while the drop is still and starts over when it moves.
    const float dt = engine::Time::DeltaTime();
    restTime_ = speed < kRestSpeed ? restTime_ + dt : 0.0f;
    // The push itself fades out before a drop gets to kFlowSpeed, but a drop it carries into a jostle
    // can briefly get past that; only a clearly faster drop (falling, poured, splashed) starts afresh.
    slowTime_ = speed < 2.0f * kFlowSpeed ? slowTime_ + dt : 0.0f;
    const float fade = std::min({1.0f, kFlowTime + 1.0f - restTime_, kFlowLimit + 1.0f - slowTime_});
    const float slow = std::min(fade, 1.0f - speed / kFlowSpeed);
    if (slow <= 0.0f) return;
    const float g = engine::Physics2D::Gravity().Magnitude() * body->GravityScale();
    if (g <= 0.0f) return;
    const WaterColorGrid::Entry self = StepEntry();
    const float imbalance = Flow().Imbalance(self.center, self.radius);
    const engine::Vector2 spill = SpillDirection(self.center, self.radius);
    if (imbalance == 0.0f && spill.x == 0.0f && spill.y == 0.0f) return;
    const float weight = slow * body->Mass() * g;
    body->AddForce(engine::Vector2{kFlowStrength * imbalance, 0.0f} * weight +
                   spill * (kSpillStrength * weight));
}

void WaterDrop::NoteColor() const {
    // Only a grid of this step is told; any other is made again before it is asked.
    if (!gridDirty_ && gridTime_ == engine::Time::GameTime()) grid_.Add(GridEntry());
}

void WaterDrop::OnEnable() {
    restTime_ = 0.0f;
    slowTime_ = 0.0f;
    delayChangeColorDuration = maxDelayChangeColorDuration;
    float s = engine::Random::Range(minScale, maxScale);
    transform()->SetLocalScale({s, s, s});
    // With a water camera the drop is drawn only as part of the water picture: its sprite then carries
    // the colour without being drawn (and without being sorted with everything else every frame).
    if (auto* sr = spriteRendererColor.Get()) sr->SetEnabled(WaterCamera::Instance() == nullptr);
    ++count_;
    entryTime_ = -1.0;
    NoteChanged();
    enabledIndex_ = static_cast<int>(enabled_.size());
    enabled_.push_back(this);
}

void WaterDrop::OnDisable() {
    --count_;
    entryTime_ = -1.0;
    ++colorEpoch_;
    Unlist(enabled_, &WaterDrop::enabledIndex_);
    // Idle drops wait above the view, out of everyone's way, until they are spawned again.
    // The game camera (the one the camera fit sizes) is the main camera.
    if (const engine::Camera* cam = engine::Camera::main())
        transform()->SetPosition({0.0f, 2.0f * cam->orthographicSize, 0.0f});
}

void WaterDrop::Initialize(int index, Color c) {
    colorTween_.Kill();
    waterCombinations.clear();
    colorIndex = index;
    delayChangeColorDuration = maxDelayChangeColorDuration;
    waterCombinations.push_back(index);
    color = c;
    NoteChanged();
    if (auto* sr = spriteRendererColor.Get()) sr->color = c;
}

void WaterDrop::UpdateColor(Color target) {
    color = target;
    ++colorEpoch_;
    colorTween_.Kill();
    engine::SpriteRenderer* sr = spriteRendererColor.Get();
    if (!sr) return;
    engine::Handle<engine::SpriteRenderer> h = sr;
    colorTween_ = engine::Tweens::To<Color>([h] { return h ? h->color : Color::Clear(); },
                                            [h](Color v) {
                                                if (h) h->color = v;
                                            },
                                            target, waterColorTransition);
    colorTween_.SetTarget(static_cast<const engine::Object*>(sr));
}

void WaterDrop::ApplyContact(WaterDrop& other) {
    if (&other == this || other.colorIndex == colorIndex) return;
    // Spread: a drop made of the other's colour gives it its own colour, once the other has settled.
    const bool madeOfOther = std::find(waterCombinations.begin(), waterCombinations.end(),
                                       other.colorIndex) != waterCombinations.end();
    if (madeOfOther && other.delayChangeColorDuration <= 0.0f) {
        other.colorIndex = colorIndex;
        other.UpdateColor(color);
        other.waterCombinations = waterCombinations;
        other.NoteColor();
        return;
    }
    // Mix: only two pure drops (a drop never initialised has no parts and counts as pure).
    if (waterCombinations.size() > 1 || other.waterCombinations.size() > 1) return;
    ColorTemplate* t = Template();
    if (!t) return;
    const int result = t->GetColorMixingResult(colorIndex, other.colorIndex);
    if (result < 0 || result >= static_cast<int>(t->colorData.size())) return;
    colorIndex = result;
    UpdateColor(t->colorData[static_cast<size_t>(result)].color);
    waterCombinations.push_back(other.colorIndex);
    NoteColor();
}

uint64_t WaterDrop::InertColors() {
    ColorTemplate* t = Template();
    if (inertFor_ == colorIndex && inertParts_ == waterCombinations.size() && inertTemplate_ == t)
        return inert_;
    inertFor_ = colorIndex;
    inertParts_ = waterCombinations.size();
    inertTemplate_ = t;
    inert_ = 0;
    if (colorIndex < 0 || colorIndex >= WaterColorGrid::kColors) return inert_;
    // As ApplyContact decides: a colour it is made of takes its colour, and a pure drop mixes with
    // the colours the mixing table pairs it with (when the other drop is pure too; counted either way).
    const bool pure = waterCombinations.size() <= 1;
    const int named = t ? static_cast<int>(t->colorData.size()) : 0;
    for (int c = 0; c < WaterColorGrid::kColors; ++c) {
        if (c != colorIndex) {
            if (std::find(waterCombinations.begin(), waterCombinations.end(), c) != waterCombinations.end())
                continue;
            if (pure && t) {
                const int result = t->GetColorMixingResult(colorIndex, c);
                if (result >= 0 && result < named) continue;
            }
        }
        inert_ |= WaterColorGrid::ColorBit(c);
    }
    return inert_;
}

void WaterDrop::FixedUpdate() {
    SeekLevel();
    if (delayChangeColorDuration > 0.0f) {
        delayChangeColorDuration -= engine::Time::DeltaTime();
        return;
    }
    const engine::Vector3 p = transform()->Position();
    // Among drops of its own colour, and of colours it neither is made of nor mixes with, its contacts can
    // change nothing (what the others do to it, their own queries do).
    if (Grid().OnlyColorsNear({p.x, p.y}, InertColors())) return;
    // Water that sleeps has not moved since this drop last looked and found nothing to do; unless a colour
    // has changed since, it would find nothing again. Colours that have no mixing rule between them
    // meet in every pool, and their drops would otherwise query on for as long as the pool rests.
    if (!anyAwake_ && quietEpoch_ == colorEpoch_) return;
    const uint64_t before = colorEpoch_;
    const int n = engine::Physics2D::OverlapCircle({p.x, p.y}, kContactRadius, hitResult_, waterLayerMask_);
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* hit = hitResult_[static_cast<size_t>(i)];
        if (!hit) continue;
        // The drop is the first component of its template, so this is one cast for every drop found.
        WaterDrop* other = hit->gameObject()->GetComponent<WaterDrop>();
        if (other) ApplyContact(*other);
    }
    quietEpoch_ = !anyAwake_ && colorEpoch_ == before ? before : kNoQuiet;
}

}  // namespace brimful
