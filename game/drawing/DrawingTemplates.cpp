/*
 * Builds the objects used for drawing: each builder receives an empty root, adds components and
 * links them through pointers. Register ties the builders to resource paths, and AddPools loads
 * three of those paths into a spawner, so registration has to come first. Both line kinds start
 * from BuildLineBody and then set their own surface and caps. BuildController runs the two pencil
 * builders on child objects and hands the resulting renderers to the controller. Everything
 * visible shares one draw layer and is stacked by the order constants.
 */
#include "game/drawing/DrawingTemplates.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingArt.h"
#include "game/drawing/Hint.h"
#include "game/drawing/Line.h"
#include "game/drawing/PencilWiggle.h"
#include "game/services/AudioManager.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

namespace brimful {

using engine::GameObject;

namespace {

// Orders within the "Line" draw layer.
constexpr int kOrderHint = 0;
// With hints at 0, finished ink covers the hint trail, the previews cover the ink, and both
// pencils stay on top.
constexpr int kOrderLine = 1;
constexpr int kOrderPreview = 2;
constexpr int kOrderPencil = 3;

void SetWidth(engine::LineRenderer& lr, float w) {
    lr.startWidth = w;
    lr.endWidth = w;
}

// What both line kinds share: a body that waits unsimulated, a picture in the line's own frame.
Line* BuildLineBody(GameObject& root, std::string_view poolId, float width) {
    root.SetLayer(engine::LayerMask::NameToLayer(DrawingTemplates::LineLayer));
    auto* line = root.AddComponent<Line>();
    auto* rb = root.AddComponent<engine::Rigidbody2D>();
    // The body must stay out of the simulation while the line is being drawn, or it would move
    // before its shape is complete.
    rb->SetSimulated(false);
    // Thin and light against fast drops: swept, so that no drop slips through.
    rb->SetCollisionDetection(engine::CollisionDetectionMode2D::Continuous);
    auto* lr = root.AddComponent<engine::LineRenderer>();
    // Points in the line's own frame let the picture follow the body as it falls and turns.
    lr->useWorldSpace = false;
    SetWidth(*lr, width);
    lr->sortingLayerID = DrawingArt::LineSortingLayer();
    lr->sortingOrder = kOrderLine;
    lr->startColor = lr->endColor = engine::Color::Black();
    line->rb = rb;
    line->lineRenderer = lr;
    // The id has to equal the name under which AddPools adds this template, since it records the
    // pool the object belongs to.
    root.AddComponent<Spawnable>()->poolId = std::string(poolId);
    return line;
}

}  // namespace

void DrawingTemplates::Register() {
    engine::Resources::Register(LinePath, &BuildLine);
    engine::Resources::Register(JellyLinePath, &BuildJellyLine);
    engine::Resources::Register(ColliderPath, &BuildCollider);
    engine::Resources::Register(HintPath, &BuildHint);
    engine::Resources::Register(PencilPath, &BuildPencil);
    engine::Resources::Register(PencilHintPath, &BuildPencilHint);
    engine::Resources::Register(ControllerPath, &BuildController);
}

// The names here are the same constants the builders write into poolId; change them together.
void DrawingTemplates::AddPools(Spawner& spawner) {
    spawner.AddPool(DrawController::LineSegmentNormalName, engine::Resources::Load(LinePath));
    spawner.AddPool(DrawController::LineSegmentJellyName, engine::Resources::Load(JellyLinePath));
    spawner.AddPool(DrawController::ColliderPoolName, engine::Resources::Load(ColliderPath));
}

void DrawingTemplates::BuildLine(GameObject& root) {
    Line* line =
        BuildLineBody(root, DrawController::LineSegmentNormalName, DrawController::LineSegmentLength);
    // The surface is only stored on the line at this point; it takes effect through the segment
    // colliders put under the line later.
    line->segmentMaterial = {PencilFriction, PencilBounciness};
    line->lineRenderer->numCapVertices = 7;
}

void DrawingTemplates::BuildJellyLine(GameObject& root) {
    Line* line =
        BuildLineBody(root, DrawController::LineSegmentJellyName, DrawController::LineSegmentJellyLength);
    line->segmentMaterial = {JellyFriction, JellyBounciness};
    // BuildLineBody has already set rb, so the drag values can go straight through the line.
    line->rb->SetAngularDrag(JellyAngularDrag);
    line->rb->SetDrag(JellyDrag);
    // A thick band reads as a soft tube with round joins and ends.
    line->lineRenderer->numCapVertices = 6;
    line->lineRenderer->numCornerVertices = 3;
}

void DrawingTemplates::BuildCollider(GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer(LineLayer));
    auto* box = root.AddComponent<engine::BoxCollider2D>();
    // A square with sides of one pencil segment, matching the width of the pencil line. It carries
    // no surface of its own, because that comes from the line it is put under.
    box->SetSize({DrawController::LineSegmentLength, DrawController::LineSegmentLength});
    root.AddComponent<Spawnable>()->poolId = DrawController::ColliderPoolName;
}

