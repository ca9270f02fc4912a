/*
 * Builds the water's picture once per LateUpdate from the main camera's view. Refresh fits the
 * target camera, mesh and picture to that view, adds the drops in reach of it as coloured splats,
 * clips those inside a glass to its mask, and hands the finished texture to the material.
 * CreateRig wires the objects together, and Init takes the material as soon as a renderer is set.
 * The main camera's culling mask is shared state: Refresh clears its water bit and OnDestroy puts
 * it back.
 */
#include "game/water/WaterCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/water/Glass.h"
#include "game/water/WaterArt.h"
#include "game/water/WaterColorCameraController.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"

namespace brimful {

using engine::Camera;
using engine::GameObject;

namespace {

// The camera stays disabled, yet Refresh still reads its culling mask and world rectangle, so both
// must be kept valid.
Camera* OffCamera(GameObject* go) {
    auto* cam = go->AddComponent<Camera>();
    cam->cullingMask = engine::LayerMask::GetMask({"Water"});
    cam->clearFlags = Camera::ClearFlags::Nothing;
    cam->SetEnabled(false);
    return cam;
}

}  // namespace

WaterCamera* WaterCamera::CreateRig(engine::Transform* parent) {
    GameObject* root = GameObject::Create("WaterCamera", parent);
    Camera* cam = OffCamera(root);
    GameObject* mesh = GameObject::Create("WaterPicture", root->transform());
    mesh->AddComponent<engine::MeshFilter>();
    auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
    GameObject* colour = GameObject::Create("WaterColorCamera", root->transform());
    colour->AddComponent<WaterColorCameraController>()->targetCamera = OffCamera(colour);
    auto* water = root->AddComponent<WaterCamera>();
    water->targetCamera = cam;
    water->waterRenderer = renderer;
    // Init does nothing while waterRenderer is empty, so it is called after the handles are filled
    // in.
    water->Init();
    return water;
}

void WaterCamera::Awake() {
    SceneSingleton<WaterCamera>::Awake();
}

void WaterCamera::Init() {
    // A set material marks the work as done. With no renderer it stays empty, so the next call
    // tries again.
    if (waterMaterial) return;
    engine::MeshRenderer* r = waterRenderer.Get();
    if (!r) return;
    r->sortingLayerID = WaterArt::WaterSortingLayer();
    r->sortingOrder = 0;
    if (!r->material) r->material = std::make_shared<engine::Material>();
    waterMaterial = r->material;
    waterMaterial->name = "Water";
}

void WaterCamera::SetColor(engine::Color color) {
    // Lets a colour set before Start reach the material; without a renderer the colour is dropped.
    Init();
    if (waterMaterial) waterMaterial->color = color;
}

void WaterCamera::Start() {
    Init();
}

void WaterCamera::OnDestroy() {
    // Undoes what Refresh did to the game camera; the handle is empty if no refresh got that far.
    if (Camera* c = hiddenFrom_.Get()) c->cullingMask |= engine::LayerMask::GetMask({"Water"});
    SceneSingleton<WaterCamera>::OnDestroy();
}

void WaterCamera::FitMesh(float aspect) {
    engine::MeshRenderer* r = waterRenderer.Get();
    if (!r) return;
    auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter) return;
    // The quad depends on the aspect alone, since zoom is handled by the object's scale, so
    // zooming does not rebuild it.
    if (filter->mesh && std::fabs(aspect - meshAspect_) < 1e-5f) return;
    meshAspect_ = aspect;
    // A quad one unit high and aspect wide; the object's scale of 2 × half-height covers the view.
    auto mesh = std::make_shared<engine::Mesh>();
    // With aspect 2 and half-height 5, the quad is 2 by 1 and the scale of 10 makes it cover 20 by
    // 10 units.
    const float w = aspect * 0.5f;
    mesh->vertices = {{-w, -0.5f, 0}, {w, -0.5f, 0}, {w, 0.5f, 0}, {-w, 0.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    filter->mesh = mesh;
}

void WaterCamera::LateUpdate() {
    Refresh();
}

void WaterCamera::Refresh() {
    Init();
    Camera* target = targetCamera.Get();
    Camera* main = Camera::main();
    // If both were the same camera, clearing its water bit below would also empty the mask that
    // selects the drops.
    if (!target || !main || main == target) return;
    const uint32_t waterBit = engine::LayerMask::GetMask({"Water"});
    // Runs when the main camera changes: the former one gets its water layer back before the new
    // one loses it.
    if (hiddenFrom_.Get() != main) {
        if (Camera* old = hiddenFrom_.Get()) old->cullingMask |= waterBit;
        main->cullingMask &= ~waterBit;
        hiddenFrom_ = main;
    }
    // The cameras keep the game camera's size and place; the mesh covers its view.
    const float h = main->orthographicSize;
    target->orthographicSize = h;
    const engine::Vector3 at = main->transform()->Position();
    // Size and position are set before WorldRect is read further down, so that the picture is
    // gathered for this frame's view.
    transform()->SetPosition({at.x, at.y, 0.0f});
    if (engine::MeshRenderer* r = waterRenderer.Get()) {
        r->transform()->SetLocalPosition({0, 0, 0});
        r->transform()->SetLocalScale({2.0f * h, 2.0f * h, 2.0f * h});
    }
    const float aspect = main->aspect();
    FitMesh(aspect);

    // A screen 1080 high with scale 0.5 and half-height 5 gives 540 / 10 = 54 pixels per unit, so
    // the field is 540 high. A screen 200 high would give 10, which is raised to 16, for a height
    // of 160.
    const float ppu = std::max(minPixelsPerUnit, engine::Screen::Height() * resolutionScale / (2.0f * h));
    const int fh = std::max(1, static_cast<int>(std::lround(2.0f * h * ppu)));
    const int fw = std::max(1, static_cast<int>(std::lround(fh * aspect)));
    picture_.Resize(fw, fh);
    const engine::Rect view = target->WorldRect();
    picture_.Begin(view);
    const uint32_t seen = target->cullingMask;
    // The insides of the glasses: water within one stays within it.
    engine::Rect masks[32];
    int maskCount = 0;
    for (Glass* g : Glass::Live()) {
        engine::SpriteMask* m = g->waterMask.Get();
        // The array holds 32 masks; glasses after that, or without an active mask, do not clip
        // their water.
        if (!m || !m->IsActiveAndEnabled() || maskCount == 32) continue;
        engine::Rect b = m->WorldBounds();
        if (b.width > 0 && b.height > 0) masks[maskCount++] = b;
    }
    // A drop centred just outside the view is still added within this margin, because its splat
    // can spill into the picture.
    const float reach = WaterDropTemplate::Radius * picture_.splatScale * 2.0f;
    for (WaterDrop* d : WaterDrop::Enabled()) {
        GameObject* go = d->gameObject();
        if (!(seen & engine::LayerMask::Bit(go->Layer()))) continue;
        const engine::Vector3 p = d->transform()->Position();
        if (p.x < view.x - reach || p.x > view.x + view.width + reach || p.y < view.y - reach ||
            p.y > view.y + view.height + reach)
            continue;
        const engine::SpriteRenderer* sr = d->spriteRendererColor.Get();
        // The renderer's colour wins when there is one, so the picture follows what is set there.
        const engine::Color c = sr ? sr->color : d->GetColor();
        const float radius = WaterDropTemplate::Radius * d->transform()->LocalScale().x;
        const engine::Rect* clip = nullptr;
        // The first mask holding the drop's centre decides, so where glasses overlap their order
        // in Live matters. A drop in none is added unclipped.
        for (int i = 0; i < maskCount; ++i)
            if (masks[i].Contains({p.x, p.y})) {
                clip = &masks[i];
                break;
            }
        picture_.Add({p.x, p.y}, radius, c, clip);
    }
    picture_.Build();
    if (waterMaterial) waterMaterial->mainTexture = picture_.Texture();
}

}  // namespace brimful
