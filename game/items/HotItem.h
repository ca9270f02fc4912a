#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ContactFilter2D.h"
#include "game/items/ISimulate.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"

namespace engine {
class Collider2D;
class PolygonCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace brimful {

class SpriteBoolean;

// A hot prop (an ember): while it touches ice it cuts its own outline, a little enlarged, out of the
// ice's picture, sets free the ice's water cells it overlaps with a puff of steam, and sinks no faster
// than its top speed; touching anything else lets it fall freely.
class HotItem : public Item, public ISerializableItem, public ISimulate {
public:
    BRIMFUL_COMPONENT(HotItem)

    // The physics layer of hot items: water passes through them. The ice an ember melts turns into drops
    // right under it, and drops it could rest on would hold it up in its own hole.
    static constexpr std::string_view LayerName = "Hot Item";
    // The layer's index, naming a free game layer the first time (−1 when none is free).
    static int Layer();

    // Pool id of the steam puff spawned at each released cell.
    static constexpr std::string_view SteamPoolId = "hot_item_steam";

    // The stored level data.
    struct Data {
        // Top speed while melting ice, world units per second.
        float maxMagnitude = 0.5f;
        // Body mass.
        float mass = 1.0f;
        // The body may not rotate.
        bool lockRotation = false;
    };
    Data data;

    // The body (the object's own when not set) and the outline that melts.
    engine::Handle<engine::Rigidbody2D> rigidbody;
    engine::Handle<engine::PolygonCollider2D> polygonCollider;
    // How much larger than the outline the cut is.
    float scalePercentage = 1.1f;
    // The item's scale times scalePercentage, fixed when the object is created.
    engine::Vector2 carveScale{1.1f, 1.1f};

    // Whether the last ice detection found ice (the speed is then clamped each physics step).
    bool IsLimitingVelocity() const { return isLimitingVelocity_; }

    // true: a dynamic body without constraints; false: kinematic with its position frozen. Then the
    // rotation lock and the mass of the data in both cases.
    void Simulate(bool isSimulate) override;

    // --- level data ---
    // Reads all three fields unless the text is empty; then applies the rotation lock and the mass.
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    void Awake() override;
    // The ice detection.
    void Update() override;
    // The speed limit.
    void FixedUpdate() override;

private:
    engine::Rigidbody2D* Body();
    void ApplyBodySettings();
    void CarveOutline(SpriteBoolean& sprite);

    engine::ContactFilter2D contactFilter_;
    std::array<engine::Collider2D*, 16> colliderResults_{};
    std::vector<engine::Vector2> circlePoints_;
    bool isLimitingVelocity_ = false;
};

}  // namespace brimful
