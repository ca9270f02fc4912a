/*
 * Builds the whole sample scene in code: camera, ground and walls, decorations, a first batch of
 * bodies and a canvas. Register hands the engine a callback, and Build runs when that scene is
 * made. Small helpers create one object each and return what later steps need, such as the
 * fountain, which must exist before the canvas because the controls keep a handle to it. DropBody
 * and SetGravityScale serve both the build and the running controls, so bodies dropped later match
 * the first ones.
 */
#include "tools/sample/SampleScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tools/sample/SampleArt.h"
#include "tools/sample/SampleControls.h"
#include "tools/sample/Spinner.h"
#include "tools/sample/WaveLine.h"

namespace sample {

using namespace engine;

namespace {

// The view: 16 world units high (9 wide in the phone's shape), centred on the origin.
constexpr float kViewHalfHeight = 8.0f;
// The ground block is placed from this height: 5 high and centred 2.5 below it, it spans -9 to -4,
// past the view's bottom edge at -8.
constexpr float kGroundTop = -4.0f;
constexpr float kBodySize = 0.8f;
// Also passed to SampleControls as its starting count. Being even, it lets the button go on with a
// crate after the last ball of the first batch.
constexpr int kFirstBodies = 10;

// Puts an object in the z = 0 plane, turned by degrees about z. The z scale stays 1, so a flat
// size never squashes depth to zero.
GameObject* MakeObject(const std::string& name, Vector2 position, float degrees = 0.0f,
                       Vector2 scale = {1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({position.x, position.y, 0.0f});
    go->transform()->SetLocalRotation(Quaternion::FromZ(degrees));
    go->transform()->SetLocalScale({scale.x, scale.y, 1.0f});
    return go;
}

// A solid block: a tinted white sprite the size of its scale, with a static box collider.
GameObject* MakeBlock(const std::string& name, Vector2 centre, Vector2 size, float degrees, Color color) {
    // The size goes in as scale, which works because the white sprite is one unit wide and high.
    // With no rigid body added, the block stays where it is put.
    GameObject* go = MakeObject(name, centre, degrees, size);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = SampleArt::White();
    sr->color = color;
    go->AddComponent<BoxCollider2D>();
    return go;
}

void MakeCamera() {
    GameObject* go = MakeObject("Main Camera", {0, 0});
    // Replaces the z of 0 that MakeObject gave, moving the camera back from the plane where the
    // objects lie.
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = Color::FromBytes(222, 238, 250);
}

// A five-pointed star of ten triangles around its centre, textured with the checkerboard.
void MakeStarMesh(Vector2 centre) {
    GameObject* go = MakeObject("Star mesh", centre);
    auto mesh = std::make_shared<Mesh>();
    const float outer = 1.2f, inner = 0.55f;
    // Vertex 0 is the centre, so the rim points have indices 1 to 10. Vertices, uv and colours are
    // pushed together to keep the three lists the same length.
    mesh->vertices.push_back({0, 0, 0});
    mesh->uv.push_back({0.5f, 0.5f});
    mesh->colors.push_back(Color::White());
    for (int i = 0; i < 10; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Starts at a quarter turn, so the first tip points straight up, and steps by 36 degrees.
        // Even points are outer tips and odd ones the notches between them.
        float a = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        Vector3 p{r * std::cos(a), r * std::sin(a), 0};
        mesh->vertices.push_back(p);
        // Maps the square around the star onto the texture: the top tip at (0, 1.2) gets (0.5,
        // 1.0), and the centre gets (0.5, 0.5).
        mesh->uv.push_back({0.5f + p.x / (2 * outer), 0.5f + p.y / (2 * outer)});
        mesh->colors.push_back(i % 2 == 0 ? Color::White() : Color::FromBytes(255, 214, 120));
    }
    for (int i = 0; i < 10; ++i) {
        mesh->triangles.push_back(0);
        mesh->triangles.push_back(1 + i);
        // The remainder closes the star: for i = 9 the triangle is 0, 10, 1, joining the last
        // point to the first.
        mesh->triangles.push_back(1 + (i + 1) % 10);
    }
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->material = std::make_shared<Material>(SampleArt::Checker());
    go->AddComponent<Spinner>(-40.0f);
}

// A travelling wave, thick and blue at the left, thin and pink at the right, with round ends.
void MakeWave(Vector2 centre) {
    GameObject* go = MakeObject("Wave line", centre);
    auto* line = go->AddComponent<LineRenderer>();
    // Points are taken relative to the object, so the wave sits around the given centre instead of
    // the world's origin.
    line->useWorldSpace = false;
    line->startWidth = 0.22f;
    line->endWidth = 0.08f;
    line->startColor = Color::FromBytes(40, 120, 220);
    line->endColor = Color::FromBytes(235, 80, 150);
    line->numCapVertices = 6;
    line->numCornerVertices = 2;
    go->AddComponent<WaveLine>(3.8f, 0.45f, 48);
}

// The title, in world-space text above everything.
void MakeTitle(Vector2 position) {
    GameObject* go = MakeObject("Title", position);
    auto* text = go->AddComponent<TextMesh>();
    text->text = "Brimful engine sample";
    text->fontSize = 10;
    text->characterSize = 0.62f;
    text->color = Color::FromBytes(40, 60, 110);
    // A separate object rather than a child of the title, so moving the title later would leave it
    // behind.
    auto* sub = MakeObject("Subtitle", position + Vector2{0, -0.75f})->AddComponent<TextMesh>();
    sub->text = "bodies, mesh, line, text, particles, canvas";
    sub->fontSize = 10;
    sub->characterSize = 0.34f;
    sub->color = Color::FromBytes(90, 110, 150);
}

// A fountain of sparkles that rise, fall back, shrink and fade; the drop button adds a burst.
ParticleSystem* MakeFountain(Vector2 position) {
    GameObject* go = MakeObject("Fountain", position);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Cone;
    ps->radius = 0.15f;
    ps->angle = 18.0f;
    ps->startLifetime = {1.2f, 1.8f};
    ps->startSpeed = {4.0f, 6.0f};
    ps->startSize = {0.14f, 0.3f};
    ps->startColor = {Color::FromBytes(255, 200, 60), Color::FromBytes(255, 90, 160)};
    ps->gravityModifier = 0.7f;
    ps->rateOverTime = 45.0f;
    // Particles already in flight stay on their own path if the fountain's object moves.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    ps->colorOverLifetime = {{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}};
    // Its own fixed seed: every run shows the same sparkles.
    ps->randomSeed = 7;
    ps->sortingOrder = 2;
    return ps;
}

// A rectangle under parent, anchored at one point of it (0..1), placed by its pivot.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot,
                        Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    // With both anchors on the same point the parent's size adds nothing, so the size delta is the
    // rectangle's full size.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Fills its parent rectangle, less an inset on every side.
RectTransform* MakeFill(const std::string& name, Transform* parent, float inset = 0.0f) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    // The anchors stretch to the parent's corners, so the offsets are pure margins: an inset of 8
    // makes the rectangle 16 smaller each way. The maximum offset is negative because it moves
    // inwards from the top right.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, float size,
                TextAnchor align, Color color) {
    RectTransform* rt = MakeFill(name, parent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetColor(color);
    // Keeps the text from catching the pointer, so a press on the button's word reaches the
    // button.
    label->SetRaycastTarget(false);
    return label;
}

// The bottom panel (canvas units of the 1080 × 1920 reference): a label, a gravity slider and a button.
void MakeCanvas(ParticleSystem* fountain) {
    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->gameObject()->AddComponent<CanvasScaler>();
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(10);
    root->gameObject()->AddComponent<GraphicRaycaster>();

    // Sits 40 above the bottom edge, centred. Inside its width of 1000 the slider takes 40 to 600
    // and the button 640 to 960, so the two never overlap.
    RectTransform* panel = MakeRect("Panel", root->transform(), {0.5f, 0}, {0.5f, 0}, {0, 40}, {1000, 330});
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->SetColor(Color::FromBytes(255, 255, 255, 215));
    panelImage->SetRaycastTarget(false);

    RectTransform* labelBox = MakeRect("Label", panel->transform(), {0, 1}, {0, 1}, {40, -25}, {920, 90});
    Text* label = MakeLabel("Text", labelBox->transform(), "", 54, TextAnchor::MiddleLeft,
                            Color::FromBytes(40, 50, 70));

    // The slider: a grey track, a green fill that grows from the left, and a round handle.
    RectTransform* sliderBox =
        MakeRect("Gravity slider", panel->transform(), {0, 0}, {0, 0}, {40, 60}, {560, 70});
    auto* track = sliderBox->gameObject()->AddComponent<Image>();
    track->SetColor(Color::FromBytes(200, 208, 220));
    auto* slider = sliderBox->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = MakeFill("Fill area", sliderBox->transform(), 8);
    RectTransform* fill = RectTransform::CreateObject("Fill", fillArea->transform());
    fill->SetSizeDelta({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->SetColor(Color::FromBytes(92, 190, 110));
    // The fill and the handle both ignore the pointer, leaving presses to the track image on the
    // slider's own object.
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    RectTransform* handleArea = MakeFill("Handle area", sliderBox->transform());
    RectTransform* handle = RectTransform::CreateObject("Handle", handleArea->transform());
    handle->SetSizeDelta({60, 90});
    auto* handleImage = handle->gameObject()->AddComponent<Image>();
    handleImage->SetSprite(SampleArt::Ball());
    handleImage->SetPreserveAspect(true);
    handleImage->SetRaycastTarget(false);
    slider->SetHandleRect(handle);
    slider->SetTargetGraphic(handleImage);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(2.0f);
    // Set without notifying, as no listener is attached yet; SampleControls reads this value in
    // its Start. At 1 the slider stands in the middle of its range, at normal gravity.
    slider->SetValueWithoutNotify(1.0f);

    // The button: a coloured plate with its word on it; it shrinks a little while pressed.
    RectTransform* buttonBox =
        MakeRect("Drop button", panel->transform(), {1, 0}, {1, 0}, {-40, 40}, {320, 120});
    auto* plate = buttonBox->gameObject()->AddComponent<Image>();
    plate->SetColor(Color::FromBytes(240, 130, 60));
    auto* button = buttonBox->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(plate);
    MakeLabel("Text", buttonBox->transform(), "Drop", 60, TextAnchor::MiddleCenter, Color::White());

    // Added last, when the controls it is given exist. Its count must match the bodies Build has
    // dropped, or the label and the order of shapes would be off.
    root->gameObject()->AddComponent<SampleControls>(button, slider, label, fountain, kFirstBodies);
}

}  // namespace

void SampleScene::Register(Engine& engine) {
    engine.RegisterScene(kName, [](Scene& scene) { Build(scene); });
}

void SampleScene::Build(Scene& /*scene*/) {
    MakeCamera();
    MakeBlock("Ground", {0, kGroundTop - 2.5f}, {12.0f, 5.0f}, 0.0f, Color::FromBytes(120, 170, 90));
    // Walls just outside the view keep the bodies on the screen.
    MakeBlock("Left wall", {-4.5f - 0.5f, 0.0f}, {1.0f, 30.0f}, 0.0f, Color::Clear());
    // One unit wide and centred at 5, its inner face stands at 4.5, just on the edge of a view 9
    // wide. The clear colour leaves only the collider to notice.
    MakeBlock("Right wall", {4.5f + 0.5f, 0.0f}, {1.0f, 30.0f}, 0.0f, Color::Clear());
    MakeBlock("Plank", {-1.6f, -0.6f}, {3.4f, 0.25f}, -14.0f, Color::FromBytes(150, 110, 80));
    MakeTitle({0.0f, 6.9f});
    MakeStarMesh({-2.3f, 4.2f});
    ParticleSystem* fountain = MakeFountain({2.4f, 2.9f});
    MakeWave({0.0f, 1.8f});
    // Heights run from -0.5 to 7.6 in steps of 0.9. A crate turned by 30 degrees reaches about
    // 0.51 from its centre and a ball 0.38, so neighbours in this column start without touching.
    for (int i = 0; i < kFirstBodies; ++i)
        DropBody(i % 2 == 1, {Random::Range(-3.4f, 3.4f), -0.5f + 0.9f * static_cast<float>(i)});
    MakeCanvas(fountain);
}

GameObject* SampleScene::DropBody(bool ball, Vector2 position) {
    // Crates start tilted by up to 30 degrees either way, so they tumble instead of landing flat.
    float turn = ball ? 0.0f : Random::Range(-30.0f, 30.0f);
    GameObject* go = MakeObject(ball ? "Ball" : "Crate", position, turn, {kBodySize, kBodySize});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = ball ? SampleArt::Ball() : SampleArt::Crate();
    sr->sortingOrder = 1;
    auto* body = go->AddComponent<Rigidbody2D>();
    if (ball) {
        auto* c = go->AddComponent<CircleCollider2D>();
        // Collider sizes are scaled with the object: 0.48 becomes 0.384 in the world, a little
        // inside the drawn radius of 0.4. The crate's 0.94 likewise becomes 0.752 of 0.8.
        c->SetRadius(0.48f);
        c->SetSharedMaterial({0.4f, 0.35f});
    } else {
        go->AddComponent<BoxCollider2D>()->SetSize({0.94f, 0.94f});
    }
    body->SetAngularVelocity(Random::Range(-90.0f, 90.0f));
    return go;
}

void SampleScene::SetGravityScale(float scale) {
    // Acts on the whole physics world, so bodies already falling feel it too. A scale of 0 removes
    // gravity, and 2 gives -19.62.
    PhysicsWorld::Get().SetGravity({0.0f, -9.81f * scale});
}

}  // namespace sample
