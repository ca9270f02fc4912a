/*
 * Takes a glass from its stored level data to its smile. Deserialize resolves the wanted colour,
 * Start finds the triggers, dresses the glass and starts the blinking, and Update then runs the
 * fill check until ForceSmile sets isSmiling_, which ends the checking. The face picture doubles
 * as the record of the mood, so blinking, filling and changing skins all work through it. Two
 * subscriptions run beside this: the symbol switch is heard while the glass is enabled, the worn
 * skin from Start until the glass is destroyed.
 */
#include "game/water/Glass.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/items/SleepStart.h"
#include "game/services/AudioManager.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/water/ColorSymbols.h"
#include "game/water/ColorTemplate.h"
#include "game/water/GlassSkin.h"
#include "game/water/GlassTemplate.h"
#include "game/water/WaterDrop.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(Glass::Data, lockRotation, colorDataIndex, colorDataName)

bool Glass::IsExcited() const {
    // The mood is read from the picture on show, with no flag of its own. Without an excited
    // picture the answer is false, even if the face shows nothing either.
    return face && faceExcited && face->sprite == faceExcited;
}

float Glass::Volume() const {
    if (triggers.empty()) return 0.0f;
    // Three of four filled triggers give 0.75. The cap matters because triggers is public and may
    // have shrunk since filledCount_ was taken.
    return std::min(1.0f, static_cast<float>(filledCount_) / static_cast<float>(triggers.size()));
}

void Glass::Deserialize(const std::string& text) {
    // Empty text keeps data as it stands; the name lookup, the tint and the symbols below still
    // run.
    if (!text.empty()) {
        engine::JsonValue j;
        std::string why;
        // Malformed level data ends the load (the stage reports it).
        if (!engine::Json::TryParse(text, j, &why) || !j.is_object())
            throw std::runtime_error("Glass data could not be read: " +
                                     (why.empty() ? engine::Log::Excerpt(text) : why));
        engine::Json::FromJson(j, data, "Glass");
    }
    // The name decides; the stored index is only a cache.
    if (ColorTemplate* t = ColorTemplate::Current())
        data.colorDataIndex = ColorTemplate::GetColorDataIndexFromName(data.colorDataName, t->ColorNames());
    // The index has to be resolved before UpdateSymbols, which finds the marker's symbol by it;
    // the tint goes by the name. An unknown name leaves the index at -1, and the fill check then
    // accepts no drop.
    UpdateColor();
    UpdateSymbols();
}

std::string Glass::Serialize() {
    return engine::Json::ToText(data);
}

void Glass::UpdateColor(engine::Color color) {
    if (glassColor) glassColor->color = color;
}

void Glass::UpdateColor(ColorTemplate& colorTemplate) {
    const auto& colors = colorTemplate.DictionaryColorData();
    if (auto it = colors.find(data.colorDataName); it != colors.end()) UpdateColor(it->second);
}

void Glass::UpdateColor() {
    if (ColorTemplate* t = ColorTemplate::Current()) UpdateColor(*t);
}

void Glass::UpdateSymbols() {
    // The switch is copied here so that Update tests a plain bool each frame instead of asking the
    // settings store.
    symbolsShown_ = ColorSymbols::Enabled();
    if (engine::SpriteRenderer* marker = markerSymbol.Get()) {
        ColorTemplate* t = ColorTemplate::Current();
        auto sprite = symbolsShown_ && t ? ColorSymbols::SpriteOf(t->SymbolOf(data.colorDataIndex)) : nullptr;
        marker->sprite = sprite;
        marker->gameObject()->SetActive(sprite != nullptr);
    }
    // Needed when the switch goes off too: Update no longer refreshes the water symbol then, so
    // this call is what hides it.
    UpdateWaterSymbol();
}

void Glass::UpdateWaterSymbol() {
    engine::SpriteRenderer* water = waterSymbol.Get();
    if (!water) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (symbolsShown_)
        if (ColorTemplate* t = ColorTemplate::Current())
            sprite = ColorSymbols::SpriteOf(t->SymbolOf(HeldColorIndex()));
    // This runs every frame while the symbols are shown, so the sprite and the active state are
    // written only when they differ.
    if (water->sprite != sprite) water->sprite = sprite;
    if (water->gameObject()->ActiveSelf() != (sprite != nullptr))
        water->gameObject()->SetActive(sprite != nullptr);
}

