#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brimful {

// A small on-screen counter of a stored amount. It shows the stored amount minus the part still in flight
// (valueToBeAdded): a screen that grants an amount stores it first and raises valueToBeAdded, and the
// flying-coin effect lowers it again as its icons land, so the counter climbs instead of jumping.
class PanelCurrency : public engine::Component {
public:
    // The label that shows the value.
    engine::Handle<engine::Text> valueText;
    // The point flying icons aim at; when none they aim at the panel itself.
    engine::Handle<engine::RectTransform> marker;
    // The part of the stored amount that is still in flight and not yet shown.
    int64_t valueToBeAdded = 0;

    // Which currency the panel shows; matched against the effect's records.
    virtual std::string_view Id() const = 0;
    // The stored amount (0 in the base).
    virtual int64_t GetCurrentValue() const { return 0; }

    // The first image among the panel's own objects, found when the panel starts.
    engine::Image* GetImage() const { return image_.Get(); }
    // The value the label stands for: the stored amount minus what is in flight.
    int64_t ShownValue() const { return GetCurrentValue() - valueToBeAdded; }
    // World position of the marker, or of the panel without one.
    engine::Vector3 AimPosition() const;

    // Finds the image and writes the label for the first time. Subclasses call it first.
    void Start() override;
    // Writes the label when the shown value has changed. Subclasses call it first.
    void Update() override;

private:
    void Refresh();

    engine::Handle<engine::Image> image_;
    // What the label was last written with; -1 at first, so that the first refresh always writes.
    int64_t lastValue_ = -1;
};

}  // namespace brimful
