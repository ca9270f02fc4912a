#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/SplinePointRecord.h"

namespace engine {
class SplineShapeCollider;
class SplineShapeController;
}  // namespace engine

namespace brimful {

// The terrain of a level: one spline drawn with the ground profile (an edge strip whose sprite each
// segment picks, over a fill) and a collider baked from it once. The level stores the spline's points.
class GroundShape2D : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(GroundShape2D)

    // One stored control point, with what the edge strip keeps of it.
    struct Point : SplinePointRecord {
        // The edge height as saved from the spline (not applied when loading).
        float height = 1.0f;
        int spriteIndex = 0;
    };
    // The stored level data.
    struct Data {
        std::vector<Point> points;
    };
    Data data;

    // The spline shape controller (the object's own when not set).
    engine::Handle<engine::SplineShapeController> spriteShape;

    // Puts the stored points into the spline (unless there are none: the template's spline stays) and
    // bakes the collider from the spline. Loaded points get the renderer's default height.
    void InitializeSpline();

    // --- level data ---
    // Takes the points unless the text is empty, then InitializeSpline.
    void Deserialize(const std::string& text) override;
    // The points as the spline has them now, heights included.
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    void Awake() override;
    // Bakes the collider of a ground whose data never came (InitializeSpline with the template's points).
    void Start() override;

private:
    engine::SplineShapeController* Controller();
};

}  // namespace brimful
