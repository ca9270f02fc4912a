/*
 * Assembles the sand and ice blocks in code and registers one builder per kind and colour.
 * Template path, picture name and pool id all derive from the same kind and colour, which keeps
 * them in step. Build creates the block component, then a "Substance" part holding the picture,
 * the cell grid, two pixel layers and the erase brush, and links them through handles. The cell
 * grid is generated during the build, whereas the layers get only their settings and receive
 * chunks later from SubstanceSpawner::SetUpPixelLayers.
 */
#include "game/substance/SubstanceTemplates.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/ClickAndDestroyOptimized.h"
#include "game/substance/CollidableChunk.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/Iceberg.h"
#include "game/substance/PaintableLayerInitializer.h"
#include "game/substance/QuadTreeChunkCollider.h"
#include "game/substance/Sandblock.h"
#include "game/substance/SingleTextureSource.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceColliderGenerator.h"
#include "game/util/Art.h"

namespace brimful {

using engine::GameObject;
using engine::Vector2;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
    // values other than EOF, which a plain char can hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One water cell: a trigger circle on the cell layer (its radius is set by the generator).
void BuildCell(GameObject& root) {
    root.SetLayer(SubstanceCollider::Layer());
    auto* circle = root.AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    root.AddComponent<SubstanceCollider>()->collider = circle;
}

const engine::Prefab& CellPrefab() {
    // Built on the first call and shared by all blocks after that; the static lifetime keeps the
    // returned reference valid.
    static const engine::Prefab prefab("SubstanceCollider", &BuildCell);
    return prefab;
}

// A chunk of a block's pixel layer: a renderer (shown once the chunk is set up from the picture's
// pixels), its texture source and the chunk; the collider layer's chunks keep solid runs and a box
// collider.
void BuildChunk(GameObject& root, bool collidable) {
    auto* sr = root.AddComponent<engine::SpriteRenderer>();
    sr->sortingOrder = SubstanceTemplates::SortingOrder;
    sr->SetEnabled(false);
    root.AddComponent<SingleTextureSource>();
    if (collidable) {
        root.AddComponent<CollidableChunk>();
        root.AddComponent<QuadTreeChunkCollider>();
    } else {
        root.AddComponent<PaintableChunk>();
    }
}

const engine::Prefab& ChunkPrefab(bool collidable) {
    // Both prefabs carry the name "Chunk" and differ only in the flag passed to BuildChunk, so the
    // name cannot tell them apart.
    static const engine::Prefab collider("Chunk", [](GameObject& go) { BuildChunk(go, true); });
    static const engine::Prefab sprite("Chunk", [](GameObject& go) { BuildChunk(go, false); });
    return collidable ? collider : sprite;
}

BasicPaintableLayer* BuildLayer(engine::Transform* parent, const char* name, Vector2 corner,
                                bool collidable) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({corner.x, corner.y, 0.0f});
    auto* layer = go->AddComponent<BasicPaintableLayer>();
    // Integer division: 320 / 32 gives 10 columns and 192 / 32 gives 6 rows. The picture's sides
    // must stay multiples of ChunkSize, since a width of 330 would still give 10 columns and leave
    // 10 pixels without a chunk.
    layer->ChunkCountX = SubstanceTemplates::PictureWidth / SubstanceTemplates::ChunkSize;
    layer->ChunkCountY = SubstanceTemplates::PictureHeight / SubstanceTemplates::ChunkSize;
    layer->chunkTemplate = ChunkPrefab(collidable);
    return layer;
}

}  // namespace

std::string SubstanceTemplates::TemplateName(Kind kind, std::string_view color) {
    // A kind other than Ice falls to the sand name, here and in PoolId and ArtName, so a new kind
    // needs a change in all three. The colour keeps its case here but is lowered there: Ice and
    // "Blue" give "Iceberg_Blue", "ice_water_blue" and "ice_blue".
    return std::string(kind == Kind::Ice ? "Iceberg_" : "Sandblock_") + std::string(color);
}

std::string SubstanceTemplates::TemplatePath(Kind kind, std::string_view color) {
    return "Items/" + TemplateName(kind, color);
}

std::string SubstanceTemplates::PoolId(Kind kind, std::string_view color) {
    return std::string(kind == Kind::Ice ? "ice_water_" : "sand_water_") + Lower(color);
}

std::string SubstanceTemplates::ArtName(Kind kind, std::string_view color) {
    return std::string(kind == Kind::Ice ? "ice_" : "sand_") + Lower(color);
}

