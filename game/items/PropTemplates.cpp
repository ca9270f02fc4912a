#include "game/items/PropTemplates.h"

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/JointAngleLimits2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/AppPaths.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "engine/shapes/SplineShapeProfile.h"
#include "engine/shapes/SplineShapeRenderer.h"
#include "game/items/DynamicItem.h"
#include "game/items/GroundShape2D.h"
#include "game/items/HotItem.h"
#include "game/items/ItemShape2D.h"
#include "game/items/PlaceableTemplates.h"
#include "game/items/Rigidbody2DStopper.h"
#include "game/items/RotatingDynamicItem.h"
#include "game/items/StaticItem.h"
#include "game/util/Art.h"
#include "game/util/ParticleController.h"

namespace brimful {

using namespace engine;

namespace {

// Draw orders: shapes behind the props, props behind the water layer's glasses and drops.
constexpr int kOrderShapeFill = 1;
constexpr int kOrderShapeEdge = 2;
constexpr int kOrderProp = 5;
constexpr int kOrderPin = 6;

// Pixels per world unit of the shape textures.
constexpr int kTexturePixels = 128;

std::shared_ptr<Texture> ArtTexture(const std::string& name, int w, int h) {
    // A missing picture is logged by the cache; the profile then draws in its plain colours.
    return Art::LoadTexture(name, w, h);
}

SpriteRenderer* Picture(GameObject& on, const std::string& art, Vector2 size, int order) {
    auto* sr = on.AddComponent<SpriteRenderer>();
    sr->sprite = Art::LoadSprite(art, size.x, size.y);
    sr->sortingOrder = order;
    return sr;
}

// A body held still as Simulate(false) leaves it, so that nothing moves before the flow's release.
Rigidbody2D* HeldBody(GameObject& root, float mass) {
    auto* rb = root.AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    rb->SetMass(mass);
    rb->SetAngularDrag(0.3f);
    return rb;
}

void Free(GameObject& root, Rigidbody2D* rb) {
    auto* item = root.AddComponent<DynamicItem>();
    item->rigidbody = rb;
    // A prop pushed off the level leaves the simulation instead of falling for ever.
    root.AddComponent<Rigidbody2DStopper>();
}

void RegisterBuilder(std::string_view path, void (*build)(GameObject&)) {
    Resources::Register(path, [build](GameObject& root) { build(root); });
}

}  // namespace

void PropTemplates::Register() {
    RegisterBuilder(BallPath, &BuildBall);
    RegisterBuilder(BoxPath, &BuildBox);
    RegisterBuilder(PlankPath, &BuildPlank);
    RegisterBuilder(BlockPath, &BuildBlock);
    RegisterBuilder(HingePlankPath, &BuildHingePlank);
    RegisterBuilder(GroundPath, &BuildGround);
    RegisterBuilder(SolidPath, &BuildSolid);
    RegisterBuilder(HotItemPath, &BuildHotItem);
    RegisterBuilder(SteamPath, &BuildSteam);
    // The holder and drop marker of the placeable props above.
    PlaceableTemplates::Register();
}

void PropTemplates::BuildBall(GameObject& root) {
    Picture(root, "ball", {BallRadius * 2.0f, BallRadius * 2.0f}, kOrderProp);
    Rigidbody2D* rb = HeldBody(root, BallMass);
    auto* circle = root.AddComponent<CircleCollider2D>();
    circle->SetRadius(BallRadius);
    // A ball rolls and bounces a little.
    circle->SetSharedMaterial({0.4f, 0.35f});
    Free(root, rb);
}

void PropTemplates::BuildBox(GameObject& root) {
    Picture(root, "box", {BoxSize, BoxSize}, kOrderProp);
    Rigidbody2D* rb = HeldBody(root, BoxMass);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({BoxSize, BoxSize});
    box->SetSharedMaterial({0.6f, 0.05f});
    Free(root, rb);
}

void PropTemplates::BuildPlank(GameObject& root) {
    Picture(root, "plank", PlankSize(), kOrderProp);
    Rigidbody2D* rb = HeldBody(root, PlankMass);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize(PlankSize());
    box->SetSharedMaterial({0.5f, 0.0f});
    Free(root, rb);
}

void PropTemplates::BuildBlock(GameObject& root) {
    Picture(root, "block", {BlockSize, BlockSize}, kOrderProp);
    auto* rb = root.AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({BlockSize, BlockSize});
    box->SetSharedMaterial({0.5f, 0.0f});
    root.AddComponent<StaticItem>()->rigidbody2D = rb;
}

void PropTemplates::BuildHingePlank(GameObject& root) {
    Picture(root, "plank", PlankSize(), kOrderProp);
    // Dynamic from the start: a hinged prop is not held back for the release.
    auto* rb = root.AddComponent<Rigidbody2D>();
    rb->SetMass(PlankMass);
    // Some drag, so that a tipped plank comes to rest instead of swinging for long.
    rb->SetAngularDrag(1.0f);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize(PlankSize());
    box->SetSharedMaterial({0.5f, 0.0f});
    // Pinned to the world (no connected body) at its middle, tipping like a seesaw up to HingeLimit
    // either way, so that what lands on one side pours off that end instead of spinning the plank round.
    auto* hinge = root.AddComponent<HingeJoint2D>();
    hinge->SetLimits({-HingeLimit, HingeLimit});
    hinge->SetUseLimits(true);

    GameObject* pin = GameObject::Create("Pin", root.transform());
    Picture(*pin, "hinge_pin", {PinSize, PinSize}, kOrderPin);

    auto* item = root.AddComponent<RotatingDynamicItem>();
    item->hingeJoint = hinge;
    item->spriteObject = pin;
    root.AddComponent<Rigidbody2DStopper>();
}

void PropTemplates::BuildHotItem(GameObject& root) {
    const int layer = HotItem::Layer();
    if (layer >= 0) root.SetLayer(layer);
    Picture(root, "ember", {HotItemSize, HotItemSize}, kOrderProp);
    Rigidbody2D* rb = HeldBody(root, HotItemMass);
    // Simulate(false) of a hot item freezes its position only.
    rb->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    // An octagon along the picture's edges: its first path is also the outline it melts.
    auto* outline = root.AddComponent<PolygonCollider2D>();
    const float a = HotItemSize * 0.5f * (45.0f / 48.0f), b = HotItemSize * 0.5f * (18.0f / 48.0f);
    const Vector2 octagon[] = {{-b, a}, {b, a}, {a, b}, {a, -b}, {b, -a}, {-b, -a}, {-a, -b}, {-a, b}};
    outline->SetPath(0, octagon);
    outline->SetSharedMaterial({0.6f, 0.0f});
    auto* item = root.AddComponent<HotItem>();
    item->rigidbody = rb;
    item->polygonCollider = outline;
    item->data.mass = HotItemMass;
    root.AddComponent<Rigidbody2DStopper>();
}

void PropTemplates::BuildSteam(GameObject& root) {
    auto* life = root.AddComponent<ParticleController>();
    life->duration = 0.9f;
    // The puff is spawned turned -90 degrees about x; its emitter turns back so that it rises.
    GameObject* emitter = GameObject::Create("Puff", root.transform());
    emitter->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* fx = emitter->AddComponent<ParticleSystem>();
    fx->loop = false;
    fx->duration = 0.2f;
    fx->rateOverTime = 0.0f;
    fx->bursts = {{0.0f, 5}};
    fx->simulationSpace = ParticleSystem::SimulationSpace::World;
    fx->shape = ParticleSystem::Shape::Cone;
    fx->radius = 0.06f;
    fx->angle = 20.0f;
    fx->startLifetime = {0.5f, 0.8f};
    fx->startSpeed = {0.4f, 0.9f};
    fx->startSize = {0.08f, 0.16f};
    fx->startColor = {Color::FromBytes(255, 255, 255, 210), Color::FromBytes(214, 236, 255, 170)};
    fx->gravityModifier = -0.05f;
    fx->maxParticles = 12;
    fx->sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.8f}};
    fx->colorOverLifetime = {{0.0f, Color::White()}, {1.0f, {1, 1, 1, 0}}};
    fx->sortingOrder = kOrderPin + 1;
}

