#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class Texture;

// A small particle emitter for confetti, splashes, steam and sparkles. Particles are born by a steady
// rate and by bursts at set times of each cycle, from a cone or a circle, with random lifetime, speed,
// size and colour between two values; they fall by gravity × gravityModifier and change size and colour
// over their life. They are drawn as the sprite, or as soft round dots when there is none, all in one
// batch.
//
// It advances by the frame's game time, or by real time (useUnscaledTime), so that effects over a paused
// game still move; Simulate advances it by a given time on request. Its random numbers are its own
// (seeded by randomSeed), so effects never change the game's random sequence.
class ParticleSystem : public Renderer {
public:
    BRIMFUL_COMPONENT(ParticleSystem)

    // A value picked at random between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        Range() = default;
        Range(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads naturally
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    // A colour picked at random between two colours (channel by channel, one blend factor).
    struct ColorRange {
        Color min = Color::White();
        Color max = Color::White();
    };
    // A value along the particle's life (t from 0 at birth to 1 at death), linear between keys.
    struct CurveKey {
        float time;
        float value;
    };
    struct GradientKey {
        float time;
        Color color;
    };
    // Particles at a set time of each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    enum class Shape {
        // From a segment of `radius` across the object's x axis, heading along its y axis within ±angle
        // degrees.
        Cone,
        // From inside a circle of `radius` (within `arc` degrees from the x axis), heading outward.
        Circle,
        // From the object's position, heading any way.
        Point,
    };
    // Live particles stay in the object's space (they move with it) or in the world.
    enum class SimulationSpace { Local, World };

    // --- main ---
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    Range startLifetime{5.0f};
    Range startSpeed{5.0f};
    Range startSize{1.0f};
    // Degrees.
    Range startRotation{0.0f};
    ColorRange startColor;
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // 0: a seed of its own, different for each emitter made.
    uint32_t randomSeed = 0;

    // --- emission ---
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // --- shape ---
    Shape shape = Shape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    float arc = 360.0f;

    // --- over the lifetime (empty: no change) ---
    std::vector<CurveKey> sizeOverLifetime;
    std::vector<GradientKey> colorOverLifetime;
    // Degrees per second.
    float angularVelocity = 0.0f;

    // --- look ---
    // None: a soft round dot.
    std::shared_ptr<Sprite> sprite;

    // Starts (or resumes) emitting; a stopped emitter starts a new cycle.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives (or vanish too when clear is set).
    void Stop(bool withChildren = true, bool clear = false);
    // Holds everything where it is.
    void Pause(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Advances by t seconds now (from a fresh start when restart is set) and leaves the emitter paused,
    // so that only further Simulate calls move it.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Emits count particles at once.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Time into the current cycle.
    float time() const { return time_; }

    // One particle as it is now (position in the simulation space).
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(RenderContext& context) override;

    // The soft dot drawn when there is no sprite.
    static std::shared_ptr<Texture> SoftDot();

private:
    void Step(float dt);
    void Advance(float dt);
    void EmitOne();
    std::vector<ParticleSystem*> Family(bool withChildren);
    float Pick(const Range& r);
    static float EvaluateCurve(const std::vector<CurveKey>& keys, float t);
    static Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace engine
