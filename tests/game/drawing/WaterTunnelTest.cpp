// Drops thrown hard at what stands in their way, as a new player throws them: a glass standing on two
// pegs, a drawn line lying on two pegs and a static block. At each speed of a table up to the fastest a
// step allows, drops either fall straight onto the target ("falling") or are fired at a layer of drops
// already resting on it ("struck"). A drop has passed through when its centre goes from one side of a
// solid part of the target to the other, crossing it within the part's length; drops that go round an
// end (over a glass's rim, past the end of a line) have not.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/PropTemplates.h"
#include "game/items/SleepStart.h"
#include "game/items/StaticItem.h"
#include "game/water/ColorTemplate.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterTemplates.h"

using namespace engine;
using brimful::GlassTemplate;
using brimful::WaterDrop;

namespace drawingtest {
namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = brimful::WaterDropTemplate::Radius;

enum class Target { Glass, Line, Block };
enum class Throw { Falling, Struck };

// Impact speeds from a gentle pour up to the fastest a step allows (0: that fastest, just under it).
constexpr float kFastest = 0.0f;
struct TunnelCase {
    Target target;
    Throw how;
    float speed;
};
void PrintTo(const TunnelCase& c, std::ostream* os) {
    static const char* targets[] = {"Glass", "Line", "Block"};
    *os << targets[static_cast<int>(c.target)] << (c.how == Throw::Falling ? "Falling" : "Struck") << "At";
    if (c.speed == kFastest)
        *os << "Fastest";
    else
        *os << static_cast<int>(c.speed);
}
std::vector<TunnelCase> AllCases() {
    std::vector<TunnelCase> out;
    for (Target t : {Target::Glass, Target::Line, Target::Block})
        for (Throw h : {Throw::Falling, Throw::Struck})
            for (float v : {5.0f, 17.0f, 24.0f, 36.0f, kFastest})
                out.push_back({t, h, v});
    return out;
}

// A solid part of a target in the target's own frame: a thin rectangle across axis (0: x, 1: y) from
// low to high, spanning from -halfLength to halfLength along the other axis around alongCenter.
struct Slab {
    int axis;
    float low, high;
    float alongCenter, halfLength;
};

class WaterTunnelTest : public DrawingTest, public ::testing::WithParamInterface<TunnelCase> {
protected:
    WaterTunnelTest() {
        auto colours = std::make_shared<brimful::ColorTemplate>();
        colours->colorData = {{"Blue", {0, 0, 1, 1}}};
        brimful::ColorTemplate::SetCurrent(colours);
        brimful::WaterTemplates::Register();
        brimful::WaterTemplates::AddPools(*spawner);
        brimful::PropTemplates::Register();
    }
    ~WaterTunnelTest() override { brimful::ColorTemplate::SetCurrent(nullptr); }

    // Two static pegs under the ends of a part of the given width whose bottom is at y.
    void Pegs(float width, float y) {
        for (float side : {-1.0f, 1.0f})
            Wall({side * (width * 0.5f - 0.1f), y - 0.1f}, {0.2f, 0.2f});
    }

    // Builds the target with its top face at y = 0 and returns its solid parts.
    std::vector<Slab> Build(Target target) {
        switch (target) {
            case Target::Glass: {
                const Vector2 outer = GlassTemplate::OuterSize();
                const float t = GlassTemplate::WallThickness, halfW = outer.x * 0.5f, halfH = outer.y * 0.5f;
                // The inside bottom at y = 0.
                Pegs(outer.x, -t);
                GameObject* go = Instantiate(Resources::Load(GlassTemplate::Path), nullptr, {0, halfH - t, 0},
                                             Quaternion{});
                auto* glass = go->GetComponent<brimful::Glass>();
                glass->Deserialize(R"({"colorDataName":"Blue"})");
                Frames(1);
                glass->sleepStart->Simulate();
                frame = go->transform();
                return {{1, -halfH, -halfH + t, 0, halfW - t},
                        {0, -halfW, -halfW + t, t * 0.5f, halfH - t * 0.5f},
                        {0, halfW - t, halfW, t * 0.5f, halfH - t * 0.5f}};
            }
            case Target::Line: {
                // A pencil line drawn 2 long just above two pegs; it falls onto them and settles.
                const float w = brimful::DrawController::LineSegmentLength;
                Pegs(2.0f, -w - 0.02f);
                Drag({-1.0f, -w * 0.5f, 0}, {1.0f, -w * 0.5f, 0}, 40);
                controller->SetLinePhysics();
                Frames(50);
                const brimful::Line* line = controller->Lines().back().Get();
                frame = line->transform();
                return {{1, -w * 0.5f, w * 0.5f, 0, 1.0f}};
            }
            case Target::Block: {
                GameObject* go = Instantiate(Resources::Load(brimful::PropTemplates::BlockPath), nullptr,
                                             {0, -brimful::PropTemplates::BlockSize * 0.5f, 0}, Quaternion{});
                go->GetComponent<brimful::StaticItem>()->Simulate(true);
                frame = go->transform();
                const float h = brimful::PropTemplates::BlockSize * 0.5f;
                return {{1, -h, h, 0, h}};
            }
        }
        return {};
    }