std::shared_ptr<SplineShapeProfile> PropTemplates::GroundProfile() {
    static std::shared_ptr<SplineShapeProfile> profile;
    if (!profile) {
        profile = std::make_shared<SplineShapeProfile>();
        profile->name = "Ground";
        // Two strips one above the other in one picture: grass (top half) and a soil rim (bottom half).
        profile->edgeTexture = ArtTexture("ground_edge", kTexturePixels, kTexturePixels);
        const float half = kTexturePixels * 0.5f;
        profile->edgeSprites.resize(2);
        profile->edgeSprites[GroundTopSprite] = {0.0f, half, static_cast<float>(kTexturePixels), half};
        profile->edgeSprites[GroundSideSprite] = {0.0f, 0.0f, static_cast<float>(kTexturePixels), half};
        profile->edgeWidth = 0.35f;
        // Mostly outside, so the grass stands on the collider's surface and only its roots reach in.
        profile->edgeOffset = 0.2f;
        profile->edgeTileLength = 0.7f;
        profile->edgeColor = Color::White();
        profile->fillTexture = ArtTexture("ground_fill", kTexturePixels, kTexturePixels);
        profile->fillTileSize = 2.0f;
        profile->fillColor = Color::White();
    }
    return profile;
}

std::shared_ptr<SplineShapeProfile> PropTemplates::SolidOutlineProfile() {
    static std::shared_ptr<SplineShapeProfile> profile;
    if (!profile) {
        profile = std::make_shared<SplineShapeProfile>();
        profile->name = "SolidOutline";
        profile->edgeTexture = ArtTexture("solid_outline", 64, 64);
        profile->edgeWidth = 0.2f;
        profile->edgeOffset = 0.0f;
        profile->edgeTileLength = 0.4f;
        profile->fillEnabled = false;
    }
    return profile;
}