void DrawingTemplates::BuildHint(GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer(HintLayer));
    root.SetTag(Hint::Tag);
    auto* hint = root.AddComponent<Hint>();
    auto* lr = root.AddComponent<engine::LineRenderer>();
    // Hint::SetData passes the same local points to the picture and the box, so both must share
    // the root's frame.
    lr->useWorldSpace = false;
    SetWidth(*lr, DrawController::LineSegmentLength * 2.0f);
    lr->numCapVertices = 7;
    lr->numCornerVertices = 3;
    // A soft sky-blue trail the player can trace over.
    lr->startColor = lr->endColor = engine::Color::FromBytes(90, 170, 235, 140);
    lr->sortingLayerID = DrawingArt::LineSortingLayer();
    lr->sortingOrder = kOrderHint;
    auto* box = root.AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    // SetData skips a null picture or box without an error, so a forgotten link would leave the
    // hint undrawn or its box unfitted.
    hint->lineRenderer = lr;
    hint->boxCollider = box;
}

void DrawingTemplates::BuildPencil(GameObject& root) {
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->sprite = DrawingArt::PencilSprite();
    // Alpha 0 keeps the pencil invisible until its colour is changed, while the object itself
    // stays active.
    sprite->color = {1, 1, 1, 0};
    sprite->sortingLayerID = DrawingArt::LineSortingLayer();
    sprite->sortingOrder = kOrderPencil;
    root.AddComponent<PencilWiggle>();
    auto* audio = root.AddComponent<engine::AudioSource>();
    audio->clip = AudioManager::LoadSound(ScratchSound);
    // Looping from the start at zero volume means the scratch is already running, so raising the
    // volume is enough to make it heard.
    audio->loop = true;
    audio->playOnAwake = true;
    // Silent until the pencil moves; the controller raises it while drawing.
    audio->volume = 0.0f;
}

void DrawingTemplates::BuildPencilHint(GameObject& root) {
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->sprite = DrawingArt::HintPencilSprite();
    sprite->color = {1, 1, 1, 0};
    sprite->sortingLayerID = DrawingArt::LineSortingLayer();
    sprite->sortingOrder = kOrderPencil;
    // Hidden twice over: showing the hint pencil takes both activating the object and raising its
    // alpha from 0.
    root.SetActive(false);
}

void DrawingTemplates::BuildController(GameObject& root) {
    auto* controller = root.AddComponent<DrawController>();
    // Makes a child with a line picture in world space, unlike finished lines, so preview points
    // are given as world positions.
    auto preview = [&root](std::string_view name) {
        auto* lr =
            GameObject::Create(std::string(name), root.transform())->AddComponent<engine::LineRenderer>();
        lr->useWorldSpace = true;
        lr->sortingLayerID = DrawingArt::LineSortingLayer();
        lr->sortingOrder = kOrderPreview;
        return lr;
    };
    auto* linePreview = preview(PreviewName);
    auto* invalidPreview = preview(InvalidPreviewName);
    // A refused step shows faintly in the ink's colour.
    invalidPreview->startColor = invalidPreview->endColor = {0, 0, 0, 0.3f};

    GameObject* pencil = GameObject::Create(std::string(PencilName), root.transform());
    // Calling the builder directly gives the child its parts without needing the registered pencil
    // path. It must run before SetParts, which looks up the SpriteRenderer added here.
    BuildPencil(*pencil);
    GameObject* pencilHint = GameObject::Create(std::string(PencilHintName), root.transform());
    BuildPencilHint(*pencilHint);

    controller->SetParts({.preview = linePreview,
                          .invalidPreview = invalidPreview,
                          .pencil = pencil->GetComponent<engine::SpriteRenderer>(),
                          .pencilHint = pencilHint->GetComponent<engine::SpriteRenderer>()});
    controller->hintTemplate = engine::Resources::Load(HintPath);
    // When nothing loads from the hint path, a template made straight from BuildHint takes its
    // place, so hints do not depend on Register having run.
    if (!controller->hintTemplate) controller->hintTemplate = engine::Prefab("Hint", &BuildHint);
    // Each controller gets its own pair of materials, one per ink, so changing one leaves the
    // other ink alone.
    controller->defaultMaterial = std::make_shared<engine::Material>();
    controller->defaultMaterial->name = "Pencil";
    controller->jellyMaterial = std::make_shared<engine::Material>();
    controller->jellyMaterial->name = "Jelly";
    // The same shared sprite the pencil child already shows, kept next to the jelly one so the
    // controller holds both tool pictures.
    controller->pencilSprite = DrawingArt::PencilSprite();
    controller->blobSprite = DrawingArt::JellySprite();
}

}  // namespace brimful
