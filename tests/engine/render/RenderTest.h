#pragma once

#include <memory>
#include <string>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace rendertest {

// A headless engine with a software render device of a small picture and the render system on it.
class RenderTest : public enginetest::EngineTest {
protected:
    explicit RenderTest(int width = 96, int height = 128) : EngineTest(1.0 / 60.0) {
        engine::Screen::Set(width, height);
        engine::SortingLayer::Reset();
        engine::TextureCache::Clear();
        device_ = engine::RenderDevice::CreateHeadless(width, height);
        system_ = E().AddSystem(std::make_unique<engine::RenderSystem>(device_.get()));
    }
    ~RenderTest() override {
        // Objects (and the textures they hold) go before the device.
        engine_.reset();
        engine::TextureCache::Clear();
        device_.reset();
        engine::Screen::Set(540, 960);
    }

    // A camera object at (x, y, -10) with the given half height.
    engine::Camera* MakeCamera(float size, float x = 0, float y = 0) {
        auto* go = engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({x, y, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        return cam;
    }

    static std::string DataPath(const std::string& name) {
        return std::string(BRIMFUL_SOURCE_DIR) + "/tests/engine/render/data/" + name;
    }

    std::unique_ptr<engine::RenderDevice> device_;
    engine::RenderSystem* system_ = nullptr;
};

}  // namespace rendertest
