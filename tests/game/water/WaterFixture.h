#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterTemplates.h"

namespace watertest {

// Colours of the test template, by index.
enum Colour { Red = 0, Blue = 1, Purple = 2, Yellow = 3, Green = 4 };

// A headless engine with the water templates, a default spawner with the drop pool and a small colour
// template: Red + Blue → Purple, Blue + Yellow → Green.
class WaterTest : public enginetest::EngineTest {
protected:
    WaterTest() {
        auto t = std::make_shared<brimful::ColorTemplate>();
        t->colorData = {{"Red", {1, 0, 0, 1}},
                        {"Blue", {0, 0, 1, 1}},
                        {"Purple", {0.5f, 0, 0.5f, 1}},
                        {"Yellow", {1, 1, 0, 1}},
                        {"Green", {0, 1, 0, 1}}};
        t->colorMixingData = {{Red, Blue, Purple, "Red", "Blue", "Purple"},
                              {Blue, Yellow, Green, "Blue", "Yellow", "Green"}};
        colors = t;
        brimful::ColorTemplate::SetCurrent(t);
        brimful::WaterTemplates::Register();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<brimful::Spawner>(root->transform());
        spawner->SetAsDefault();
        brimful::WaterTemplates::AddPools(*spawner);
    }
    ~WaterTest() override {
        spawner.reset();
        engine_.reset();
        brimful::ColorTemplate::SetCurrent(nullptr);
    }

    // A drop from the pool at a point, initialised with a colour of the template.
    brimful::WaterDrop* Drop(engine::Vector2 at, int colour, bool kinematic = false) {
        auto* d = spawner->Spawn<brimful::WaterDrop>(brimful::WaterDropTemplate::PoolId,
                                                     engine::Vector3{at.x, at.y, 0}, engine::Quaternion{});
        d->Initialize(colour, colors->colorData[static_cast<size_t>(colour)].color);
        if (kinematic) d->rig2D->SetIsKinematic(true);
        return d;
    }

    std::shared_ptr<brimful::ColorTemplate> colors;
    engine::GameObject* root = nullptr;
    std::unique_ptr<brimful::Spawner> spawner;
};

}  // namespace watertest
