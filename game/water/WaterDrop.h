#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"
#include "game/water/Glass.h"
#include "game/water/WaterColorGrid.h"
#include "game/water/WaterFlow.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

class ColorTemplate;

// One pooled drop of water: a small body with a solid circle on the "Water" layer and a coloured sprite,
// carrying a colour index into the colour template. Each physics step, once its settle time is over, a
// drop looks at the drops within 0.1 world units and applies the contact rule: it passes its colour on to
// drops of the colours it is made of, or, when both are pure, mixes with the other by the template's
// mixing table. The logical colour changes at once; the sprite fades to it.
class WaterDrop : public engine::Component {
public:
    BRIMFUL_COMPONENT(WaterDrop)

    // Size of the neighbour query's result buffer; neighbours beyond it are not seen in that step.
    static constexpr int kHitCapacity = 16;
    // Radius of the neighbour query around the drop's position, in world units.
    static constexpr float kContactRadius = 0.1f;
    // The fastest a drop moves (world units per second), faster than a fall through the whole view.
    static constexpr float kMaxSpeed = 20.0f;
    // Drops are not swept (continuous collision), not even fast ones, and glasses are not swept against
    // them: each drop's body keeps its centre out of everything but other drops (Rigidbody2D::SetKeptOut),
    // which after each step puts back a drop that fell or was struck into a glass's wall or bottom, a
    // line or a prop. Sweeping fast drops against the drops they passed, or a glass against the drops
    // resting in it, was most of the cost of a pour, and a drop passing through another is water running
    // into water.
    // How hard a slow drop is pushed along the lopsidedness of its neighbourhood (WaterFlow), in its
    // weights per unit: enough to roll it out of the groove it rests in on a slope, so that heaps level
    // out and what stands above a rim runs over it, too little to stir a level pool.
    static constexpr float kFlowStrength = 10.0f;
    // Drops faster than this (world units per second: falling, poured, splashing) are not pushed; the
    // push fades in as a drop slows down.
    static constexpr float kFlowSpeed = 1.0f;
    // Below this speed a drop counts as at rest.
    static constexpr float kRestSpeed = 0.05f;
    // Seconds a drop at rest is still pushed; the push then fades out over one more second, so that
    // water that has found its level goes to sleep.
    static constexpr float kFlowTime = 1.0f;
    // Seconds a drop is pushed at most since it last moved faster than twice kFlowSpeed; the push then
    // fades out over one more second. The push itself keeps drops of an uneven surface moving a little, so
    // without this limit such water would churn for ever and never go to sleep.
    static constexpr float kFlowLimit = 2.0f;

    // How hard a slow drop whose centre is above a glass's rim, over its inside, is pushed towards the
    // nearer wall, in its weights. Level water in a full glass still carries drops in the grooves of its top
    // layer, and a top layer wedged between the walls can stand a little above the rim; pushed outwards
    // from the middle, the layer spills at both walls and what rode on it sinks in or runs over.
    static constexpr float kSpillStrength = 4.0f;
    // Drops whose bottoms are higher above a rim than this (world units) are not pushed: they rest on
    // something other than the glass's water.
    static constexpr float kSpillHeight = 0.5f;

    // Number of drops enabled now in the whole game.
    static int Count() { return count_; }
    // The enabled drops (in no particular order), for whatever draws the water.
    static const std::vector<WaterDrop*>& Enabled() { return enabled_; }

    int ColorIndex() const { return colorIndex; }
    // A label; no drop logic reads it.
    const std::string& ColorName() const { return colorName; }
    void SetColorName(std::string name) { colorName = std::move(name); }
    // The logical colour (the sprite may still be fading towards it).
    engine::Color GetColor() const { return color; }
    // The colour indices the drop is made of.
    const std::vector<int>& WaterCombinations() const { return waterCombinations; }

    // Gives the drop its colour at once (no fade): pure again, settle time restarted.
    void Initialize(int colorIndex, engine::Color color);
    // The contact rule with this drop as the one whose step runs and other as the drop it touches.
    void ApplyContact(WaterDrop& other);