int Glass::HeldColorIndex() const {
    // The inside: between the walls, from the bottom up to the rim, in the glass's own frame. Drops are
    // brought into it with the glass's axes and scale taken once, not a transform walk per drop.
    const engine::Vector2 outer = GlassTemplate::OuterSize();
    // The width loses a wall on each side, hence one thickness per half. The height loses only the
    // bottom one, as the top is open.
    const float halfInner = outer.x * 0.5f - GlassTemplate::WallThickness;
    const float bottom = -outer.y * 0.5f + GlassTemplate::WallThickness, top = outer.y * 0.5f;
    const engine::Transform* t = transform();
    const engine::Vector3 origin = t->Position(), right = t->Right(), up = t->Up(), scale = t->LossyScale();
    // A glass flattened to zero scale has no inside, and the divisions below would be by zero.
    if (scale.x == 0.0f || scale.y == 0.0f) return -1;
    // The axes are divided by the scale, so a dot product with them turns a world offset into
    // glass units. For an unturned glass at scale 2, a drop 1 unit to the right gets x = 0.5.
    const float rx = right.x / scale.x, ry = right.y / scale.x, ux = up.x / scale.y, uy = up.y / scale.y;
    // Zeroes the counters but keeps their number, so the vector grows only when a colour index is
    // met that is higher than any before.
    heldCount_.assign(heldCount_.size(), 0);
    int best = -1;
    for (const WaterDrop* drop : WaterDrop::Enabled()) {
        const int c = drop->ColorIndex();
        if (c < 0) continue;
        const engine::Vector3 p = drop->transform()->Position();
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        const float x = dx * rx + dy * ry, y = dx * ux + dy * uy;
        if (x < -halfInner || x > halfInner || y < bottom || y > top) continue;
        if (static_cast<size_t>(c) >= heldCount_.size()) heldCount_.resize(static_cast<size_t>(c) + 1, 0);
        const int n = ++heldCount_[static_cast<size_t>(c)];
        // The comparison is strict, so on a tie the colour that reached the top count first stays.
        // Drops of colours 1, 2, 2, 1 end at two each, and the answer is 2.
        if (best < 0 || n > heldCount_[static_cast<size_t>(best)]) best = c;
    }
    return best;
}

// Reports what is on show, not what should be: a marker hidden through a parent object also gives
// an empty string.
std::string Glass::MarkerSymbol() const {
    const engine::SpriteRenderer* r = markerSymbol.Get();
    return r && r->gameObject()->ActiveInHierarchy() ? ColorSymbols::SymbolOf(r->sprite) : std::string();
}

std::string Glass::WaterSymbol() const {
    const engine::SpriteRenderer* r = waterSymbol.Get();
    return r && r->gameObject()->ActiveInHierarchy() ? ColorSymbols::SymbolOf(r->sprite) : std::string();
}

void Glass::UpdateTheme() {
    // A glass made without the player's store (a tool, a picture test) wears the default skin.
    const CosmeticGlass& skin =
        SecurePrefs::IsInitialized() ? Cosmetics::GetUsedGlass() : Cosmetics::AllGlasses().front();
    EquipGlass(GlassSkin::Of(skin));
    engine::Log::Info("Glass " + gameObject()->Name() + " wears " + skin.Id() + " (" + skin.resourcesName +
                      ")");
}

const std::shared_ptr<engine::Sprite>& Glass::CurrentFace() const {
    // The function returns a reference, so a glass without a face needs an empty pointer that
    // outlives the call.
    static const std::shared_ptr<engine::Sprite> none;
    return face ? face->sprite : none;
}

void Glass::SetFace(const std::shared_ptr<engine::Sprite>& sprite) {
    if (face) face->sprite = sprite;
}

void Glass::EquipGlass(const GlassSkin& skin) {
    const auto& now = CurrentFace();
    // The mood must be read before the pictures are replaced below, since it is found by comparing
    // the current face with the old skin's pictures. Happy is tested first, which settles the case
    // of a skin using one picture for both moods. Anything else, closed eyes included, becomes the
    // new sad face.
    const bool wasHappy = now && now == faceHappy;
    const bool wasExcited = !wasHappy && now && now == faceExcited;
    if (glass) {
        glass->sprite = skin.glass;
        glass->color = skin.color;
    }
    faceSad = skin.faceSadEyesOpened;
    faceSadClose = skin.faceSadEyesClosed;
    faceExcited = skin.faceExcited;
    faceHappy = skin.faceHappy;
    fxIdle = skin.fxIdle;
    fxHappy = skin.fxHappy;
    SetFace(wasHappy ? faceHappy : wasExcited ? faceExcited : faceSad);
    // Comes after fxIdle and fxHappy are set, because the effects are made again from those
    // prefabs.
    ResetFX();
}

