#include "game/items/GroundShape2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "game/items/ItemData.h"
#include "game/level/LevelLimits.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(GroundShape2D::Point, tangentMode, position, leftTangent, rightTangent, height,
                    spriteIndex)
BRIMFUL_JSON_FIELDS(GroundShape2D::Data, points)

void GroundShape2D::Awake() {
    Controller();
}

void GroundShape2D::Start() {
    // A ground spawned without its data string has not been set up by Deserialize: without this it would
    // be drawn but let everything fall through it.
    auto* collider = GetComponent<engine::SplineShapeCollider>();
    if (collider && collider->GenerationCount() == 0) InitializeSpline();
}

engine::SplineShapeController* GroundShape2D::Controller() {
    if (!spriteShape) spriteShape = GetComponent<engine::SplineShapeController>();
    return spriteShape.Get();
}

void GroundShape2D::Deserialize(const std::string& text) {
    if (!text.empty()) {
        Data read;
        ReadItemData(text, read, "GroundShape2D", [](const Data& d) {
            LevelLimits::CheckPoints("GroundShape2D", "points", d.points.size());
        });
        data.points = std::move(read.points);
    }
    InitializeSpline();
}

void GroundShape2D::InitializeSpline() {
    engine::SplineShapeController* shape = Controller();
    if (!shape) {
        engine::Log::Error("GroundShape2D on " + gameObject()->Name() + ": no spline shape controller");
        return;
    }
    if (!data.points.empty()) {
        engine::Spline& spline = shape->spline;
        spline.Clear();
        for (const Point& p : data.points) {
            // A point the spline refuses (not finite) is left out; the rest keep their order.
            const int index = p.AppendTo(spline, true);
            if (index < 0) continue;
            spline.SetSpriteIndex(index, p.spriteIndex);
            spline.SetCorner(index, false);
        }
    }
    // The ground never changes during play: one generation is enough.
    if (auto* collider = GetComponent<engine::SplineShapeCollider>()) collider->Bake();
}

std::string GroundShape2D::Serialize() {
    if (engine::SplineShapeController* shape = Controller()) {
        const engine::Spline& spline = shape->spline;
        data.points.clear();
        for (const engine::SplineControlPoint& p : spline.Points())
            data.points.push_back({SplinePointRecord::From(p), p.height, p.spriteIndex});
    }
    return engine::Json::ToText(data);
}

}  // namespace brimful
