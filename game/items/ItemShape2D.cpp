/*
 * Rebuilds a shape from stored spline points and mirrors the outline into a second spline that
 * draws the fill. Start and Deserialize both go through Setup, so it has to be repeatable and
 * clears a spline before refilling it. Serialize works the other way and reads the live outline
 * back into data, so changes made to the spline replace the points loaded earlier.
 */
#include "game/items/ItemShape2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "game/items/ItemData.h"
#include "game/level/LevelLimits.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(ItemShape2D::Data, outlineProfile, fillProfile, points)

namespace {

// Whether a stored mode uses its tangents.
bool UsesTangents(engine::ShapeTangentMode mode) {
    return mode != engine::ShapeTangentMode::Linear;
}

}  // namespace

void ItemShape2D::Start() {
    Setup();
}

void ItemShape2D::Deserialize(const std::string& text) {
    if (!text.empty())
        ReadItemData(text, data, "ItemShape2D", [](const Data& d) {
            // The check sees the parsed copy before it is assigned, so a refused point list leaves
            // data unchanged and Setup is not reached.
            LevelLimits::CheckPoints("ItemShape2D", "points", d.points.size());
        });
    Setup();
}

// Only the outline is required. A missing child or fill controller still returns true with fill
// empty, so callers must test fill themselves.
bool ItemShape2D::FindControllers() {
    outline = GetComponent<engine::SplineShapeController>();
    engine::Transform* first = transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr;
    fill = first ? first->gameObject()->GetComponent<engine::SplineShapeController>() : nullptr;
    if (!outline) {
        engine::Log::Error("ItemShape2D on " + gameObject()->Name() + ": no outline spline shape controller");
        return false;
    }
    found_ = true;
    return true;
}

void ItemShape2D::Setup() {
    if (!FindControllers()) return;
    engine::SplineShapeController* out = outline.Get();

    // The outline has to be final before the copy further down, since the fill is taken from the
    // spline and not from data.
    if (!data.points.empty()) {
        engine::Spline& spline = out->spline;
        spline.Clear();
        for (const Point& p : data.points)
            p.AppendTo(spline, false);
    }
    if (auto* collider = GetComponent<engine::SplineShapeCollider>()) collider->SetUpdateCollider(true);

    engine::SplineShapeController* in = fill.Get();
    if (!in) {
        engine::Log::Error("ItemShape2D on " + gameObject()->Name() +
                           ": no fill spline shape controller on its first child");
        return;
    }
    const engine::Spline& from = out->spline;
    engine::Spline& to = in->spline;
    to.Clear();
    to.SetClosed(from.IsClosed());
    for (int i = 0; i < from.GetPointCount(); ++i) {
        const engine::SplineControlPoint& p = from.Point(i);
        if (!to.InsertPointAt(to.GetPointCount(), p.position)) continue;
        // A refused point is skipped, so the index comes from the fill's own count and not from i.
        // If point 2 is refused, outline point 3 lands at fill index 2, and its mode and tangents
        // belong there.
        const int index = to.GetPointCount() - 1;
        to.SetTangentMode(index, p.mode);
        if (UsesTangents(p.mode)) {
            to.SetLeftTangent(index, p.leftTangent);
            to.SetRightTangent(index, p.rightTangent);
        }
    }
}

std::string ItemShape2D::Serialize() {
    // Saving before any setup would find empty handles. Setup also loads the stored points into
    // the outline first, so reading them back below does not lose them.
    if (!found_) Setup();
    if (engine::SplineShapeController* out = outline.Get()) {
        data.outlineProfile = out->ProfileInUse().name;
        const engine::Spline& spline = out->spline;
        data.points.clear();
        for (const engine::SplineControlPoint& p : spline.Points())
            data.points.push_back(Point::From(p));
    }
    if (engine::SplineShapeController* in = fill.Get()) data.fillProfile = in->ProfileInUse().name;
    return engine::Json::ToText(data);
}

void ItemShape2D::Reset() {
    if (!FindControllers()) return;
    engine::SplineShapeController* out = outline.Get();
    engine::Spline& spline = out->spline;
    spline.Clear();
    const engine::Vector3 square[] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    for (int i = 0; i < 4; ++i)
        spline.InsertPointAt(i, square[i]);
    spline.SetClosed(true);
    if (auto* collider = GetComponent<engine::SplineShapeCollider>()) collider->Bake();
    // Called for its effect on data; the text is dropped. FindControllers has already set found_,
    // so this does not run Setup, which would put the old stored points back over the square.
    Serialize();
}

}  // namespace brimful