std::shared_ptr<SplineShapeProfile> PropTemplates::SolidFillProfile() {
    static std::shared_ptr<SplineShapeProfile> profile;
    if (!profile) {
        profile = std::make_shared<SplineShapeProfile>();
        profile->name = "SolidFill";
        profile->edgeEnabled = false;
        profile->fillTexture = ArtTexture("solid_fill", kTexturePixels, kTexturePixels);
        profile->fillTileSize = 1.0f;
    }
    return profile;
}

void PropTemplates::BuildGround(GameObject& root) {
    auto* shape = root.AddComponent<SplineShapeController>();
    shape->profile = GroundProfile();
    // A flat slab until the level's points arrive: grass on top, soil rims on the other sides.
    Spline& spline = shape->spline;
    const Vector3 corners[] = {{-5, 0, 0}, {5, 0, 0}, {5, -2, 0}, {-5, -2, 0}};
    for (int i = 0; i < 4; ++i) {
        spline.InsertPointAt(i, corners[i]);
        spline.SetSpriteIndex(i, i == 0 ? GroundTopSprite : GroundSideSprite);
    }
    spline.SetClosed(true);
    auto* renderer = root.AddComponent<SplineShapeRenderer>();
    renderer->sortingOrder = kOrderShapeEdge;
    root.AddComponent<SplineShapeCollider>();
    auto* ground = root.AddComponent<GroundShape2D>();
    ground->spriteShape = shape;
}

void PropTemplates::BuildSolid(GameObject& root) {
    auto* outline = root.AddComponent<SplineShapeController>();
    outline->profile = SolidOutlineProfile();
    Spline& spline = outline->spline;
    const Vector3 square[] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    for (int i = 0; i < 4; ++i)
        spline.InsertPointAt(i, square[i]);
    spline.SetClosed(true);
    root.AddComponent<SplineShapeRenderer>()->sortingOrder = kOrderShapeEdge;
    root.AddComponent<SplineShapeCollider>();

    // The fill must be the first child: the item finds it there.
    GameObject* fillObject = GameObject::Create("Fill", root.transform());
    auto* fill = fillObject->AddComponent<SplineShapeController>();
    fill->profile = SolidFillProfile();
    fill->spline = spline;
    fillObject->AddComponent<SplineShapeRenderer>()->sortingOrder = kOrderShapeFill;

    auto* item = root.AddComponent<ItemShape2D>();
    item->outline = outline;
    item->fill = fill;
}

}  // namespace brimful
