#include "game/water/PipeMix.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "game/level/GameController.h"
#include "game/level/LevelLimits.h"
#include "game/services/AudioManager.h"
#include "game/util/Spawner.h"
#include "game/water/ColorSymbols.h"
#include "game/water/ColorTemplate.h"
#include "game/water/WaterDrop.h"

namespace brimful {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

int PipeMix::WaterSortingOrder() {
    if (waterSortingOrder_ <= 0) waterSortingOrder_ = FirstWaterSortingOrder;
    return --waterSortingOrder_;
}

GameObject* PipeMix::WaterContainer() {
    return waterContainer_.Get();
}

void PipeMix::ClearWaters() {
    GameObject* container = waterContainer_.Get();
    if (!container) return;
    engine::Transform* t = container->transform();
    Spawner* spawner = Spawner::Default();
    bool reported = false;
    while (t->ChildCount() > 0) {
        GameObject* child = t->GetChild(0)->gameObject();
        // Detaching first means the loop moves on even for a child no pool takes back.
        child->transform()->SetParent(nullptr);
        if (auto* drop = child->GetComponent<WaterDrop>()) {
            if (engine::SpriteRenderer* sprite = drop->spriteRendererColor.Get()) sprite->sortingOrder = 0;
        }
        // A drop that is switched off is idle in its pool already (a destroyer gave it back, which
        // leaves it where it was): giving it back again would put it in the bin twice, and the pool
        // would later hand the same drop out to two pourers.
        if (!child->ActiveSelf()) continue;
        if (spawner) {
            spawner->Unspawn(child);
        } else {
            if (!reported) engine::Log::Error("No default spawner to give poured water back to");
            reported = true;
            engine::Destroy(child);
        }
    }
}

void PipeMix::Awake() {
    if (!waterContainer_) {
        GameObject* container = GameObject::Create(std::string(WaterContainerName));
        waterContainer_ = container;
    }
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void PipeMix::UpdateColor(ColorTemplate& colorTemplate) {
    int index = data.colorDataIndex;
    const auto& colors = colorTemplate.colorData;
    selectedColor = index >= 0 && index < static_cast<int>(colors.size())
                        ? colors[static_cast<size_t>(index)].color
                        : engine::Color::White();
    if (engine::SpriteRenderer* cap = spriteRendererCap.Get()) cap->color = selectedColor;
    UpdateSymbol();
}

void PipeMix::UpdateSymbol() {
    engine::SpriteRenderer* symbol = capSymbol.Get();
    if (!symbol) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (ColorSymbols::Enabled())
        if (ColorTemplate* t = ColorTemplate::Current())
            sprite = ColorSymbols::SpriteOf(t->SymbolOf(data.colorDataIndex));
    symbol->sprite = sprite;
    // Upright whichever way the pipe points, so that a triangle never reads as another shape.
    symbol->transform()->SetRotation(engine::Quaternion{});
    symbol->gameObject()->SetActive(sprite != nullptr);
}

std::string PipeMix::CapSymbol() const {
    const engine::SpriteRenderer* r = capSymbol.Get();
    return r && r->gameObject()->ActiveInHierarchy() ? ColorSymbols::SymbolOf(r->sprite) : std::string();
}

void PipeMix::OnEnable() {
    // The switch applies at once in a running level.
    engine::Handle<PipeMix> self(this);
    symbolsListener_ = ColorSymbols::onChanged().Subscribe([self](bool) {
        if (PipeMix* pipe = self.Get()) pipe->UpdateSymbol();
    });
}

void PipeMix::OnDisable() {
    ColorSymbols::onChanged().Unsubscribe(symbolsListener_);
    symbolsListener_ = -1;
}

void PipeMix::Deserialize(const std::string& text) {
    if (!text.empty()) {
        engine::JsonValue j;
        std::string why;
        if (!engine::Json::TryParse(text, j, &why) || !j.is_object())
            throw std::runtime_error("PipeMix data is not a JSON object: " +
                                     (why.empty() ? engine::Log::Excerpt(text) : why));
        Data read = data;
        if (!engine::Json::FromJson(j, read, "PipeMix"))
            throw std::runtime_error("PipeMix data cannot be read");
        // A speed of 1e38 would send every drop to an infinity, one error line per drop and frame.
        LevelLimits::CheckSpeed("PipeMix", "velocity", read.velocity);
        LevelLimits::CheckPoints("PipeMix", "points", read.points.size());
        LevelLimits::CheckRange("PipeMix", "waterInterval", read.waterInterval, LevelLimits::MinWaterInterval,
                                LevelLimits::MaxWaterInterval);
        // Below zero only -1 pours (without end); the other counts pour nothing, as they always did.
        if (read.waterCount > 0)
            LevelLimits::CheckCount("PipeMix", "drops to pour (waterCount)",
                                    static_cast<size_t>(read.waterCount), LevelLimits::MaxWaterCount);
        data = std::move(read);
    }
    // The name decides: the index is resolved before the colour is taken from it, so a stored index that
    // disagrees with the name cannot make drops look like one colour and mix as another.
    if (ColorTemplate* colorTemplate = ColorTemplate::Current()) {
        data.colorDataIndex =
            ColorTemplate::GetColorDataIndexFromName(data.colorDataName, colorTemplate->ColorNames());
        UpdateColor(*colorTemplate);
    }
    waterCount_ = data.waterCount;
    StartCoroutine(ShapeRoutine());
}

engine::Routine PipeMix::ShapeRoutine() {
    if (!data.points.empty()) {
        if (engine::SplineShapeController* shape = spriteShape.Get()) {
            engine::Spline& spline = shape->spline;
            spline.Clear();
            for (const Point& p : data.points)
                p.AppendTo(spline, false);
        }
        co_await engine::Wait::NextFrame();
    }
    if (engine::SplineShapeCollider* generator = legacyCollider.Get()) generator->SetUpdateCollider(true);
    co_await engine::Wait::NextFrame();
    // The body never changes during play: the collider stays as built.
    if (engine::SplineShapeCollider* generator = legacyCollider.Get()) generator->SetUpdateCollider(false);
}

std::string PipeMix::Serialize() {
    if (engine::SplineShapeController* shape = spriteShape.Get()) {
        const engine::Spline& spline = shape->spline;
        data.points.clear();
        for (const engine::SplineControlPoint& p : spline.Points())
            data.points.push_back(Point::From(p));
    }
    return engine::Json::ToText(data);
}

void PipeMix::Update() {
    GameController* game = GameController::Instance();
    if ((game && game->IsRetrying()) || !isOpened_) return;
    if (waterCount_ <= 0 && waterCount_ != -1) return;

    float dt = engine::Time::DeltaTime();
    interval_ += dt;
    if (interval_ >= data.waterInterval) {
        Pour();
        // One drop per frame at most: the surplus of a long frame stays for the frames after it.
        interval_ -= data.waterInterval;
        if (waterCount_ > 0) --waterCount_;
    }
    soundInterval_ += dt;
    if (soundInterval_ >= SoundInterval) {
        PlaySound();
        soundInterval_ -= SoundInterval;
    }
}

void PipeMix::Pour() {
    engine::Transform* out = outMarker ? outMarker->transform() : transform();
    Vector3 centre = out->Position();
    float rx = engine::Random::Range(-data.spawnRadius, data.spawnRadius);
    float ry = engine::Random::Range(-data.spawnRadius, data.spawnRadius);
    Vector3 at{centre.x + rx, centre.y + ry, centre.z};

    Spawner* spawner = Spawner::Default();
    GameObject* container = waterContainer_.Get();
    GameObject* object = spawner ? spawner->Spawn(DropPoolId, at, engine::Quaternion::Identity(),
                                                  container ? container->transform() : nullptr)
                                 : nullptr;
    WaterDrop* drop = object ? object->GetComponent<WaterDrop>() : nullptr;
    if (!drop) {
        if (!reportedNoDrop_)
            engine::Log::Error("Pipe " + gameObject()->Name() + " has no \"drop\" to pour" +
                               (spawner ? "" : " (no default spawner)"));
        reportedNoDrop_ = true;
        return;
    }
    // Switched off and on around the new colour, so the drop starts afresh (scale, settle time, count).
    object->SetActive(false);
    if (engine::SpriteRenderer* sprite = drop->spriteRendererColor.Get())
        sprite->sortingOrder = WaterSortingOrder();
    drop->Initialize(data.colorDataIndex, selectedColor);
    object->SetActive(true);
    object->transform()->SetPosition(at);
    Vector3 up = out->Up();
    if (engine::Rigidbody2D* body = drop->rig2D.Get()) body->SetVelocity(Vector2{up.x, up.y} * data.velocity);
}

void PipeMix::PlaySound() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The pipe has a source of its own; the player's sound switch silences it as it does the effects.
    if (AudioManager* audio = AudioManager::Existing(); audio && audio->IsSFXMuted()) return;
    source->pitch = engine::Random::Range(MinPitch, MaxPitch);
    source->Play();
}

}  // namespace brimful
