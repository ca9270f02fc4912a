#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"

namespace engine {
class Text;
}

namespace brimful {

// A text shown in the level by a tutorial or a guided level: a label (rich-text tags allowed) that stays
// on its item's place in the level. The flow hides these items on repeated levels, and their presence
// makes a level's guide show by itself.
class TutorialGuide : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(TutorialGuide)

    // The stored settings of the label.
    struct Data {
        // The text, rich-text tags allowed.
        std::string text;
        // Font size, in HUD units.
        float fontSize = 64.0f;
        // Extra space between characters and between lines, in hundredths of the size.
        float characterSpacing = 0.0f;
        float lineSpacing = 0.0f;
    };

    // The label, drawn on a canvas of the item's own below the HUD.
    engine::Handle<engine::Text> textLabel;
    Data data;

    // Replaces data with the stored JSON unless the text is empty; either way the label shows data.
    // Text that is not a JSON object is refused with an error line naming the item, and the template's
    // data stays.
    void Deserialize(const std::string& text) override;
    // data's text becomes the label's current text; then data as JSON.
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override;

    // Sets the label's text, size, spacing and rich text from data and lays it out at once.
    void ApplyData();

    // Keeps the label on the item's place in the level as the camera sees it.
    void LateUpdate() override;
};

}  // namespace brimful
