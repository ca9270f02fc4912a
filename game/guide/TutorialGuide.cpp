/*
 * Keeps a data record and a text label in step. Loading and validation push the record into the
 * label through ApplyData, while saving first pulls the label's text back into the record.
 * Separately, LateUpdate projects the item's world position through the camera and moves the label
 * there. Without a label, data still loads and saves.
 */
#include "game/guide/TutorialGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/services/CameraEx.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(TutorialGuide::Data, text, fontSize, characterSpacing, lineSpacing)

void TutorialGuide::Deserialize(const std::string& text) {
    if (!text.empty()) {
        engine::JsonValue j;
        std::string why;
        if (engine::Json::TryParse(text, j, &why) && j.is_object()) {
            engine::Json::FromJson(j, data, "TutorialGuide");
        } else {
            // An empty reason means the text parsed but is not an object, for example [1, 2]; a
            // syntax error keeps the parser's own reason.
            if (why.empty()) why = std::string("expected an object, got ") + j.type_name();
            engine::Log::Error("TutorialGuide data of item '" + gameObject()->Name() + "' (id '" + Id() +
                               "') could not be read: " + why);
        }
    }
    ApplyData();
}

std::string TutorialGuide::Serialize() {
    // Only the text is read back, so a size or spacing changed directly on the label is not saved.
    if (engine::Text* label = textLabel.Get()) data.text = label->GetText();
    return engine::Json::ToText(data);
}

void TutorialGuide::OnValidate() {
    Item::OnValidate();
    ApplyData();
}

void TutorialGuide::ApplyData() {
    engine::Text* label = textLabel.Get();
    if (!label) return;
    label->SetText(data.text);
    // A size the label refuses (not a positive number) is named by it and the label keeps its own.
    label->SetFontSize(data.fontSize);
    label->SetCharacterSpacing(data.characterSpacing);
    label->SetLineSpacing(data.lineSpacing);
    label->SetSupportRichText(true);
    label->Rebuild();
}

void TutorialGuide::LateUpdate() {
    engine::Text* label = textLabel.Get();
    CameraEx* fit = CameraEx::Instance();
    engine::Camera* camera = fit ? fit->Camera() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!label || !camera) return;
    engine::Vector3 screen = camera->WorldToScreenPoint(transform()->Position());
    engine::Transform* t = label->transform();
    // The label keeps its own z, so following the item changes only its x and y.
    screen.z = t->Position().z;
    if (t->Position() != screen) t->SetPosition(screen);
}

}  // namespace brimful
