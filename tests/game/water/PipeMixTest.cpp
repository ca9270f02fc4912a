#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "game/services/AudioManager.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/PipeMix.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterTemplates.h"

using namespace brimful;
using engine::GameObject;

namespace {

// A pipe of the shipped colours on a headless engine with the default spawner and its drop pool. Frames
// last 1/16 s and drops come every 1/16 s unless a test says otherwise (both exact in binary, so the
// timers add up without rounding).
class PipeMixTest : public enginetest::EngineTest {
protected:
    static constexpr double kFrame = 0.0625;

    PipeMixTest() : enginetest::EngineTest(kFrame) {
        ColorTemplate::SetCurrent(
            ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json"));
        WaterTemplates::Register();
        GameObject* root = GameObject::Create("Pools");
        spawner_ = std::make_unique<Spawner>(root->transform());
        spawner_->SetAsDefault();
        WaterTemplates::AddPools(*spawner_);
        PipeMix::SetWaterSortingOrder(PipeMix::FirstWaterSortingOrder);
    }
    ~PipeMixTest() override {
        spawner_.reset();
        engine_.reset();
        ColorTemplate::SetCurrent(nullptr);
    }

    // The data of a pipe at the origin pouring up its y axis; change what a test needs.
    static PipeMix::Data Data(int count) {
        PipeMix::Data d;
        d.velocity = 3.0f;
        d.spawnRadius = 0.0f;
        d.waterInterval = 0.0625f;
        d.waterCount = count;
        d.colorDataName = "Red";
        d.colorDataIndex = 1;
        return d;
    }

    // A bare pipe: the component, a sound source with a clip and an outlet at out, turned by outDegrees.
    PipeMix* MakePipe(const PipeMix::Data& data, engine::Vector3 out = {1.0f, 2.0f, 0.0f},
                      float outDegrees = 0.0f) {
        GameObject* go = GameObject::Create("PipeMix");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Silent("pour", 0.3f);
        source->playOnAwake = false;
        auto* pipe = go->AddComponent<PipeMix>();
        GameObject* outlet = GameObject::Create("Out", go->transform());
        outlet->transform()->SetPosition(out);
        outlet->transform()->SetEulerAngles({0.0f, 0.0f, outDegrees});
        pipe->outMarker = outlet;
        pipe->Deserialize(engine::Json::ToText(data));
        return pipe;
    }

    // The poured drops that are out of the pool now.
    static std::vector<WaterDrop*> Poured() {
        std::vector<WaterDrop*> out;
        GameObject* container = PipeMix::WaterContainer();
        if (!container) return out;
        for (engine::Transform* t : container->transform()->Children())
            if (t->gameObject()->ActiveSelf())
                if (auto* d = t->gameObject()->GetComponent<WaterDrop>()) out.push_back(d);
        return out;
    }

    // Runs frames one by one and counts the times the pipe's sound was started.
    int FramesCountingSounds(PipeMix* pipe, int frames) {
        int plays = 0;
        int voice = pipe->audioSource->MainVoice();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            int now = pipe->audioSource->MainVoice();
            if (now != 0 && now != voice) ++plays;
            voice = now;
        }
        return plays;
    }