    // --- template settings ---
    std::string colorName;
    int colorIndex = 0;
    engine::Color color = engine::Color::Clear();
    std::vector<int> waterCombinations;
    float maxDelayChangeColorDuration = 0.1f;
    // Seconds left of the settle time; while above 0 the drop makes no query and cannot be recoloured.
    float delayChangeColorDuration = 0.1f;
    // Length of the sprite's colour fade, seconds.
    float waterColorTransition = 1.5f;
    // Range of the random uniform scale given at every enable.
    float minScale = 1.0f;
    float maxScale = 1.0f;
    engine::Handle<engine::SpriteRenderer> spriteRendererColor;
    engine::Handle<engine::Rigidbody2D> rig2D;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    // What the step of every drop reads of its body and collider, taken in one pass over the drops
    // before any of them steps (none of them moves during the pass).
    struct StepState {
        engine::Rigidbody2D* body = nullptr;
        // The circle as StepEntry has it, and the transform's position.
        engine::Vector2 center;
        float radius = 0.0f;
        engine::Vector2 position;
        engine::Vector2 velocity;
        // A dynamic body that is awake: the only kind the push looks at.
        bool pushable = false;
        // How hard the drop is pushed this step (PushSlowness), and the mass and gravity it is weighed by.
        float slow = 0.0f;
        float mass = 0.0f;
        float gravity = 0.0f;
    };
    // Runs the step of every drop the engine would call FixedUpdate on in this physics step: every
    // drop's push, then every drop's contacts in the order the engine would call them.
    static void StepAll();
    // Whether the engine would call the drop's FixedUpdate in the physics step of this serial.
    static bool Steps(const WaterDrop* drop, uint64_t serial);
    // Takes every enabled drop's circle and body state for this step into steps_, and the flow grid's
    // and colour grid's entries; with pushes, also the first part of each stepping drop's push.
    static void Gather(bool pushes);
    // Drops out the holes that disabled drops left in stepOrder_, keeping the order.
    static void CompactStepOrder();
    // This drop's contacts: after its settle time, a neighbour query unless its neighbourhood holds only
    // colours it cannot change nor be changed by.
    void StepContacts(engine::Vector2 position);
    // The colour grid of this physics step, made at the first drop's query of the step.
    static const WaterColorGrid& Grid();
    // The flow grid of this physics step, made at the first drop's step.
    static const WaterFlow& Flow();
    // The first part of the push towards where the neighbourhood is thinner, and off the top of a full
    // glass, for a drop that is awake and slow: slows it down to kMaxSpeed when it is faster, counts its
    // times at rest and slow, and returns how hard it is pushed (0: not at all).
    float PushSlowness(const StepState& state);
    // The push itself, by the flow grid and the rims.
    void Push(const StepState& state);
    // Which way a drop with this circle runs off the top of a glass (a unit vector), or zero when it lies
    // above none (on this step's rims).
    static engine::Vector2 SpillDirection(engine::Vector2 center, float radius);
    // The drop as the colour grid sees it.
    WaterColorGrid::Entry GridEntry() const;
    // GridEntry with its circle as taken once in this physics step (and again after the drop is enabled
    // or disabled): the drops do not move between the physics steps, and the colour grid, the flow grid
    // and the drop's own push all ask for it.
    WaterColorGrid::Entry StepEntry();
    // Notes that the drop came or got a colour at once: the grid and the gather are made again at the
    // next look.
    void NoteChanged();
    // Tells this step's grid of the drop's new colour.
    void NoteColor() const;
    // Puts the drop at the end of one of the drop lists, given the member that holds its place there.
    void List(std::vector<WaterDrop*>& list, int WaterDrop::*index);
    // Takes the drop out of one of the drop lists, given the member that holds its place there.
    void Unlist(std::vector<WaterDrop*>& list, int WaterDrop::*index);
    // Starts the sprite's fade to the colour and sets the logical colour at once.
    void UpdateColor(engine::Color target);
    static ColorTemplate* Template();
    // The colours whose drops this drop's own contact can neither change nor be changed by (its own, and
    // those it is not made of and does not mix with), as a set of the colour grid's.
    uint64_t InertColors();

