#include "game/water/GlassTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/SleepStart.h"
#include "game/services/AudioManager.h"
#include "game/water/ColorSymbols.h"
#include "game/water/Glass.h"
#include "game/water/GlassSkin.h"
#include "game/water/WaterArt.h"

namespace brimful {

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr int kOrderGlass = 10;
constexpr int kOrderMarker = 11;
constexpr int kOrderFace = 12;
constexpr int kOrderSymbol = 12;
constexpr int kOrderParticle = 13;

GameObject* Child(GameObject& root, const std::string& name, Vector2 at) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    return go;
}

void Wall(GameObject& root, const std::string& name, Vector2 at, Vector2 size) {
    auto* box = Child(root, name, at)->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetSharedMaterial({0.2f, 0.0f});
}

// Confetti of the smile: one burst of bright bits that fall away.
void SmileEffect(engine::ParticleSystem& p) {
    p.loop = false;
    p.playOnAwake = true;
    p.duration = 1.0f;
    p.startLifetime = {0.6f, 1.0f};
    p.startSpeed = {1.5f, 3.0f};
    p.startSize = {0.05f, 0.1f};
    p.startColor = {{1.0f, 0.85f, 0.3f, 1.0f}, {0.45f, 0.85f, 1.0f, 1.0f}};
    p.gravityModifier = 0.6f;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 24}};
    p.shape = engine::ParticleSystem::Shape::Circle;
    p.radius = 0.3f;
    p.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    p.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
}

}  // namespace

void GlassTemplate::Build(GameObject& root) {
    const Vector2 outer = OuterSize();
    const float halfW = outer.x * 0.5f, halfH = outer.y * 0.5f, t = WallThickness;
    const int layer = WaterArt::WaterSortingLayer();

    auto* body = root.AddComponent<engine::SpriteRenderer>();
    body->sortingLayerID = layer;
    body->sortingOrder = kOrderGlass;
    auto* rb = root.AddComponent<engine::Rigidbody2D>();
    rb->SetMass(Mass);
    // Its walls are thinner than a fast drop moves in a step; drops keep their centres out of it
    // themselves (see WaterDrop), so the glass is not swept: sweeping it against the drops resting and
    // jostling in it cost more than the rest of the step.
    auto* sleep = root.AddComponent<SleepStart>();
    auto* glass = root.AddComponent<Glass>();
    glass->glass = body;
    glass->rb = rb;
    glass->sleepStart = sleep;

    Wall(root, "WallLeft", {-halfW + t * 0.5f, 0.0f}, {t, outer.y});
    Wall(root, "WallRight", {halfW - t * 0.5f, 0.0f}, {t, outer.y});
    Wall(root, "Bottom", {0.0f, -halfH + t * 0.5f}, {outer.x - 2.0f * t, t});

    // Sampling triggers spread evenly across the inside, their tops on the fill line.
    const float inner = outer.x - 2.0f * t;
    const float y = FillLineY() - TriggerRadius;
    for (int i = 0; i < TriggerCount; ++i) {
        float x = -inner * 0.5f + inner * (static_cast<float>(i) + 0.5f) / TriggerCount;
        auto* c =
            Child(root, "Trigger" + std::to_string(i), {x, y})->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(TriggerRadius);
        c->SetIsTrigger(true);
        glass->triggers.emplace_back(c);
    }

    GameObject* marker = Child(root, "ColorMarker", {0.0f, FillLineY()});
    marker->transform()->SetLocalScale({inner, 0.03f, 1.0f});
    auto* markerSprite = marker->AddComponent<engine::SpriteRenderer>();
    markerSprite->sprite = WaterArt::WhiteSquare();
    markerSprite->sortingLayerID = layer;
    markerSprite->sortingOrder = kOrderMarker;
    glass->glassColor = markerSprite;

    // The colour symbols, hidden until the player asks for them: the wanted colour's on the middle of
    // the marker, the held colour's low in the corner beside the face, where water gathers first.
    auto symbol = [&](const std::string& name, Vector2 at, float size) {
        GameObject* go = Child(root, name, at);
        const float scale = size / ColorSymbols::Size;
        go->transform()->SetLocalScale({scale, scale, 1.0f});
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->sortingLayerID = layer;
        sprite->sortingOrder = kOrderSymbol;
        go->SetActive(false);
        return sprite;
    };
    glass->markerSymbol = symbol("MarkerSymbol", {0.0f, FillLineY()}, ColorSymbols::Size);
    const float waterSize = 0.34f;
    glass->waterSymbol =
        symbol("WaterSymbol",
               {-inner * 0.5f + waterSize * 0.5f + 0.01f, -halfH + t + waterSize * 0.5f + 0.02f}, waterSize);

    auto* face = Child(root, "Face", {0.0f, -halfH + t + 0.38f})->AddComponent<engine::SpriteRenderer>();
    face->sortingLayerID = layer;
    face->sortingOrder = kOrderFace;
    glass->face = face;

    GameObject* particle = Child(root, "Particle", {0.0f, FillLineY()});
    auto* fx = particle->AddComponent<engine::ParticleSystem>();
    SmileEffect(*fx);
    fx->sortingLayerID = layer;
    fx->sortingOrder = kOrderParticle;
    particle->SetActive(false);
    glass->particle = particle;

    // The inside of the glass, on the water layer: the water picture keeps the water of a glass within it.
    GameObject* mask = Child(root, "WaterMask", {0.0f, t * 0.5f});
    mask->SetLayer(engine::LayerMask::NameToLayer("Water"));
    mask->transform()->SetLocalScale({inner, outer.y - t, 1.0f});
    auto* waterMask = mask->AddComponent<engine::SpriteMask>();
    waterMask->sprite = WaterArt::WhiteSquare();
    glass->waterMask = waterMask;

    glass->soundSmile = AudioManager::LoadSound("smile");
}

}  // namespace brimful