void Glass::ResetState() {
    SetFace(faceSad);
    if (particle) particle->SetActive(false);
    // Cleared before ResetFX, which would otherwise spawn the happy effect again.
    isSmiling_ = false;
    ResetFX();
}

void Glass::ResetFX() {
    // The handles are dropped at once: a destroyed effect lingers until the end of the frame, and the
    // new copies must not wait for it.
    if (fxIdleInstance) engine::Destroy(fxIdleInstance.Get());
    if (fxHappyInstance) engine::Destroy(fxHappyInstance.Get());
    // SpawnFXIdle and SpawnFXHappy return early while their handle is set, so without these resets
    // no new copy would be made.
    fxIdleInstance.Reset();
    fxHappyInstance.Reset();
    SpawnFXIdle();
    if (isSmiling_) SpawnFXHappy();
}

void Glass::SpawnParticles() {
    if (!particle) return;
    // Switching off first makes the next call a real change even when the object is already
    // active.
    particle->SetActive(false);
    particle->SetActive(true);
}

void Glass::SpawnFXIdle() {
    if (!fxIdle || fxIdleInstance) return;
    fxIdleInstance =
        engine::Instantiate(fxIdle, transform(), transform()->Position(), transform()->Rotation());
}

void Glass::SpawnFXHappy() {
    if (!fxHappy || fxHappyInstance) return;
    fxHappyInstance =
        engine::Instantiate(fxHappy, transform(), transform()->Position(), transform()->Rotation());
}

void Glass::ForceSmile() {
    SetFace(faceHappy);
    SpawnParticles();
    SpawnFXHappy();
    // From here Update skips the fill check, and a change of skin brings the happy effect back
    // through ResetFX. Only ResetState clears the flag.
    isSmiling_ = true;
    // The run-wide services are used when they are there; a smile never makes them.
    engine::Engine& e = engine::Engine::Current();
    if (soundSmile)
        if (auto* audio = e.FindObjectOfType<AudioManager>()) audio->Play(soundSmile, false);
    if (auto* vog = e.FindObjectOfType<VogController>()) vog->TriggerTaptic(2.0f);
}

Glass::Brim Glass::GetBrim() const {
    const engine::Transform* t = transform();
    const engine::Vector2 outer = GlassTemplate::OuterSize();
    const engine::Vector3 scale = t->LossyScale();
    const engine::Vector3 rim = t->TransformPoint({0.0f, outer.y * 0.5f, 0.0f});
    const engine::Vector3 right = t->Right(), up = t->Up();
    // The axes are cut to x and y and brought back to unit length. The half width is scaled to
    // world units, with the absolute value keeping it positive on a mirrored glass.
    return {{rim.x, rim.y},
            engine::Vector2{right.x, right.y}.Normalized(),
            engine::Vector2{up.x, up.y}.Normalized(),
            (outer.x * 0.5f - GlassTemplate::WallThickness) * std::fabs(scale.x)};
}

void Glass::OnEnable() {
    live_.push_back(this);
    // The switch applies at once in a running level.
    engine::Handle<Glass> self(this);
    // The listener captures a handle instead of this, so a call that finds the glass gone does
    // nothing.
    symbolsListener_ = ColorSymbols::onChanged().Subscribe([self](bool) {
        if (Glass* glass = self.Get()) glass->UpdateSymbols();
    });
}

void Glass::OnDisable() {
    // live_ holds plain pointers, so the glass must take itself out here, or Live() would go on
    // handing it out.
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
    ColorSymbols::onChanged().Unsubscribe(symbolsListener_);
    symbolsListener_ = -1;
}

// The skin subscription ends here and not in OnDisable, so a glass that is only disabled is still
// re-dressed.
void Glass::OnDestroy() {
    if (wornSubscription_) Cosmetics::GlassWorn().Unsubscribe(wornSubscription_);
    wornSubscription_ = 0;
}

