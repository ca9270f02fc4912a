/*
 * Runs an emitter's particles from birth to death and draws the live ones as one batch of quads.
 * Update calls Advance directly and Simulate calls it through Step; Advance ages and moves the
 * particles, drops the dead, then emits new ones through EmitOne. Three flags steer this:
 * emitting_ allows births from bursts and the rate, playing_ outlasts it until the last particle
 * is gone unless Stop clears it, and paused_ holds back Update but not Simulate. Play begins a new
 * cycle only when playing_ is false, so code that restarts an emitter clears that flag first.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Affine2D.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Simulate advances in steps no longer than this, so a long fast-forward stays close to real play.
constexpr float kMaxStep = 1.0f / 30.0f;

// The multiplier is odd, so no seed repeats until the counter wraps. Seeds depend only on the
// order of the calls, which makes them the same in each run that asks in the same order.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    ++counter;
    return 0x9E3779B9u * counter + 0x7F4A7C15u;
}

}  // namespace

std::shared_ptr<Texture> ParticleSystem::SoftDot() {
    static std::shared_ptr<Texture> dot = [] {
        const int n = 32;
        // Transparent pixels are white too, so that smooth filtering at the rim does not blend in
        // a dark colour.
        auto t = Texture::Create(n, n, {255, 255, 255, 0});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: column 0 gives -0.96875 and column 31 gives
                // 0.96875, so the dot is symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Solid in the middle, fading over the outer part of the radius.
                float a = Mathf::Clamp01((1.0f - d) / 0.45f);
                // Smoothstep eases both ends of the fade: alpha is full up to d = 0.55, one half
                // at d = 0.775 and zero from d = 1.
                a = a * a * (3.0f - 2.0f * a);
                t->SetPixel(x, y, {255, 255, 255, Color::ToByte(a)});
            }
        t->Apply();
        t->SetName("soft dot");
        return t;
    }();
    return dot;
}

// Equal ends use up no random number, so turning a constant into a range shifts every later draw
// of a seeded emitter. Ends given in reverse order are swapped, as the distribution requires.
float ParticleSystem::Pick(const Range& r) {
    if (r.min == r.max) return r.min;
    std::uniform_real_distribution<float> d(std::min(r.min, r.max), std::max(r.min, r.max));
    return d(rng_);
}

// Keys must be in ascending time; outside them the first or last value holds. Keys (0, 1) and (1,
// 0) give 0.75 at t = 0.25. Two keys at the same time make a jump: the earlier one counts up to
// and including that time, the later one after it.
float ParticleSystem::EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return a.value + (b.value - a.value) * f;
        }
    }
    return keys.back().value;
}

Color ParticleSystem::EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    // White leaves the particle's colour unchanged when Draw multiplies it in.
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const GradientKey& a = keys[i - 1];
            const GradientKey& b = keys[i];
            float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return Color::Lerp(a.color, b.color, f);
        }
    }
    return keys.back().color;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->paused_) {
            p->paused_ = false;
            if (p->playing_) continue;
        }
        // An emitter whose emission has ended but whose particles still live counts as playing, so
        // Play does not restart it yet.
        if (p->playing_) continue;
        p->playing_ = true;
        p->emitting_ = true;
        // A fixed seed replays the same particles on every fresh start.
        if (p->randomSeed) p->seeded_ = false;
        p->time_ = 0.0f;
        p->emitCarry_ = 0.0f;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->playing_ = false;
        p->emitting_ = false;
        // Unpausing lets Update carry the remaining particles to the end of their lives.
        p->paused_ = false;
        if (clear) p->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        p->particles_.clear();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->particles_.clear();
            // Play would skip the reset of the clock and the seed if this were still set. It is
            // called without children because this loop already visits them.
            p->playing_ = false;
            p->paused_ = false;
            p->Play(false);
        }
        p->paused_ = false;
        p->Step(std::max(0.0f, t));
        p->paused_ = true;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (p != this && (p->emitting_ || !p->particles_.empty())) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit a birth is dropped, not postponed, and uses up no random numbers. The order of
    // the draws below decides what a fixed seed produces, so reordering them changes every seeded
    // effect.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    // Seeded at the first particle, so that a seed set after the component was added still counts.
    if (!seeded_) {
        rng_.seed(randomSeed ? randomSeed : NextSeed());
        seeded_ = true;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vector2 pos{0, 0}, dir{0, 1};
    switch (shape) {
        case Shape::Cone: {
            pos = {(unit(rng_) * 2.0f - 1.0f) * radius, 0.0f};
            float a = (unit(rng_) * 2.0f - 1.0f) * angle * Mathf::Deg2Rad;
            // Angle 0 heads along +y, and positive angles lean towards -x.
            dir = {-std::sin(a), std::cos(a)};
            break;
        }
        case Shape::Circle: {
            float a = unit(rng_) * arc * Mathf::Deg2Rad;
            // The square root spreads births evenly over the area: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the disc. Without it they would crowd the
            // centre.
            float r = radius * std::sqrt(unit(rng_));
            dir = {std::cos(a), std::sin(a)};
            pos = dir * r;
            break;
        }
        case Shape::Point: {
            float a = unit(rng_) * 2.0f * Mathf::PI;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
    }
    Particle p;
    float speed = Pick(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Affine2D m = Affine2D::FromTransform(*transform());
        p.position = m.Apply(pos);
        // Only the axes are applied, since a direction has no position. Normalizing keeps the
        // object's scale out of the speed.
        Vector2 d = m.axisX * dir.x + m.axisY * dir.y;
        p.velocity = d.Normalized() * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // Draw divides age by lifetime, so it must stay above zero.
    p.lifetime = std::max(0.001f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.color = Color::Lerp(startColor.min, startColor.max, unit(rng_));
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    while (dt > 0.0f) {
        // For example, 0.05 s becomes a step of 1/30 s and one of about 0.0167 s.
        float s = std::min(dt, kMaxStep);
        Advance(s);
        dt -= s;
    }
}

void ParticleSystem::Advance(float dt) {
    // Existing particles age and move first; the ones born in this step start fresh.
    const float fall = kGravity * gravityModifier * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        p.rotation += angularVelocity * dt;
    }
    // The dead go before emission, so that their places under maxParticles are free for this
    // step's births.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (emitting_) {
        const float cycle = std::max(0.01f, duration);
        float remaining = dt;
        while (remaining > 0.0f && emitting_) {
            // A step never crosses the end of a cycle. With a cycle of 5 s, time_ at 4.99 and dt
            // of 0.03, the first pass covers 0.01 s and, when looping, the second covers 0.02 s of
            // the next cycle.
            float step = std::min(remaining, cycle - time_);
            float t0 = time_, t1 = time_ + step;
            for (const Burst& b : bursts)
                if (b.time >= t0 && b.time < t1) Emit(b.count);
            // The fraction carries over between steps: at rate 10 and steps of 0.03 s it grows by
            // 0.3, so the fourth step emits one particle and keeps 0.2. Whole particles that find
            // no room are lost, not saved up.
            emitCarry_ += std::max(0.0f, rateOverTime) * step;
            const float whole = std::floor(emitCarry_);
            emitCarry_ -= whole;
            // No more than there is room for, however high the rate.
            const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
            const int count = static_cast<int>(std::min(whole, static_cast<float>(room)));
            for (int i = 0; i < count; ++i)
                EmitOne();
            time_ = t1;
            remaining -= step;
            if (time_ >= cycle) {
                if (loop) {
                    time_ = 0.0f;
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        particles_.clear();
        playing_ = false;
        paused_ = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    particles_.clear();
    // time_ and emitCarry_ can stay as they are, because Play resets them.
    playing_ = false;
    emitting_ = false;
    paused_ = false;
}

void ParticleSystem::Update() {
    // Particles left after Stop, or made by Emit on a stopped emitter, still need to move.
    if (paused_ || (!playing_ && particles_.empty())) return;
    Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    std::shared_ptr<Texture> tex = sprite && sprite->texture() ? sprite->texture() : SoftDot();
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (sprite && sprite->texture()) {
        const Rect& r = sprite->rect();
        const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        u0 = r.x / tw;
        u1 = (r.x + r.width) / tw;
        // The sprite's rectangle counts y from the bottom, while v runs from the top: height 100,
        // y 20 and rectangle height 30 give v0 = 0.5 and v1 = 0.8.
        v0 = (th - r.y - r.height) / th;
        v1 = (th - r.y) / th;
    }
    const bool local = simulationSpace == SimulationSpace::Local;
    const Affine2D m = local ? Affine2D::FromTransform(*transform()) : Affine2D{};
    const Color tint = MaterialColor();
    // The buffers are shared between renderers, and base below counts from their start.
    ctx.ClearScratch();
    ctx.vertices.reserve(particles_.size() * 4);
    ctx.indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float half = 0.5f * p.size * EvaluateCurve(sizeOverLifetime, t);
        if (half <= 0.0f) continue;
        Color c = p.color * EvaluateGradient(colorOverLifetime, t) * tint;
        if (c.a <= 0.0f) continue;
        // The transform moves only the centre; the size and rotation of the quad ignore the
        // object's own.
        Vector2 centre = local ? m.Apply(p.position) : p.position;
        float a = p.rotation * Mathf::Deg2Rad;
        Vector2 ax{std::cos(a) * half, std::sin(a) * half};
        // A quarter turn of ax: size 2 at rotation 0 gives ax = (1, 0) and ay = (0, 1), with
        // corners one unit out each way.
        Vector2 ay{-ax.y, ax.x};
        int base = static_cast<int>(ctx.vertices.size());
        ctx.vertices.push_back({ctx.ToTarget(centre - ax + ay), c, {u0, v0}});
        ctx.vertices.push_back({ctx.ToTarget(centre + ax + ay), c, {u1, v0}});
        ctx.vertices.push_back({ctx.ToTarget(centre + ax - ay), c, {u1, v1}});
        ctx.vertices.push_back({ctx.ToTarget(centre - ax - ay), c, {u0, v1}});
        ctx.indices.insert(ctx.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Every particle may have been skipped, and DrawGeometry reads an empty index list as plain
    // vertex triples.
    if (ctx.indices.empty()) return;
    ctx.device->DrawGeometry(ctx.vertices, ctx.indices, tex.get(), PixelOrigin::TopLeft,
                             material ? material->blendMode : BlendMode::Alpha);
}

}  // namespace engine
