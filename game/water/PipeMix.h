#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonMath.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/SplinePointRecord.h"

namespace engine {
class AudioSource;
class GameObject;
class SplineShapeCollider;
class SplineShapeController;
class SplineShapeRenderer;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

class ColorTemplate;

// A level item that pours water of one colour: a spline body with a collider built from it, and an
// outlet with a coloured cap. While open it sends one drop from the pool "drop" every waterInterval
// seconds out of a small square around the outlet, along the outlet's up axis, until its budget is spent
// (never, for a budget of -1), and replays its sound every 0.25 s while it pours. Every poured drop lives
// under one shared container, so that the gameplay flow can clear all water at once.
class PipeMix : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(PipeMix)

    // One control point of the body spline, local to the pipe.
    using Point = SplinePointRecord;

    // The pipe's level data.
    struct Data {
        // Speed of each new drop, world units per second.
        float velocity = 2.0f;
        // Half-size of the square around the outlet in which drops appear.
        float spawnRadius = 0.1f;
        // Seconds between two drops.
        float waterInterval = 0.05f;
        // Drops to pour in total; -1 endless, 0 none.
        int waterCount = 0;
        // The water colour's name in the colour template; it decides.
        std::string colorDataName;
        // The colour's index, re-resolved from the name at load.
        int colorDataIndex = 0;
        // The body spline's control points, in order.
        std::vector<Point> points;
    };

    // The pool poured drops come from.
    static constexpr std::string_view DropPoolId = "drop";
    // Name of the shared object that parents every poured drop.
    static constexpr std::string_view WaterContainerName = "Water Container";
    // Seconds between two plays of the pouring sound.
    static constexpr float SoundInterval = 0.25f;
    // Pitch range of the pouring sound.
    static constexpr float MinPitch = 0.8f;
    static constexpr float MaxPitch = 1.2f;
    // Draw orders handed out to drops count down from below this value.
    static constexpr int FirstWaterSortingOrder = 1000;

    // The stored level data.
    Data data;
    // The outlet: its position is the spawn centre, its up axis the pouring direction.
    engine::Handle<engine::GameObject> outMarker;
    // The body's spline, its picture and its collider generator.
    engine::Handle<engine::SplineShapeController> spriteShape;
    engine::Handle<engine::SplineShapeRenderer> spriteShapeRenderer;
    engine::Handle<engine::SplineShapeCollider> legacyCollider;
    // The outlet cap, tinted with the pipe's colour.
    engine::Handle<engine::SpriteRenderer> spriteRendererCap;
    // The colour's symbol on the cap (see ColorSymbols), shown only while the player asks for symbols.
    engine::Handle<engine::SpriteRenderer> capSymbol;
    // The pipe's own sound source (taken from the pipe object when it wakes).
    engine::Handle<engine::AudioSource> audioSource;
    // The water colour.
    engine::Color selectedColor = engine::Color::White();

    // Starts and stops pouring. The budget and both timers survive closing and reopening.
    void Open() { isOpened_ = true; }
    void Close() { isOpened_ = false; }
    bool IsOpened() const { return isOpened_; }
    // Drops left to pour (-1: endless).
    int WaterCount() const { return waterCount_; }
    // Time gathered towards the next drop and the next sound.
    float Interval() const { return interval_; }
    float SoundTimer() const { return soundInterval_; }

    // Hands out the next draw order of a poured drop: 999, 998, ..., 0, then 999 again, shared by every
    // pipe and never reset between levels, so a newer drop is drawn below older ones.
    static int WaterSortingOrder();
    // The shared container of poured drops (nullptr before the first pipe woke or after its scene went).
    static engine::GameObject* WaterContainer();
    // Gives every poured drop back to its pool: each child of the container is detached, drawn at order 0
    // and unspawned through the default spawner.
    static void ClearWaters();
    // Sets the shared draw-order counter (tests).
    static void SetWaterSortingOrder(int value) { waterSortingOrder_ = value; }

    // Takes the water colour of data.colorDataIndex from the template and tints the cap with it (white for
    // an index the template does not have).
    void UpdateColor(ColorTemplate& colorTemplate);
    // Shows the symbol of data.colorDataIndex on the cap, upright, while the switch is on; hides it
    // otherwise.
    void UpdateSymbol();
    // The symbol the cap shows now; empty when hidden or without a symbol.
    std::string CapSymbol() const;

    // ISerializableItem. Deserialize reads the JSON object of Data (an empty text keeps the template's
    // data; malformed text throws, which ends the level load), resolves the colour index from the name
    // and takes the colour, takes the budget, and starts building the body: the stored points go into the
    // spline at once, the collider is generated from it over the next frame and then frozen. Serialize
    // writes the spline's points back into the data.
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Puts the stored points into the body spline, lets the collider generator build the body collider
    // from it for one frame, then freezes it.
    engine::Routine ShapeRoutine();
    // Sends one drop out of the outlet.
    void Pour();
    // Plays the pouring sound from its start at a random pitch.
    void PlaySound();

    int waterCount_ = 0;
    float interval_ = 0.0f;
    float soundInterval_ = 0.0f;
    bool isOpened_ = false;
    bool reportedNoDrop_ = false;
    int symbolsListener_ = -1;

    static inline int waterSortingOrder_ = FirstWaterSortingOrder;
    static inline engine::Handle<engine::GameObject> waterContainer_;
};

BRIMFUL_JSON_FIELDS(PipeMix::Data, velocity, spawnRadius, waterInterval, waterCount, colorDataName,
                    colorDataIndex, points)

}  // namespace brimful