    uint32_t waterLayerMask_ = 0;
    std::array<engine::Collider2D*, kHitCapacity> hitResult_{};
    engine::TweenHandle colorTween_;
    // Seconds the drop has been at rest (slower than kRestSpeed).
    float restTime_ = 0.0f;
    // Seconds since the drop last moved faster than twice kFlowSpeed.
    float slowTime_ = 0.0f;
    int enabledIndex_ = -1;
    int liveIndex_ = -1;
    // Place in stepOrder_, and the step serial in which the drop was enabled (if during a physics
    // step: it then waits for the next one, as the engine's own hooks do).
    int stepIndex_ = -1;
    uint64_t enabledInStep_ = 0;
    // Place in idle_.
    int idleIndex_ = -1;
    // The colour epoch at this drop's last neighbour query, when that query changed nothing and all the
    // water slept; kNoQuiet otherwise.
    static constexpr uint64_t kNoQuiet = ~uint64_t{0};
    uint64_t quietEpoch_ = kNoQuiet;
    // StepEntry's circle as last taken, at this game time (below 0: not taken since enabled or disabled).
    WaterColorGrid::Entry entry_;
    double entryTime_ = -1.0;
    engine::Handle<engine::CircleCollider2D> circle_;
    // InertColors as last worked out, for this colour, number of parts and template.
    uint64_t inert_ = 0;
    int inertFor_ = -1;
    size_t inertParts_ = 0;
    const ColorTemplate* inertTemplate_ = nullptr;

    static inline int count_ = 0;
    static inline std::vector<WaterDrop*> enabled_;
    // The enabled drops in the order they were enabled, as the engine calls their FixedUpdate; a drop
    // disabled leaves a hole (nullptr) until the next step compacts the list.
    static inline std::vector<WaterDrop*> stepOrder_;
    static inline bool stepOrderHoles_ = false;
    // The physics step whose drops have stepped.
    static inline uint64_t steppedSerial_ = 0;
    // The live drops that are not enabled (pooled, or a component switched off alone): the colour grid
    // holds those whose object is active, since queries still find their colliders.
    static inline std::vector<WaterDrop*> idle_;
    // StepState of each enabled drop, by its place in enabled_, with the step and the change count of
    // the drop lists it was taken at (anything else falls back to asking each drop).
    static inline std::vector<StepState> steps_;
    static inline uint64_t gatheredSerial_ = 0;
    static inline uint64_t gatheredLists_ = 0;
    // Counts every change to the lists of enabled and live drops.
    static inline uint64_t listsVersion_ = 0;
    // Whether every drop in the colour grid had a body asleep at the gather.
    static inline bool gatheredAllAsleep_ = false;
    // Whether the gather's entries for this step are current.
    static bool Gathered();
    // Every drop that has woken and not yet been destroyed: a drop whose component alone is switched
    // off still has a collider that others' queries find.
    static inline std::vector<WaterDrop*> live_;
    static inline WaterColorGrid grid_;
    static inline std::vector<WaterColorGrid::Entry> gridScratch_;
    static inline double gridTime_ = -1.0;
    static inline bool gridDirty_ = true;
    // Counts every change of a drop's colour and every drop enabled or disabled: a drop whose query found
    // nothing to do, with all the water asleep since, finds nothing again while it stays the same.
    static inline uint64_t colorEpoch_ = 0;
    // Whether some drop's body was awake, or some drop still settling, when this step's grid was made.
    static inline bool anyAwake_ = true;
    static inline WaterFlow flow_;
    static inline std::vector<WaterFlow::Entry> flowScratch_;
    static inline double flowTime_ = -1.0;
    // The glasses' rims of this physics step, taken with the flow grid.
    static inline std::vector<Glass::Brim> brims_;
};

}  // namespace brimful
