#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"

namespace engine {
class AudioClip;
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Sprite;
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

class ColorTemplate;
class SleepStart;
struct GlassSkin;

// The level item the player must fill: a glass body with a face, a marker tinted with the colour it
// wants, and small circle triggers at its fill line that sample the water. Every frame until it is
// satisfied, each trigger asks which drops it touches and counts as filled when the first drop it finds
// has the wanted colour; once every trigger is filled in the same frame the glass smiles for good.
class Glass : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(Glass)

    // Size of a trigger's overlap result buffer.
    static constexpr int kColliderCapacity = 10;

    // The stored level data.
    struct Data {
        bool lockRotation = false;
        int colorDataIndex = 0;
        std::string colorDataName;
    };
    Data data;

    // --- template wiring ---
    engine::Handle<engine::Rigidbody2D> rb;
    // The sampling triggers (every circle collider below the glass, found when the glass wakes).
    std::vector<engine::Handle<engine::CircleCollider2D>> triggers;
    engine::Handle<engine::SpriteRenderer> glass;
    engine::Handle<engine::SpriteRenderer> glassColor;
    engine::Handle<engine::SpriteRenderer> face;
    std::shared_ptr<engine::Sprite> faceSad, faceSadClose, faceExcited, faceHappy;
    engine::Handle<engine::GameObject> particle;
    engine::Prefab fxIdle, fxHappy;
    engine::Handle<engine::GameObject> fxIdleInstance, fxHappyInstance;
    std::shared_ptr<engine::AudioClip> soundSmile;
    engine::Handle<SleepStart> sleepStart;
    // The inside of the glass (on the "Water" layer): the water picture keeps the glass's water within it.
    engine::Handle<engine::SpriteMask> waterMask;
    // The colour symbols (see ColorSymbols), shown only while the player asks for them: the one on the
    // marker for the wanted colour, and the one in the water for the colour the glass holds now.
    engine::Handle<engine::SpriteRenderer> markerSymbol;
    engine::Handle<engine::SpriteRenderer> waterSymbol;

    // The open top of the glass in the world: the middle of the rim line, the glass's own right and up
    // directions, and half the width of its inside.
    struct Brim {
        engine::Vector2 center;
        engine::Vector2 right;
        engine::Vector2 up;
        float halfWidth = 0.0f;
    };
    // Where the glass's rim is now.
    Brim GetBrim() const;

    // The glasses enabled now, in no particular order.
    static const std::vector<Glass*>& Live() { return live_; }

    // --- state ---
    bool IsSmiling() const { return isSmiling_; }
    // Whether the face shows the excited picture now.
    bool IsExcited() const;
    // Filled triggers of the latest check ÷ triggers, at most 1 (0 for a glass without triggers).
    float Volume() const;
    // Whether the blinking routine runs.
    bool IsBlinking() const { return static_cast<bool>(faceAnimation_); }

    // --- level data ---
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    // Tints the marker.
    void UpdateColor(engine::Color color);
    // Tints the marker with the template's colour of data.colorDataName (unchanged when it has none).
    void UpdateColor(ColorTemplate& colorTemplate);
    // The same with the game's colour template.
    void UpdateColor();
    // Shows or hides the colour symbols as the switch stands, with the wanted colour's symbol on the
    // marker and the held colour's in the water (hidden while the glass holds none).
    void UpdateSymbols();
    // The colour index most of the drops inside the glass have now (the first such colour of the drop
    // list on a tie); -1 when the glass holds no water.
    int HeldColorIndex() const;
    // The symbol the marker and the water show now; empty when hidden or without a symbol.
    std::string MarkerSymbol() const;
    std::string WaterSymbol() const;
    // Dresses the glass in the skin worn now (Cosmetics::GetUsedGlass). A started glass does this again
    // each time another skin is worn, until it is destroyed.
    void UpdateTheme();
    // Dresses the glass in a skin, keeping the face's mood.
    void EquipGlass(const GlassSkin& skin);
    // Sad face, no smile effect, not smiling; the effects made again. The blinking is not restarted.
    void ResetState();
    // Satisfied from now on: happy face, effects, the smile sound and a haptic tick.
    void ForceSmile();
    void SpawnParticles();
    void SpawnFXIdle();
    void SpawnFXHappy();

    // The fill check of one frame (what Update runs while not smiling).
    void CheckFill();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine FaceAnimation();
    void ResetFX();
    // Puts the held colour's symbol in the water (what Update runs while the symbols are shown).
    void UpdateWaterSymbol();
    void SetFace(const std::shared_ptr<engine::Sprite>& sprite);
    const std::shared_ptr<engine::Sprite>& CurrentFace() const;

    bool isSmiling_ = false;
    // Triggers found filled in the latest check, one flag per trigger (reused; no allocation per frame).
    std::vector<char> statusDict_;
    int filledCount_ = 0;
    uint32_t waterLayerMask_ = 0;
    std::array<engine::Collider2D*, kColliderCapacity> colliders_{};
    engine::RoutineHandle faceAnimation_;
    // The listener id on Cosmetics::GlassWorn (0: none).
    int wornSubscription_ = 0;
    bool symbolsShown_ = false;
    int symbolsListener_ = -1;
    // Scratch of HeldColorIndex: drops counted per colour index (reused; no allocation per frame).
    mutable std::vector<int> heldCount_;

    static inline std::vector<Glass*> live_;
};

}  // namespace brimful
