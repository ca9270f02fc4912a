#include "game/water/WaterDrop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefetch.h"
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
    List(live_, &WaterDrop::liveIndex_);
    List(idle_, &WaterDrop::idleIndex_);
    ++listsVersion_;
}

void WaterDrop::List(std::vector<WaterDrop*>& list, int WaterDrop::*index) {
    this->*index = static_cast<int>(list.size());
    list.push_back(this);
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
    Unlist(idle_, &WaterDrop::idleIndex_);
    ++listsVersion_;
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
    // Drops change at once between the physics steps (pipes pour in Update); should one change during
    // the drops' pass, the grid and the gather are made again at the next look.
    gridDirty_ = true;
    gatheredSerial_ = 0;
}

const WaterColorGrid& WaterDrop::Grid() {
    const double now = engine::Time::GameTime();
    if (gridDirty_ || now != gridTime_) {
        if (!Gathered()) Gather(false);
        // The gather took every enabled drop's entry and whether its body sleeps; the idle drops
        // whose objects are active are few.
        gridScratch_.resize(enabled_.size());
        anyAwake_ = !gatheredAllAsleep_;
        for (WaterDrop* d : idle_) {
            if (!d->gameObject()->ActiveInHierarchy()) continue;
            gridScratch_.push_back(d->StepEntry());
            const engine::Rigidbody2D* body = d->rig2D.Get();
            if (!body || !body->IsSleeping()) anyAwake_ = true;
        }
        // A drop still settling can be recoloured once it has settled: that is a change too.
        if (!anyAwake_) {
            for (const WaterDrop* d : enabled_)
                if (d->delayChangeColorDuration > 0.0f) anyAwake_ = true;
            for (const WaterDrop* d : idle_)
                if (d->delayChangeColorDuration > 0.0f && d->gameObject()->ActiveInHierarchy())
                    anyAwake_ = true;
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
        if (!Gathered()) Gather(false);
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

float WaterDrop::PushSlowness(const StepState& state) {
    engine::Rigidbody2D* body = state.body;
    if (!body || !state.pushable) return 0.0f;
    const engine::Vector2 velocity = state.velocity;
    const float speed = velocity.Magnitude();
    if (speed > kMaxSpeed) {
        // Far faster than anything falls in a level: thrown so hard, a drop would push the drops it
        // strikes through thin walls before the sweeps could stop them.
        body->SetVelocity(velocity * (kMaxSpeed / speed));
        restTime_ = slowTime_ = 0.0f;
        return 0.0f;
    }
    // Time at rest counts up while the drop is still and starts over when it moves.
    const float dt = engine::Time::DeltaTime();
    restTime_ = speed < kRestSpeed ? restTime_ + dt : 0.0f;
    // The push itself fades out before a drop gets to kFlowSpeed, but a drop it carries into a jostle
    // can briefly get past that; only a clearly faster drop (falling, poured, splashed) starts afresh.
    slowTime_ = speed < 2.0f * kFlowSpeed ? slowTime_ + dt : 0.0f;
    const float fade = std::min({1.0f, kFlowTime + 1.0f - restTime_, kFlowLimit + 1.0f - slowTime_});
    return std::max(0.0f, std::min(fade, 1.0f - speed / kFlowSpeed));
}

void WaterDrop::Push(const StepState& state) {
    const float imbalance = Flow().Imbalance(state.center, state.radius);
    const engine::Vector2 spill = SpillDirection(state.center, state.radius);
    if (imbalance == 0.0f && spill.x == 0.0f && spill.y == 0.0f) return;
    const float weight = state.slow * state.mass * state.gravity;
    state.body->AddForce(engine::Vector2{kFlowStrength * imbalance, 0.0f} * weight +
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
    List(enabled_, &WaterDrop::enabledIndex_);
    Unlist(idle_, &WaterDrop::idleIndex_);
    List(stepOrder_, &WaterDrop::stepIndex_);
    enabledInStep_ = engine::Time::FixedStepSerial();
    ++listsVersion_;
}

void WaterDrop::OnDisable() {
    --count_;
    entryTime_ = -1.0;
    ++colorEpoch_;
    Unlist(enabled_, &WaterDrop::enabledIndex_);
    if (stepIndex_ >= 0 && stepIndex_ < static_cast<int>(stepOrder_.size()) &&
        stepOrder_[static_cast<size_t>(stepIndex_)] == this) {
        stepOrder_[static_cast<size_t>(stepIndex_)] = nullptr;
        stepOrderHoles_ = true;
    }
    stepIndex_ = -1;
    if (idleIndex_ < 0) List(idle_, &WaterDrop::idleIndex_);
    ++listsVersion_;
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
    // The first drop the engine calls in a physics step runs the step of every drop; the others find
    // it done. One pass over all of them reads each drop's body and collider once, with the memory
    // asked for ahead, instead of each drop waiting for its own.
    const uint64_t serial = engine::Time::FixedStepSerial();
    if (serial != 0 && steppedSerial_ == serial) return;
    steppedSerial_ = serial;
    StepAll();
}

bool WaterDrop::Gathered() {
    return gatheredSerial_ != 0 && gatheredSerial_ == engine::Time::FixedStepSerial() &&
           gatheredLists_ == listsVersion_;
}

void WaterDrop::CompactStepOrder() {
    if (!stepOrderHoles_) return;
    size_t kept = 0;
    for (WaterDrop* d : stepOrder_) {
        if (!d) continue;
        d->stepIndex_ = static_cast<int>(kept);
        stepOrder_[kept++] = d;
    }
    stepOrder_.resize(kept);
    stepOrderHoles_ = false;
}

void WaterDrop::Gather(bool pushes) {
    const size_t n = enabled_.size();
    steps_.resize(n);
    gridScratch_.resize(n);
    flowScratch_.resize(n);
    const uint64_t serial = engine::Time::FixedStepSerial();
    const float gravity = engine::Physics2D::Gravity().Magnitude();
    bool allAsleep = true;
    // Each level of what a drop's step reads is asked for once the level that points to it has had time
    // to arrive: the drop, then its object (with its transform) and the handles' tokens, then its body
    // and collider components, then the simulation's body.
    constexpr size_t kDropAhead = 16, kPartsAhead = 12, kTargetsAhead = 8, kBodyAhead = 4;
    for (size_t i = 0; i < n; ++i) {
        if (i + kDropAhead < n) engine::PrefetchBytes(enabled_[i + kDropAhead], sizeof(WaterDrop));
        if (i + kPartsAhead < n) {
            const WaterDrop* d = enabled_[i + kPartsAhead];
            engine::PrefetchBytes(d->gameObject(), sizeof(engine::GameObject));
            __builtin_prefetch(d->circle_.RawToken().get());
            __builtin_prefetch(d->rig2D.RawToken().get());
        }
        if (i + kTargetsAhead < n) {
            const WaterDrop* d = enabled_[i + kTargetsAhead];
            if (const engine::LifeToken* t = d->circle_.RawToken().get())
                engine::PrefetchBytes(t->object, sizeof(engine::CircleCollider2D));
            if (const engine::LifeToken* t = d->rig2D.RawToken().get())
                engine::PrefetchBytes(t->object, sizeof(engine::Rigidbody2D));
        }
        if (i + kBodyAhead < n)
            if (const engine::Rigidbody2D* b = enabled_[i + kBodyAhead]->rig2D.Get()) b->Prefetch();
        WaterDrop* d = enabled_[i];
        StepState& s = steps_[i];
        const WaterColorGrid::Entry e = d->StepEntry();
        gridScratch_[i] = e;
        flowScratch_[i] = {e.center, e.radius};
        engine::Rigidbody2D* body = d->rig2D.Get();
        s.body = body;
        s.center = e.center;
        s.radius = e.radius;
        const bool asleep = body && body->IsSleeping();
        s.pushable = body && !asleep && body->BodyType() == engine::RigidbodyType2D::Dynamic;
        s.velocity = s.pushable ? body->Velocity() : engine::Vector2{0.0f, 0.0f};
        const engine::Vector3 p = d->transform()->Position();
        s.position = {p.x, p.y};
        if (!asleep) allAsleep = false;
        // The part of the push that reads the drop's own body alone is done here, in any order: it
        // changes nothing another drop's step reads.
        s.slow = pushes && Steps(d, serial) ? d->PushSlowness(s) : 0.0f;
        s.gravity = 0.0f;
        if (s.slow > 0.0f) {
            s.gravity = gravity * body->GravityScale();
            if (s.gravity > 0.0f) s.mass = body->Mass();
        }
    }
    gatheredAllAsleep_ = allAsleep;
    gatheredSerial_ = serial;
    gatheredLists_ = listsVersion_;
}

bool WaterDrop::Steps(const WaterDrop* d, uint64_t serial) {
    // As the engine calls FixedUpdate: once started, and not in the physics step the drop was enabled in.
    return d && d->Started() && d->enabledInStep_ != serial;
}

void WaterDrop::StepAll() {
    CompactStepOrder();
    Gather(true);
    const uint64_t serial = engine::Time::FixedStepSerial();
    // The pushes, with the flow grid of every enabled drop (an AddForce is the drop's own).
    const size_t enabled = steps_.size();
    for (size_t i = 0; i < enabled; ++i) {
        // The bodies pushed a few drops later: the gather's reads of them have mostly left the caches.
        if (i + 8 < enabled && steps_[i + 8].slow > 0.0f)
            engine::PrefetchBytes(steps_[i + 8].body, sizeof(engine::Rigidbody2D));
        if (i + 4 < enabled && steps_[i + 4].slow > 0.0f) steps_[i + 4].body->Prefetch();
        const StepState& s = steps_[i];
        if (s.slow > 0.0f && s.gravity > 0.0f) enabled_[i]->Push(s);
    }
    // The contacts in the order the engine calls the drops: one drop's colour change is what the next
    // one's query finds.
    const size_t n = stepOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 6 < n && stepOrder_[i + 6]) engine::PrefetchBytes(stepOrder_[i + 6], sizeof(WaterDrop));
        WaterDrop* d = stepOrder_[i];
        if (!Steps(d, serial)) continue;
        if (!Gathered()) Gather(false);
        d->StepContacts(steps_[static_cast<size_t>(d->enabledIndex_)].position);
    }
}

void WaterDrop::StepContacts(engine::Vector2 p) {
    if (delayChangeColorDuration > 0.0f) {
        delayChangeColorDuration -= engine::Time::DeltaTime();
        return;
    }
    // Among drops of its own colour, and of colours it neither is made of nor mixes with, its contacts can
    // change nothing (what the others do to it, their own queries do).
    if (Grid().OnlyColorsNear(p, InertColors())) return;
    // Water that sleeps has not moved since this drop last looked and found nothing to do; unless a colour
    // has changed since, it would find nothing again. Colours that have no mixing rule between them
    // meet in every pool, and their drops would otherwise query on for as long as the pool rests.
    if (!anyAwake_ && quietEpoch_ == colorEpoch_) return;
    const uint64_t before = colorEpoch_;
    const int n = engine::Physics2D::OverlapCircle(p, kContactRadius, hitResult_, waterLayerMask_);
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