void SubstanceTemplates::Register() {
    for (Kind kind : {Kind::Ice, Kind::Sand}) {
        for (std::string_view color : Colors) {
            std::string art = ArtName(kind, color), pool = PoolId(kind, color);
            // The lambda captures copies because it can run long after this loop's strings are
            // gone.
            engine::Resources::Register(TemplatePath(kind, color), [kind, art, pool](GameObject& root) {
                Build(root, kind, art, pool);
            });
        }
    }
}

void SubstanceTemplates::Build(GameObject& root, Kind kind, const std::string& art,
                               const std::string& poolId) {
    // The cast gives both branches a common type; Iceberg* and Sandblock* do not convert to each
    // other, but Sandblock* converts to the base pointer.
    SubstanceSpawner* block = kind == Kind::Ice ? static_cast<SubstanceSpawner*>(root.AddComponent<Iceberg>())
                                                : root.AddComponent<Sandblock>();
    block->substanceID = poolId;
    // This count stands when the level's text for the block is empty, since Deserialize then
    // returns without touching data.
    block->data.substancePerCollider = DefaultSubstancePerCollider;

    GameObject* part = GameObject::Create("Substance", root.transform());
    block->transformSubstance = part;
    // The generator has to sit on the object named by transformSubstance, because
    // SubstanceSpawner::Awake looks for it on that object alone.
    auto* generator = part->AddComponent<SubstanceColliderGenerator>();

    // The picture, its collider (first path: the picture's rectangle) and the carving on one object.
    GameObject* picture = GameObject::Create("Sprite", part->transform());
    auto* sr = picture->AddComponent<engine::SpriteRenderer>();
    // Without a texture the sprite stays empty and the build goes on; the generator then logs a
    // warning and makes no cells.
    if (auto texture = Art::LoadTexture(art, PictureWidth, PictureHeight))
        sr->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, PixelsPerUnit);
    sr->sortingOrder = SortingOrder;
    // 320 × 192 pixels at 200 per unit are 1.6 × 0.96 units, so half is (0.8, 0.48). The sprite's
    // pivot is its centre, which makes the corners at ±half meet the picture's edges.
    const Vector2 half = DefaultSize() * 0.5f;
    auto* collider = picture->AddComponent<engine::PolygonCollider2D>();
    const std::vector<Vector2> rect = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    collider->SetPoints(rect);
    collider->SetSharedMaterial({0.5f, 0.0f});
    auto* carvable = picture->AddComponent<DestructibleSprite>();
    carvable->spriteRenderer = sr;
    carvable->polygonCollider = collider;
    block->destructibleSprite = carvable;

    // The cells, from the picture's bottom-left corner.
    GameObject* cells = GameObject::Create("Cells", part->transform());
    // Cell positions count from this corner: the first centre lies at (-0.8 + 0.08, -0.48 + 0.08)
    // = (-0.72, -0.4) and the last, column 9 of row 5, at (0.72, 0.4).
    cells->transform()->SetLocalPosition({-half.x, -half.y, 0.0f});
    generator->substanceCollidersContainer = cells;
    generator->spriteRenderer = sr;
    generator->substanceCollider = CellPrefab();
    // Must follow the three assignments above; with the container, renderer or cell template unset
    // it would only log a warning and return.
    generator->GenerateSubstanceColliders();

    // The pixel layers and their erase brush, inert until the level data asks for them (the chunks are
    // spawned then): the collider layer keeps runs and colliders, the sprite layer is drawn.
    BasicPaintableLayer* layerCollider = BuildLayer(part->transform(), "LayerCollider", -half, true);
    BasicPaintableLayer* layerSprite = BuildLayer(part->transform(), "LayerSprite", -half, false);
    auto* initializer = part->AddComponent<PaintableLayerInitializer>();
    initializer->layerCollider = layerCollider;
    initializer->layerSprite = layerSprite;
    // SetUpPixelLayers takes the picture's texture through this handle and refuses the block if it
    // is empty.
    initializer->substanceColliderGenerator = generator;
    // Build leaves the developer key alone; SetUpPixelLayers assigns it once the layers are ready.
    auto* brush = part->AddComponent<ClickAndDestroyOptimized>();
    brush->circleSize = BrushRadius;
    brush->primaryLayer = layerCollider;
    brush->secondaryLayer = layerSprite;
}

}  // namespace brimful