void Glass::Start() {
    waterLayerMask_ = engine::LayerMask::GetMask({"Water"});
    // Parts wired beforehand are kept; only empty ones are searched for. The trigger search leaves
    // out a circle on the glass object itself, which is no fill sensor.
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (!sleepStart) sleepStart = GetComponent<SleepStart>();
    if (triggers.empty()) {
        for (auto* c : gameObject()->GetComponentsInChildren<engine::CircleCollider2D>(true))
            if (c->gameObject() != gameObject()) triggers.emplace_back(c);
    }
    statusDict_.assign(triggers.size(), 0);
    filledCount_ = 0;
    UpdateTheme();
    // Wearing another skin re-dresses the glass at once, in whatever mood it is.
    if (!wornSubscription_) {
        engine::Handle<Glass> self(this);
        wornSubscription_ = Cosmetics::GlassWorn().Subscribe([self](const std::string&) {
            if (Glass* g = self.Get()) g->UpdateTheme();
        });
    }
    // Follows UpdateTheme because it shows faceSad, which the skin has just supplied.
    ResetState();
    UpdateSymbols();
    faceAnimation_ = StartCoroutine(FaceAnimation());
    // The stored lockRotation reaches the body only here, so the level data must be loaded before
    // Start runs.
    if (rb) rb->SetFreezeRotation(data.lockRotation);
}

engine::Routine Glass::FaceAnimation() {
    for (;;) {
        SetFace(faceSad);
        // The random pause of 1 to 5 real seconds lets glasses fall out of step. Two closings of
        // 0.1 seconds with 0.1 open between them follow, so a round takes about 1.3 to 5.3
        // seconds. The loop has no end of its own; CheckFill stops the routine.
        co_await engine::Wait::RealSeconds(engine::Random::Range(1.0f, 5.0f));
        SetFace(faceSadClose);
        co_await engine::Wait::RealSeconds(0.1);
        SetFace(faceSad);
        co_await engine::Wait::RealSeconds(0.1);
        SetFace(faceSadClose);
        co_await engine::Wait::RealSeconds(0.1);
    }
}

void Glass::Update() {
    if (!isSmiling_) CheckFill();
    // Goes on after the smile: the symbol keeps following the water, while Volume stays at the
    // count of the last check.
    if (symbolsShown_) UpdateWaterSymbol();
}

void Glass::CheckFill() {
    std::fill(statusDict_.begin(), statusDict_.end(), 0);
    // Follows a change in the number of triggers since the last frame; added flags start at 0.
    statusDict_.resize(triggers.size(), 0);
    filledCount_ = 0;
    const engine::ContactFilter2D filter = engine::ContactFilter2D::Layers(waterLayerMask_, false);
    for (size_t i = 0; i < triggers.size(); ++i) {
        engine::CircleCollider2D* trigger = triggers[i].Get();
        if (!trigger) continue;
        const int n = trigger->OverlapCollider(filter, colliders_);
        bool filled = false;
        for (int k = 0; k < n; ++k) {
            engine::Collider2D* c = colliders_[static_cast<size_t>(k)];
            if (!c) continue;
            // The first drop found decides, whatever the ones after it hold.
            if (WaterDrop* drop = c->gameObject()->GetComponent<WaterDrop>()) {
                // An unknown colour (-1, a name missing from the template) matches nothing, not even
                // drops poured by a pipe of an unknown colour.
                filled = data.colorDataIndex >= 0 && drop->ColorIndex() == data.colorDataIndex;
                break;
            }
        }
        if (!filled) continue;
        // The first filled trigger ends the blinking, which would otherwise paint the sad face
        // over the excited one. Clearing the handle makes IsBlinking false and keeps the next
        // filled trigger from stopping it again. Neither the blinking nor the sad face returns if
        // the water leaves.
        if (faceAnimation_) {
            StopCoroutine(faceAnimation_);
            faceAnimation_ = {};
        }
        statusDict_[i] = 1;
        ++filledCount_;
        SetFace(faceExcited);
    }
    // The count starts from zero in every check, so fills do not add up over time. With three
    // triggers, two filled in this frame and only the third in the next give 2 and then 1, and no
    // smile.
    if (filledCount_ >= static_cast<int>(triggers.size())) ForceSmile();
}

}  // namespace brimful
