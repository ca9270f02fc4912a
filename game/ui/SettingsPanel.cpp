/*
 * Builds a settings card in code and keeps its switch pictures in step with the stored settings.
 * Create assembles the canvas, the card and one row for each kRows entry, then leaves the canvas
 * disabled; Open and Close work by enabling and disabling that canvas. A press on a switch goes
 * through the static Toggle, which changes the setting through VogController, the store or
 * ColorSymbols, after which Refresh reads the settings back and picks the pictures.
 * ButtonScreenPosition looks over the live panels to give scripted input a point to press.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonEx.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/util/UiBuilder.h"
#include "game/water/ColorSymbols.h"

namespace brimful {

using namespace engine;

namespace {

const Color kNavy = Color::FromBytes(43, 53, 80);
// The card, in canvas units of the reference screen.
constexpr Vector2 kCard{860, 1100};
constexpr Vector2 kSwitch{220, 120};
constexpr float kIcon = 110.0f;
constexpr float kClose = 130.0f;

struct Row {
    SettingsPanel::Switch which;
    const char* label;
    const char* icon;
};
// Array order is the order down the card. Handles are filed by switch value and not by row, so
// rows can be reordered freely, but a new switch also needs larger arrays in the header and its
// own case in ButtonName, IsOn and Toggle.
constexpr std::array<Row, 4> kRows = {
    {{SettingsPanel::Switch::Sound, "Sound", "settings_sound"},
     {SettingsPanel::Switch::Music, "Music", "settings_music"},
     {SettingsPanel::Switch::Vibration, "Vibration", "settings_vibration"},
     {SettingsPanel::Switch::Symbols, "Colour symbols", "settings_symbols"}}};

// Turns a switch into its slot in buttonSwitches and imageSwitches. It relies on the enum values
// running from 0 without gaps: Sound is 0 and Symbols is 3, the last of four slots.
size_t IndexOf(SettingsPanel::Switch s) {
    return static_cast<size_t>(s);
}

// The picture is requested at the rect's size in canvas units with fractions cut off, so the rect
// needs its final size before this call. Passing false for raycast lets presses through to the
// graphic beneath.
Image* PictureOn(RectTransform* rt, std::string_view picture, bool raycast) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    const Vector2 size = rt->Size();
    image->SetSprite(UiBuilder::Picture(picture, static_cast<int>(size.x), static_cast<int>(size.y)));
    image->SetRaycastTarget(raycast);
    return image;
}

// Flips a stored boolean when the store is open; the new value.
bool FlipStored(const char* key) {
    // With the store closed nothing is written, and the caller gets the present value back instead
    // of a flipped one.
    if (!SecurePrefs::IsInitialized()) return SecurePrefs::GetBool(key);
    SecurePrefs::SetBool(key, !SecurePrefs::GetBool(key));
    return SecurePrefs::GetBool(key);
}

// Whether a component's object is shown: active, with every canvas above it enabled.
bool Shown(const Component* c) {
    // An active object can still be undrawn, because closing a panel only disables its canvas.
    // Hence the walk from the component's own object up to the root. Null counts as not shown.
    if (!c || !c->gameObject()->ActiveInHierarchy()) return false;
    for (const Transform* t = c->transform(); t; t = t->Parent())
        if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && !canvas->Enabled())
            return false;
    return true;
}

std::optional<Vector2> CentreOf(const Component* c) {
    if (!Shown(c)) return std::nullopt;
    auto* rt = c->gameObject()->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenPosition();
}

}  // namespace

std::string_view SettingsPanel::ButtonName(Switch s) {
    switch (s) {
        case Switch::Sound:
            return "settings:sound";
        case Switch::Music:
            return "settings:music";
        case Switch::Vibration:
            return "settings:vibration";
        case Switch::Symbols:
            return "settings:symbols";
    }
    return {};
}

bool SettingsPanel::IsButtonName(std::string_view name) {
    if (name == GearButton || name == CloseButton) return true;
    for (Switch s : Switches)
        if (name == ButtonName(s)) return true;
    return false;
}

SettingsPanel* SettingsPanel::Create(const std::string& name) {
    RectTransform* root = RectTransform::CreateObject(name);
    root->gameObject()->AddComponent<CanvasScaler>();
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    root->gameObject()->AddComponent<GraphicRaycaster>();
    auto* panel = root->gameObject()->AddComponent<SettingsPanel>();
    panel->canvas = canvas;
    Transform* top = root->transform();

    // The darkened screen takes every press that misses the card, so the level below stays untouched.
    auto* shade = UiBuilder::Fill("Shade", top)->gameObject()->AddComponent<Image>();
    shade->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    shade->SetRaycastTarget(true);

    RectTransform* card = UiBuilder::At("Card", top, {0.5f, 0.5f}, {0, 0}, kCard);
    PictureOn(card, "settings_panel", true);
    Transform* c = card->transform();
    // The title on the ribbon along the card's top.
    RectTransform* title = UiBuilder::At("Title", c, {0.5f, 1.0f}, {0, -80}, {540, 130});
    Text* titleText = UiBuilder::Label("Text", title->transform(), "Settings", 84, Color::White());
    titleText->SetFontStyle(Text::FontStyle::Bold);

    // Both pictures are made once and shared by the four switches. ShowsOn compares sprite
    // pointers, so the switch images must be given these very objects.
    panel->spriteOn =
        UiBuilder::Picture("settings_switch_on", static_cast<int>(kSwitch.x), static_cast<int>(kSwitch.y));
    panel->spriteOff =
        UiBuilder::Picture("settings_switch_off", static_cast<int>(kSwitch.x), static_cast<int>(kSwitch.y));
    // The listeners hold a handle rather than the raw pointer, so a press that arrives after the
    // panel is destroyed finds null.
    Handle<SettingsPanel> self(panel);
    // Rows between the ribbon and the card's foot, each with its icon, its name and its switch.
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        // Row centres fall at 220, 20, -180 and -380 from the card's middle. Rows are 180 high,
        // which leaves 20 units between them, and the last ends at -470, above the card's lower
        // edge at -550.
        const float y = 220.0f - 200.0f * static_cast<float>(i);
        RectTransform* line =
            UiBuilder::At(std::string("Row ") + row.label, c, {0.5f, 0.5f}, {0, y}, {760, 180});
        Transform* l = line->transform();
        // Across the 760 units of a row the icon takes 10 to 120, the label 150 to 530 and the
        // switch 540 to 760, so widening one means moving its neighbours.
        PictureOn(UiBuilder::At("Icon", l, {0.0f, 0.5f}, {kIcon * 0.5f + 10, 0}, {kIcon, kIcon}), row.icon,
                  false);
        RectTransform* labelArea =
            UiBuilder::At("Label", l, {0.0f, 0.5f}, {150, 0}, {380, 150}, {0.0f, 0.5f});
        Text* label = UiBuilder::Label("Text", labelArea->transform(), row.label, 60, kNavy);
        label->SetFontStyle(Text::FontStyle::Bold);
        label->SetAlignment(TextAnchor::MiddleLeft);
        RectTransform* knob = UiBuilder::At("Switch", l, {1.0f, 0.5f}, {-kSwitch.x * 0.5f, 0}, kSwitch);
        auto* image = knob->gameObject()->AddComponent<Image>();
        // A starting picture; the Refresh at the end of Create puts in the one that matches the
        // setting.
        image->SetSprite(panel->spriteOff);
        image->SetRaycastTarget(true);
        auto* button = knob->gameObject()->AddComponent<ButtonEx>();
        button->SetTargetGraphic(image);
        const Switch which = row.which;
        // Toggle needs no panel, so the setting changes first and the pictures follow if the panel
        // still lives.
        button->onClick().AddListener([self, which] {
            Toggle(which);
            if (SettingsPanel* p = self.Get()) p->Refresh();
        });
        panel->buttonSwitches[IndexOf(which)] = button;
        panel->imageSwitches[IndexOf(which)] = image;
    }

    RectTransform* close = UiBuilder::At("Button Close", c, {1.0f, 1.0f}, {-40, -56}, {kClose, kClose});
    Image* closeImage = PictureOn(close, "settings_close", true);
    auto* closeButton = close->gameObject()->AddComponent<ButtonEx>();
    closeButton->SetTargetGraphic(closeImage);
    closeButton->onClick().AddListener([self] {
        if (SettingsPanel* p = self.Get()) p->Close();
    });
    panel->buttonClose = closeButton;

    canvas->SetEnabled(false);
    panel->Refresh();
    return panel;
}

Button* SettingsPanel::CreateGear(Transform* parent, Vector2 anchor, Vector2 position, float size) {
    RectTransform* rt = UiBuilder::At("Button Settings", parent, anchor, position, {size, size});
    // The body is the button's graphic and takes the presses, while the icon on top lets them
    // through. At size 100 the icon is 82 wide and sits 3 units above the middle.
    Image* body = PictureOn(rt, "hud_round_button", true);
    PictureOn(
        UiBuilder::At("Icon", rt->transform(), {0.5f, 0.5f}, {0, size * 0.03f}, {size * 0.82f, size * 0.82f}),
        "settings_gear", false);
    auto* button = rt->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(body);
    return button;
}

void SettingsPanel::AttachGear(Button* button) {
    if (!button) return;
    // Only the latest gear is remembered for ButtonScreenPosition, but listeners add up, so a gear
    // attached earlier goes on opening the panel.
    gear = button;
    Handle<SettingsPanel> self(this);
    button->onClick().AddListener([self] {
        if (SettingsPanel* p = self.Get()) p->Open();
    });
}

void SettingsPanel::Awake() {
    // Create adds the Canvas to the same object before this component, so the lookup finds it even
    // when the field has not been wired yet.
    if (!canvas) canvas = GetComponent<Canvas>();
    if (canvas) canvas->SetEnabled(false);
}

void SettingsPanel::Open() {
    // Settings may have changed while the panel was closed, so the pictures are brought up to date
    // before they are seen.
    Refresh();
    if (canvas) canvas->SetEnabled(true);
}

void SettingsPanel::Close() {
    if (canvas) canvas->SetEnabled(false);
}

bool SettingsPanel::IsOpen() const {
    return canvas && canvas->Enabled();
}

bool SettingsPanel::IsOn(Switch s) {
    switch (s) {
        case Switch::Sound:
            // Sound and music are stored as mute flags and therefore inverted here; vibration is
            // stored as on and read straight.
            return !SecurePrefs::GetBool(VogController::KeyMuteSfx);
        case Switch::Music:
            return !SecurePrefs::GetBool(VogController::KeyMute);
        case Switch::Vibration:
            return SecurePrefs::GetBool(VogController::KeyVibration);
        case Switch::Symbols:
            return ColorSymbols::Enabled();
    }
    return false;
}

void SettingsPanel::Toggle(Switch s) {
    VogController* vog = VogController::Existing();
    AudioManager* audio = AudioManager::Existing();
    switch (s) {
        case Switch::Sound:
            if (vog) {
                vog->ToggleMuteSFX();
            } else if (FlipStored(VogController::KeyMuteSfx)) {
                if (audio) audio->MuteSFX();
            } else if (audio) {
                audio->UnmuteSFX();
            }
            break;
        case Switch::Music:
            if (vog) {
                vog->ToggleMuteMusic();
            } else if (FlipStored(VogController::KeyMute)) {
                if (audio) audio->MuteMusic();
            } else if (audio) {
                audio->UnmuteMusic();
            }
            break;
        case Switch::Vibration:
            if (vog)
                vog->ToggleVibration();
            else
                FlipStored(VogController::KeyVibration);
            break;
        case Switch::Symbols:
            ColorSymbols::SetEnabled(!ColorSymbols::Enabled());
            break;
    }
}

bool SettingsPanel::ShowsOn(Switch s) const {
    const Image* image = imageSwitches[IndexOf(s)].Get();
    // The check on spriteOn keeps an image without a sprite from matching a missing picture and
    // being reported as on.
    return image && spriteOn && image->GetSprite() == spriteOn;
}

void SettingsPanel::Refresh() {
    for (Switch s : Switches)
        if (Image* image = imageSwitches[IndexOf(s)].Get()) image->SetSprite(IsOn(s) ? spriteOn : spriteOff);
}

std::optional<Vector2> SettingsPanel::ButtonScreenPosition(std::string_view name) {
    for (SettingsPanel* panel : Engine::Current().FindObjectsOfType<SettingsPanel>()) {
        // A closed panel can only answer for its gear. If that gear is hidden too, the search
        // moves on, since another screen may have a panel and gear of its own.
        if (!panel->IsOpen()) {
            if (name == GearButton)
                if (auto at = CentreOf(panel->gear.Get())) return at;
            continue;
        }
        // The first open panel settles the close button and the switches, even when the result is
        // none. An open panel gives no position for its gear, which lies under the darkened
        // screen.
        if (name == CloseButton) return CentreOf(panel->buttonClose.Get());
        for (Switch s : Switches)
            if (name == ButtonName(s)) return CentreOf(panel->buttonSwitches[IndexOf(s)].Get());
    }
    return std::nullopt;
}

}  // namespace brimful