    std::unique_ptr<Spawner> spawner_;
};

TEST_F(PipeMixTest, ThePipeIsClosedAfterLoadAndPoursOnlyWhileOpen) {
    PipeMix* pipe = MakePipe(Data(10));
    Frames(8);
    EXPECT_FALSE(pipe->IsOpened());
    EXPECT_TRUE(Poured().empty());
    pipe->Open();
    Frames(3);
    EXPECT_EQ(Poured().size(), 3u);
    pipe->Close();
    Frames(5);
    EXPECT_EQ(Poured().size(), 3u);
    EXPECT_EQ(pipe->WaterCount(), 7);  // closing keeps the budget
    pipe->Open();
    Frames(1);
    EXPECT_EQ(Poured().size(), 4u);
}

// The effects switch of the sound player silences the pipe's own source too: muted, a pouring pipe starts
// no sound; unmuted again, it sounds as before. The water pours either way.
TEST_F(PipeMixTest, MutedEffectsKeepThePouringPipeQuiet) {
    auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    audio->MuteSFX();
    PipeMix* pipe = MakePipe(Data(-1));
    pipe->Open();
    EXPECT_EQ(FramesCountingSounds(pipe, 16), 0);
    EXPECT_EQ(Poured().size(), 16u);
    audio->UnmuteSFX();
    EXPECT_EQ(FramesCountingSounds(pipe, 16), 4);
}

// A budget of 0 is silent, a budget of -1 never runs out, any other budget pours exactly that many.
struct BudgetCase {
    const char* name;
    int count;
    int frames;
    size_t drops;
    int countAfter;
    int plays;
};

// Test output names a case by what its budget is.
void PrintTo(const BudgetCase& c, std::ostream* os) {
    *os << c.name;
}

class PipeMixBudgetTest : public PipeMixTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(PipeMixBudgetTest, PoursAndSoundsAsTheBudgetAllows) {
    const BudgetCase& c = GetParam();
    PipeMix* pipe = MakePipe(Data(c.count));
    pipe->Open();
    int plays = FramesCountingSounds(pipe, c.frames);
    EXPECT_EQ(Poured().size(), c.drops);
    EXPECT_EQ(pipe->WaterCount(), c.countAfter);
    EXPECT_EQ(plays, c.plays);
    if (c.plays == 0) {
        EXPECT_EQ(pipe->SoundTimer(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, PipeMixBudgetTest,
                         // The sound comes every 0.25 s of pouring (4 frames); five drops pour for 5 frames.
                         ::testing::Values(BudgetCase{"NoWater", 0, 40, 0, 0, 0},
                                           BudgetCase{"Endless", -1, 200, 200, -1, 50},
                                           BudgetCase{"FiveDrops", 5, 40, 5, 0, 1},
                                           BudgetCase{"OtherNegative", -3, 20, 0, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipeMixTest, ALongFramePoursOneDropAndTheSurplusPoursOnTheFramesAfter) {
    PipeMix* pipe = MakePipe(Data(-1));
    pipe->Open();
    // One frame of four intervals, then frames of no time at all.
    Clock().SetAutoStep(0.25);
    Frames(1);
    EXPECT_EQ(Poured().size(), 1u);
    EXPECT_FLOAT_EQ(pipe->Interval(), 0.1875f);
    Clock().SetAutoStep(0.0);
    for (size_t expected = 2; expected <= 4; ++expected) {
        Frames(1);
        EXPECT_EQ(Poured().size(), expected);
    }
    Frames(5);
    EXPECT_EQ(Poured().size(), 4u);
    EXPECT_FLOAT_EQ(pipe->Interval(), 0.0f);
}

TEST_F(PipeMixTest, DropsLeaveAlongTheOutletsUpAxisAtTheVelocityInTheirColour) {
    // Outlet turned -90 degrees: its up axis is world +x.
    PipeMix* pipe = MakePipe(Data(1), {1.0f, 2.0f, 0.0f}, -90.0f);
    pipe->Open();
    Frames(1);
    std::vector<WaterDrop*> drops = Poured();
    ASSERT_EQ(drops.size(), 1u);
    WaterDrop* drop = drops[0];
    // Radius 0: exactly at the outlet.
    engine::Vector3 p = drop->transform()->Position();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    engine::Vector2 v = drop->rig2D->Velocity();
    EXPECT_NEAR(v.x, 3.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_EQ(drop->ColorIndex(), 1);
    EXPECT_EQ(drop->WaterCombinations(), std::vector<int>{1});
    EXPECT_EQ(drop->spriteRendererColor->color, ColorTemplate::Current()->GetColorFromName("Red"));
    EXPECT_EQ(drop->transform()->Parent(), PipeMix::WaterContainer()->transform());
}

TEST_F(PipeMixTest, EveryDropOfARadiusZeroPipeStartsAtTheOutletAndOthersWithinTheSquare) {
    PipeMix::Data still = Data(-1);
    PipeMix* exact = MakePipe(still, {-2.0f, 1.0f, 0.0f});
    PipeMix::Data spread = Data(-1);
    spread.spawnRadius = 0.25f;
    PipeMix* wide = MakePipe(spread, {2.0f, 1.0f, 0.0f});
    exact->Open();
    wide->Open();
    std::set<WaterDrop*> seen;
    bool offCentre = false;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        for (WaterDrop* d : Poured()) {
            if (!seen.insert(d).second) continue;
            // New this frame, so not moved by a physics step yet.
            engine::Vector3 p = d->transform()->Position();
            if (p.x < 0) {
                EXPECT_EQ(p.x, -2.0f);
                EXPECT_EQ(p.y, 1.0f);
            } else {
                EXPECT_LE(std::abs(p.x - 2.0f), 0.25f);
                EXPECT_LE(std::abs(p.y - 1.0f), 0.25f);
                offCentre = offCentre || p.x != 2.0f || p.y != 1.0f;
            }
        }
    }
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_TRUE(offCentre);
}

TEST_F(PipeMixTest, DrawOrdersCountDownFrom999To0AndWrapTo999) {
    std::vector<int> orders;
    for (int i = 0; i < 1001; ++i)
        orders.push_back(PipeMix::WaterSortingOrder());
    EXPECT_EQ(orders.front(), 999);
    EXPECT_EQ(orders[998], 1);
    EXPECT_EQ(orders[999], 0);  // the 1000th
    EXPECT_EQ(orders[1000], 999);
}

TEST_F(PipeMixTest, PouredDropsTakeTheSharedDrawOrderAcrossTheWrap) {
    PipeMix::SetWaterSortingOrder(2);
    PipeMix* a = MakePipe(Data(2), {-1.0f, 0.0f, 0.0f});
    PipeMix* b = MakePipe(Data(1), {1.0f, 0.0f, 0.0f});
    a->Open();
    b->Open();
    Frames(2);
    std::multiset<int> orders;
    for (WaterDrop* d : Poured())
        orders.insert(d->spriteRendererColor->sortingOrder);
    EXPECT_EQ(orders, (std::multiset<int>{1, 0, 999}));
}

TEST_F(PipeMixTest, ClearWatersGivesEveryPouredDropBackOnceAtDrawOrderZero) {
    PipeMix* pipe = MakePipe(Data(6));
    pipe->Open();
    Frames(6);
    std::vector<WaterDrop*> drops = Poured();
    ASSERT_EQ(drops.size(), 6u);
    // One drop went back already (as a destroyer gives them back): it stays under the container, idle.
    spawner_->Unspawn(drops[0]->gameObject());
    ASSERT_EQ(spawner_->GetPool("drop")->Bin().size(), 1u);

    PipeMix::ClearWaters();
    EXPECT_EQ(PipeMix::WaterContainer()->transform()->ChildCount(), 0);
    const auto& bin = spawner_->GetPool("drop")->Bin();
    EXPECT_EQ(bin.size(), 6u);
    std::set<GameObject*> distinct;
    for (const auto& h : bin)
        distinct.insert(h.Get());
    EXPECT_EQ(distinct.size(), 6u);  // no drop twice
    for (WaterDrop* d : drops) {
        EXPECT_FALSE(d->gameObject()->ActiveSelf());
        EXPECT_EQ(d->spriteRendererColor->sortingOrder, 0);
    }
    EXPECT_EQ(WaterDrop::Count(), 0);
    // Spawning again hands out six different drops.
    pipe->Close();
    PipeMix* again = MakePipe(Data(6));
    again->Open();
    Frames(6);
    std::set<WaterDrop*> fresh;
    for (WaterDrop* d : Poured())
        fresh.insert(d);
    EXPECT_EQ(fresh.size(), 6u);
}

TEST_F(PipeMixTest, ClearWatersWithoutContainerOrSpawnerDoesNoHarm) {
    PipeMix::ClearWaters();  // no pipe has made the container yet in this engine
    PipeMix* pipe = MakePipe(Data(2));
    pipe->Open();
    Frames(2);
    spawner_->Dispose();
    PipeMix::ClearWaters();
    EXPECT_EQ(PipeMix::WaterContainer()->transform()->ChildCount(), 0);
    EXPECT_TRUE(log_.HasError("No default spawner to give poured water back to"));
}

TEST_F(PipeMixTest, APipeWithoutDropsToPourSaysSoOnce) {
    spawner_->Dispose();
    PipeMix* pipe = MakePipe(Data(-1));
    pipe->Open();
    Frames(10);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1);
    EXPECT_TRUE(log_.Contains("has no \"drop\" to pour"));
}

TEST_F(PipeMixTest, TheNameDecidesTheColourAndTheIndex) {
    struct Case {
        const char* name;
        int storedIndex;
        int index;
        engine::Color color;
    };
    ColorTemplate* t = ColorTemplate::Current();
    const Case cases[] = {
        {"Blue", 0, 0, t->GetColorFromName("Blue")},
        // A stored index that disagrees with the name is corrected before the colour is taken.
        {"Red", 0, 1, t->GetColorFromName("Red")},
        {"Nothing", 2, -1, engine::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipeMix::Data d = Data(1);
        d.colorDataName = c.name;
        d.colorDataIndex = c.storedIndex;
        GameObject* go = GameObject::Create("PipeMix");
        auto* pipe = go->AddComponent<PipeMix>();
        auto* cap = GameObject::Create("Cap", go->transform())->AddComponent<engine::SpriteRenderer>();
        pipe->spriteRendererCap = cap;
        pipe->Deserialize(engine::Json::ToText(d));
        EXPECT_EQ(pipe->data.colorDataIndex, c.index);
        EXPECT_EQ(pipe->selectedColor, c.color);
        EXPECT_EQ(cap->color, c.color);
    }
    EXPECT_TRUE(log_.HasError("Color Nothing not found"));
}

TEST_F(PipeMixTest, MalformedDataEndsTheLoadAndEmptyDataKeepsTheTemplates) {
    GameObject* go = GameObject::Create("PipeMix");
    auto* pipe = go->AddComponent<PipeMix>();
    EXPECT_THROW(pipe->Deserialize("{\"velocity\": "), std::exception);
    EXPECT_THROW(pipe->Deserialize("[1, 2]"), std::exception);
    pipe->data.waterCount = 7;
    pipe->data.colorDataName = "Blue";
    pipe->Deserialize("");
    EXPECT_EQ(pipe->WaterCount(), 7);
    EXPECT_EQ(pipe->data.colorDataIndex, 0);
}

TEST_F(PipeMixTest, TheTemplateBuildsTheBodyFromTheLevelPointsAndFreezesItsCollider) {
    PipeMixTemplate::Register();
    GameObject* go = engine::Instantiate(PipeMixTemplate::Path);
    ASSERT_NE(go, nullptr);
    auto* pipe = go->GetComponent<PipeMix>();
    ASSERT_NE(pipe, nullptr);
    ASSERT_TRUE(pipe->spriteShape && pipe->legacyCollider && pipe->outMarker && pipe->spriteRendererCap &&
                pipe->audioSource);

    PipeMix::Data d = Data(3);
    d.points = {{0, {-2.0f, 0.0f}, {}, {}},
                {1, {-1.0f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.0f}},
                {0, {0.0f, 0.0f}, {}, {}}};
    std::string text = engine::Json::ToText(d);
    pipe->Deserialize(text);
    EXPECT_EQ(pipe->spriteShape->spline.GetPointCount(), 3);
    EXPECT_EQ(pipe->spriteShape->spline.GetTangentMode(1), engine::ShapeTangentMode::Continuous);
    EXPECT_EQ(pipe->legacyCollider->GenerationCount(), 0);
    Frames(1);
    // The frame after the spline was set: the collider follows it for one frame...
    EXPECT_TRUE(pipe->legacyCollider->UpdateCollider());
    EXPECT_GE(pipe->legacyCollider->GenerationCount(), 1);
    Frames(1);
    // ...and is then left as built.
    EXPECT_FALSE(pipe->legacyCollider->UpdateCollider());
    auto* edge = dynamic_cast<engine::EdgeCollider2D*>(pipe->legacyCollider->GeneratedCollider());
    ASSERT_NE(edge, nullptr);
    EXPECT_GT(edge->PointCount(), 3);
    EXPECT_EQ(pipe->spriteRendererCap->color, ColorTemplate::Current()->GetColorFromName("Red"));
    // Saving writes the spline back as it was read.
    EXPECT_EQ(pipe->Serialize(), text);

    // The template pours out of the body's end along the pipe's x axis.
    go->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    go->transform()->SetEulerAngles({0.0f, 0.0f, -90.0f});
    pipe->Open();
    Frames(1);
    std::vector<WaterDrop*> drops = Poured();
    ASSERT_EQ(drops.size(), 1u);
    engine::Vector2 v = drops[0]->rig2D->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, -3.0f, 1e-5f);
    EXPECT_NEAR(drops[0]->transform()->Position().y, 3.0f - PipeMixTemplate::OutletDistance, 1e-5f);
}

}  // namespace
