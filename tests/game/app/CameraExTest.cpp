/*
 * Checks that CameraEx sets a camera's orthographicSize, which is half the visible height, so that
 * the whole viewSize rectangle is in the picture. The fit runs when the component is enabled or
 * when Apply is called. It sizes the camera on its own object or the one put in targetCamera, and
 * with neither Apply has nothing to size.
 */
#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/services/CameraEx.h"

using brimful::CameraEx;

namespace {

class CameraExTest : public enginetest::EngineTest {};

TEST_F(CameraExTest, TheViewRectangleAlwaysFits) {
    struct Case {
        float aspect;
        float size;
    };
    // viewSize (10, 20): aspect 0.5 fits exactly, a wider screen fits the height, a narrower one the width.
    for (const Case& c : {Case{0.5f, 10.0f}, Case{0.75f, 10.0f}, Case{0.4f, 12.5f}, Case{2.0f, 10.0f}}) {
        SCOPED_TRACE(c.aspect);
        engine::GameObject* go = engine::GameObject::Create("Camera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetAspect(c.aspect);
        // Off while the fit is added, so that viewSize is set before enabling applies it.
        go->SetActive(false);
        auto* fit = go->AddComponent<CameraEx>();
        fit->viewSize = {10.0f, 20.0f};
        go->SetActive(true);  // applied when enabled
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        EXPECT_EQ(fit->Camera(), cam);
        engine::DestroyImmediate(go);
    }
}

TEST_F(CameraExTest, AnAssignedCameraElsewhereIsSized) {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetAspect(0.4f);
    auto* fit = engine::GameObject::Create("Fit")->AddComponent<CameraEx>();
    fit->targetCamera = cam;
    fit->viewSize = {10.0f, 20.0f};
    fit->Apply();
    // The width decides: 10 / 0.4 / 2 = 12.5, more than the 20 / 2 = 10 the height needs.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12.5f);
}

TEST_F(CameraExTest, WithoutACameraNothingChanges) {
    auto* fit = engine::GameObject::Create("Fit")->AddComponent<CameraEx>();
    fit->Apply();
    EXPECT_EQ(fit->Camera(), nullptr);
    EXPECT_EQ(CameraEx::Instance(), fit);
}

}  // namespace