    // The top face of the target now, in world space (it may have sunk onto its pegs).
    float TopNow(Target target) const {
        if (target == Target::Glass) {
            return frame
                ->TransformPoint({0, -GlassTemplate::OuterSize().y * 0.5f + GlassTemplate::WallThickness, 0})
                .y;
        }
        if (target == Target::Line)
            return frame->Position().y + brimful::DrawController::LineSegmentLength * 0.5f;
        return frame->Position().y + brimful::PropTemplates::BlockSize * 0.5f;
    }

    WaterDrop* Drop(Vector2 at, Vector2 velocity) {
        auto* d = spawner->Spawn<WaterDrop>(brimful::WaterDropTemplate::PoolId, Vector3{at.x, at.y, 0},
                                            Quaternion{});
        d->Initialize(0, {0, 0, 1, 1});
        d->rig2D->SetVelocity(velocity);
        drops.push_back(d);
        sides.emplace_back(slabs.size(), 0);
        touched.push_back(false);
        return d;
    }

    // Which side of each slab every drop is on (-1, +1; 0 while inside it or not yet seen), and the count
    // of crossings within a slab's length.
    void Watch() {
        for (size_t i = 0; i < drops.size(); ++i) {
            const Vector3 w = drops[i]->transform()->Position();
            const Vector3 p = frame->InverseTransformPoint(w);
            const float at[2] = {p.x, p.y};
            for (size_t s = 0; s < slabs.size(); ++s) {
                const Slab& slab = slabs[s];
                const float across = at[slab.axis], along = at[1 - slab.axis] - slab.alongCenter;
                if (s == 0 && std::fabs(along) < slab.halfLength && across > slab.low &&
                    across < slab.high + 1.0f)
                    touched[i] = true;
                const int side = across < slab.low ? -1 : across > slab.high ? 1 : 0;
                if (side == 0) continue;
                int& last = sides[i][s];
                if (last != 0 && side != last) {
                    // Crossed since it was last seen clear of the slab: through it if within its length.
                    const Vector2 from = lastClear[i][s];
                    const float fromAcross = slab.axis == 0 ? from.x : from.y;
                    const float fromAlong = (slab.axis == 0 ? from.y : from.x) - slab.alongCenter;
                    const float edge = last < 0 ? slab.low : slab.high;
                    const float t = (edge - fromAcross) / (across - fromAcross);
                    const float crossAlong = fromAlong + (along - fromAlong) * t;
                    if (std::fabs(crossAlong) < slab.halfLength) ++through;
                }
                last = side;
                lastClear.resize(drops.size(), std::vector<Vector2>(slabs.size()));
                lastClear[i][s] = {p.x, p.y};
            }
        }
    }

    void Run() {
        const TunnelCase c = GetParam();
        const float speed = c.speed == kFastest ? 0.98f * PhysicsWorld::Get().MaxSpeed(kStep) : c.speed;
        slabs = Build(c.target);
        lastClear.assign(0, {});
        const float halfLength = slabs[0].halfLength;
        auto step = [&] {
            Frames(1);
            lastClear.resize(drops.size(), std::vector<Vector2>(slabs.size()));
            Watch();
        };
        if (c.how == Throw::Struck) {
            // A layer of drops comes to rest on the target first.
            const float top = TopNow(c.target);
            for (float x = -halfLength + kRadius * 1.5f; x < halfLength - kRadius * 1.5f; x += kRadius * 2.2f)
                Drop({x, top + kRadius * 1.2f}, {0, 0});
            for (int i = 0; i < 50; ++i)
                step();
        }
        // Three drops a frame, 60 in all, from just above the target (or the resting layer).
        const float start = TopNow(c.target) + (c.how == Throw::Struck ? 4.0f : 1.5f) * kRadius * 2.0f;
        for (int i = 0; i < 60; ++i) {
            const float x = -halfLength * 0.7f + halfLength * 0.7f * static_cast<float>(i % 3) +
                            0.013f * static_cast<float>(i % 7);
            Drop({x, start}, {0, -speed});
            if (i % 3 == 2) step();
        }
        for (int i = 0; i < 100; ++i)
            step();
    }

    std::vector<Slab> slabs;
    Transform* frame = nullptr;
    std::vector<WaterDrop*> drops;
    std::vector<std::vector<int>> sides;
    std::vector<bool> touched;
    std::vector<std::vector<Vector2>> lastClear;
    int through = 0;
};

TEST_P(WaterTunnelTest, NoDropPassesThrough) {
    Run();
    EXPECT_EQ(through, 0) << "of " << drops.size() << " drops";
    // The drops did come down onto the target (water runs off a line or a block afterwards).
    int met = 0;
    for (bool m : touched)
        met += m ? 1 : 0;
    EXPECT_GT(met, static_cast<int>(drops.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WaterTunnelTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TunnelCase>& info) {
                             return ::testing::PrintToString(info.param);
                         });

}  // namespace
}  // namespace drawingtest
