#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/SplinePointRecord.h"

namespace engine {
class SplineShapeController;
}

namespace brimful {

// A closed solid shape of a level, drawn twice: as an outline (the spline on the item's own object, whose
// collider follows it) and as a fill on the item's first child that copies the outline's points. The
// level stores the outline's points and, for reference, the names of both profiles.
class ItemShape2D : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(ItemShape2D)

    // One stored control point of the outline.
    using Point = SplinePointRecord;
    // The stored level data.
    struct Data {
        std::string outlineProfile;
        std::string fillProfile;
        std::vector<Point> points;
    };
    Data data;

    // The outline's controller (on the item's object) and the fill's (on its first child).
    engine::Handle<engine::SplineShapeController> outline;
    engine::Handle<engine::SplineShapeController> fill;

    // --- level data ---
    // Reads all three fields, then sets the shape up (Setup).
    void Deserialize(const std::string& text) override;
    // The profile names and the outline's points as they are now.
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    // Finds both controllers, puts the stored points into the outline (unless there are none), lets the
    // outline's collider follow it and copies the outline into the fill. Tangents are taken only for
    // points whose mode is not linear.
    void Setup();
    // The authoring reset: the outline becomes the linear square (−1, 1), (1, 1), (1, −1), (−1, −1), its
    // collider is baked and the data is saved from it.
    void Reset();

    void Start() override;

private:
    // Takes the outline from the object and the fill from its first child; false without an outline.
    bool FindControllers();

    bool found_ = false;
};

}  // namespace brimful
