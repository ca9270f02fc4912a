#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "game/util/SceneSingleton.h"
#include "game/water/WaterPicture.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace brimful {

// Owns the picture of the water. Its target camera sees the drops (the objects on the layers of its
// culling mask) over the game camera's view; each frame their soft splats are gathered into a
// low-resolution field and thresholded into a texture, which the water mesh shows over the view on the
// draw layer "Water". The target camera itself never draws: the picture is made here, in memory, which
// is fast on the software renderer. The game camera stops drawing the "Water" layer while a water camera
// is alive, so drops are seen only as water.
class WaterCamera : public SceneSingleton<WaterCamera> {
public:
    BRIMFUL_COMPONENT(WaterCamera)

    // The camera that sees the water (kept switched off: it gives the view and the layers).
    engine::Handle<engine::Camera> targetCamera;
    // The mesh that shows the picture.
    engine::Handle<engine::MeshRenderer> waterRenderer;
    // That mesh's material, found on first use.
    std::shared_ptr<engine::Material> waterMaterial;
    // Field pixels per screen pixel.
    float resolutionScale = 0.5f;
    // The fewest field pixels per world unit, so that a drop always covers a few of them.
    float minPixelsPerUnit = 16.0f;

    // Makes the water camera of a scene: the camera, the picture mesh and the colour camera.
    static WaterCamera* CreateRig(engine::Transform* parent = nullptr);

    // Puts the water mesh on the "Water" draw layer and takes its material (once).
    void Init();
    // Tints the whole water picture.
    void SetColor(engine::Color color);
    // Sizes the cameras and the mesh to the game camera and builds the picture (what LateUpdate runs).
    void Refresh();

    WaterPicture& Picture() { return picture_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FitMesh(float aspect);

    WaterPicture picture_;
    engine::Handle<engine::Camera> hiddenFrom_;  // the game camera that no longer draws the water layer
    float meshAspect_ = -1.0f;
};

}  // namespace brimful
