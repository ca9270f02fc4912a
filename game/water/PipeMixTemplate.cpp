#include "game/water/PipeMixTemplate.h"

#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/AppPaths.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "engine/shapes/SplineShapeProfile.h"
#include "engine/shapes/SplineShapeRenderer.h"
#include "game/services/AudioManager.h"
#include "game/util/Art.h"
#include "game/water/ColorSymbols.h"
#include "game/water/PipeMix.h"

namespace brimful {

using namespace engine;

namespace {

// Pixels per world unit of the pipe's pictures.
constexpr float PixelsPerUnit = 160.0f;

std::shared_ptr<Sprite> CapSprite() {
    static std::shared_ptr<Sprite> sprite;
    if (!sprite) {
        // 0.4 × 0.6 world units, standing on its collar with the mouth up.
        auto texture = Art::LoadTexture(PipeMixTemplate::CapPicture, 64, 96);
        if (texture) sprite = Sprite::Create(texture, {0.5f, 0.15f}, PixelsPerUnit);
    }
    return sprite;
}

}  // namespace

std::shared_ptr<SplineShapeProfile> PipeMixTemplate::Profile() {
    static std::shared_ptr<SplineShapeProfile> profile;
    if (!profile) {
        profile = std::make_shared<SplineShapeProfile>();
        profile->name = "Pipe";
        profile->edgeTexture = Art::LoadTexture(BodyPicture, 64, 64);
        profile->edgeWidth = BodyWidth;
        profile->edgeOffset = 0.0f;
        profile->edgeTileLength = BodyWidth;
        // Bends of a pipe are drawn bent, never broken into corner pieces.
        profile->cornerAngle = 180.0f;
        profile->edgeColor = Color::White();
        profile->fillEnabled = false;
    }
    return profile;
}

void PipeMixTemplate::Build(GameObject& root) {
    auto* pipe = root.AddComponent<PipeMix>();

    auto* shape = root.AddComponent<SplineShapeController>();
    shape->profile = Profile();
    // A short straight body until the level's points arrive.
    shape->spline.InsertPointAt(0, {-1.0f, 0.0f, 0.0f});
    shape->spline.InsertPointAt(1, {0.0f, 0.0f, 0.0f});
    auto* renderer = root.AddComponent<SplineShapeRenderer>();
    renderer->sortingOrder = 10;
    auto* collider = root.AddComponent<SplineShapeCollider>();
    collider->edgeRadius = BodyRadius;

    auto* audio = root.AddComponent<AudioSource>();
    audio->clip = AudioManager::LoadSound(PourSound);
    audio->playOnAwake = false;
    audio->volume = 0.5f;

    // The outlet's up axis is the pipe's local x: water leaves the body's end in the body's direction.
    GameObject* out = GameObject::Create("Out", root.transform());
    out->transform()->SetLocalPosition({OutletDistance, 0.0f, 0.0f});
    out->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -90.0f));

    GameObject* cap = GameObject::Create("Cap", root.transform());
    cap->transform()->SetLocalPosition({-0.05f, 0.0f, 0.0f});
    cap->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -90.0f));
    auto* capSprite = cap->AddComponent<SpriteRenderer>();
    capSprite->sprite = CapSprite();
    capSprite->sortingOrder = 11;
    // The colour's symbol on the middle of the nozzle, hidden until the player asks for symbols.
    GameObject* symbol = GameObject::Create("Symbol", cap->transform());
    symbol->transform()->SetLocalPosition({0.0f, 0.24f, 0.0f});
    // A little smaller than elsewhere, to sit within the nozzle's outline.
    const float symbolScale = 0.36f / ColorSymbols::Size;
    symbol->transform()->SetLocalScale({symbolScale, symbolScale, 1.0f});
    auto* symbolSprite = symbol->AddComponent<SpriteRenderer>();
    symbolSprite->sortingOrder = 12;
    symbol->SetActive(false);

    pipe->outMarker = out;
    pipe->spriteShape = shape;
    pipe->spriteShapeRenderer = renderer;
    pipe->legacyCollider = collider;
    pipe->spriteRendererCap = capSprite;
    pipe->capSymbol = symbolSprite;
    pipe->audioSource = audio;
}

void PipeMixTemplate::Register() {
    Resources::Register(Path, [](GameObject& root) { Build(root); });
}

}  // namespace brimful
