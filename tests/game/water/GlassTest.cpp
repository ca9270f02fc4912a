/*
 * Puts glasses made from the glass prefab into a test level and checks how drops in their triggers
 * turn into a volume and a mood, how the loaded data picks the colour, and how a change of skin
 * keeps the mood. A glass gets its data first, then a frame in which it starts; drops are added
 * after that and counted during later frames. Faces are told apart by comparing sprite pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/items/SleepStart.h"
#include "game/water/Glass.h"
#include "game/water/GlassSkin.h"
#include "game/water/GlassTemplate.h"

using namespace engine;
using brimful::Glass;
using brimful::GlassSkin;
using brimful::WaterDrop;

namespace watertest {
namespace {

// Shared set-up for the glass tests: a started glass with given data, and drops placed exactly
// where a trigger looks for them.
class GlassTest : public WaterTest {
protected:
    // Without gravity a drop stays in the trigger it was put in, so the volume does not change
    // while frames run.
    void SetUp() override { Physics2D::SetGravity({0, 0}); }

    Glass* MakeGlass(const std::string& data, Vector2 at = {0, 0}) {
        // Inside this class the plain name GlassTemplate means the method below, which is why the
        // type of that name is written with brimful:: in front.
        GameObject* go = Instantiate(GlassTemplate(), nullptr, {at.x, at.y, 0}, Quaternion{});
        Glass* g = go->GetComponent<Glass>();
        g->Deserialize(data);
        Frames(1);  // Start: the glass turns kinematic, dresses and starts blinking
        return g;
    }
    static Prefab GlassTemplate() { return Resources::Load(brimful::GlassTemplate::Path); }
    // A still drop in the middle of trigger i.
    WaterDrop* DropIn(Glass* g, int trigger, int colour) {
        // The trigger's world position is used, so the drop lands in it wherever the glass was
        // placed.
        Vector3 p = g->triggers[static_cast<size_t>(trigger)]->transform()->Position();
        return Drop({p.x, p.y}, colour, true);
    }
};

TEST_F(GlassTest, TheTemplateIsWiredAsTheGlassExpects) {
    Glass* g = MakeGlass(R"({"lockRotation":true,"colorDataIndex":7,"colorDataName":"Blue"})");
    EXPECT_EQ(g->triggers.size(), static_cast<size_t>(brimful::GlassTemplate::TriggerCount));
    for (auto& t : g->triggers)
        EXPECT_TRUE(t->IsTrigger());
    EXPECT_NE(g->transform()->Find("Face"), nullptr);
    EXPECT_NE(g->transform()->Find("Particle"), nullptr);
    EXPECT_EQ(g->transform()->Find("WaterMask")->gameObject()->Layer(), LayerMask::NameToLayer("Water"));
    // The name decides the index; the marker wears the colour.
    EXPECT_EQ(g->data.colorDataIndex, Blue);
    EXPECT_EQ(g->glassColor->color, colors->colorData[Blue].color);
    EXPECT_TRUE(g->rb->IsKinematic());
    EXPECT_TRUE(g->rb->FreezeRotation());
    EXPECT_EQ(g->face->sprite, g->faceSad);
    // The text written back holds the index found from the name: 7 went in, 1 comes out.
    EXPECT_EQ(g->Serialize(), R"({"lockRotation":true,"colorDataIndex":1,"colorDataName":"Blue"})");
    // A started glass is held kinematic until Simulate hands it over to the physics.
    g->sleepStart->Simulate();
    EXPECT_FALSE(g->rb->IsKinematic());
}

TEST_F(GlassTest, TheFirstDropFoundDecidesATrigger) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    // Red is found first (made first); the blue drop behind it does not count.
    DropIn(g, 0, Red);
    DropIn(g, 0, Blue);
    for (int i = 1; i < 4; ++i)
        DropIn(g, i, Blue);
    // Trigger 0 counts as red and the other three as blue, so the volume is 3 / 4 = 0.75 although
    // all four hold a blue drop.
    Frames(2);
    EXPECT_FLOAT_EQ(g->Volume(), 0.75f);
    EXPECT_FALSE(g->IsSmiling());
}

TEST_F(GlassTest, ThreeOfFourTriggersGiveThreeQuartersAndTheExcitedFace) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    EXPECT_TRUE(g->IsBlinking());
    EXPECT_FLOAT_EQ(g->Volume(), 0.0f);
    for (int i = 0; i < 3; ++i)
        DropIn(g, i, Blue);
    Frames(1);
    EXPECT_FLOAT_EQ(g->Volume(), 0.75f);
    EXPECT_TRUE(g->IsExcited());
    EXPECT_FALSE(g->IsBlinking());
    EXPECT_FALSE(g->IsSmiling());
}

TEST_F(GlassTest, AFullGlassSmilesAndKeepsSmilingWhenItsWaterDrains) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    std::vector<WaterDrop*> drops;
    for (int i = 0; i < 4; ++i)
        drops.push_back(DropIn(g, i, Blue));
    Frames(1);
    ASSERT_TRUE(g->IsSmiling());
    EXPECT_EQ(g->face->sprite, g->faceHappy);
    EXPECT_TRUE(g->particle->ActiveSelf());
    // The water is taken away to show that the smile does not follow the volume: after 30 more
    // frames, 0.6 s, the happy face is still on.
    for (WaterDrop* d : drops)
        spawner->Unspawn(d->gameObject());
    Frames(30);
    EXPECT_TRUE(g->IsSmiling());
    EXPECT_EQ(g->face->sprite, g->faceHappy);
    // Only a reset clears it.
    g->ResetState();
    EXPECT_FALSE(g->IsSmiling());
    EXPECT_EQ(g->face->sprite, g->faceSad);
    EXPECT_FALSE(g->particle->ActiveSelf());
}

TEST_F(GlassTest, AnUnknownColourIsNeverFilledAndKeepsTheMarkersTint) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    // Cleared so that the error found below can only come from loading "Teal".
    log_.Clear();
    g->Deserialize(R"({"colorDataName":"Teal"})");
    EXPECT_EQ(g->data.colorDataIndex, -1);
    EXPECT_TRUE(log_.HasError("Color Teal not found"));
    EXPECT_EQ(g->glassColor->color, colors->colorData[Blue].color);
    // One round per colour with every trigger in water of that colour only; -1 is what a pipe of an
    // unknown colour pours, and an unknown colour must not match an unknown colour.
    constexpr int kUnknown = -1;
    for (int c : {static_cast<int>(Red), static_cast<int>(Blue), static_cast<int>(Purple), kUnknown}) {
        SCOPED_TRACE("drop colour " + std::to_string(c));
        std::vector<WaterDrop*> drops;
        for (int i = 0; i < 4; ++i) {
            // The drop for the unknown round is made as an ordinary blue one and then given index
            // -1, the same value the glass now holds.
            WaterDrop* d = DropIn(g, i, c == kUnknown ? Blue : c);
            if (c == kUnknown) d->Initialize(kUnknown, Color::White());
            drops.push_back(d);
        }
        Frames(3);
        EXPECT_FLOAT_EQ(g->Volume(), 0.0f);
        EXPECT_FALSE(g->IsSmiling());
        // The first drop found decides a trigger, so drops left over from this round could hide
        // those of the next.
        for (WaterDrop* d : drops)
            spawner->Unspawn(d->gameObject());
        Frames(1);
    }
}

TEST_F(GlassTest, MalformedDataEndsTheLoad) {
    // MakeGlass is not used here, so that the expected exception is tied to the Deserialize call
    // alone.
    GameObject* go = Instantiate(GlassTemplate());
    EXPECT_THROW(go->GetComponent<Glass>()->Deserialize("{\"colorDataName\":"), std::runtime_error);
}

// A prefab that counts the copies alive.
int liveEffects = 0;
// Counts up in Awake and down in OnDestroy. A destroyed copy therefore still counts until the end
// of its frame, and the expected numbers below depend on that.
class EffectCounter : public Component {
public:
    BRIMFUL_COMPONENT(EffectCounter)
    void Awake() override { ++liveEffects; }
    void OnDestroy() override { --liveEffects; }
};

TEST_F(GlassTest, ReSkinningWhileSmilingKeepsTheHappyFaceAndMakesBothEffectsAgain) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    // The glass has to smile before it is dressed, because the happy effect is made only for a
    // smiling glass; a waiting one gets just the idle effect.
    g->ForceSmile();
    GlassSkin skin;
    // Every call makes a new sprite, so equal pointers prove that the right face was chosen even
    // though all the pictures look alike.
    auto pic = [] { return Sprite::Create(Texture::Create(4, 4, {255, 255, 255, 255})); };
    skin.glass = pic();
    skin.color = {0.5f, 0.5f, 0.5f, 1};
    skin.faceSadEyesOpened = pic();
    skin.faceSadEyesClosed = pic();
    skin.faceExcited = pic();
    skin.faceHappy = pic();
    skin.fxIdle = Prefab("Idle", [](GameObject& r) { r.AddComponent<EffectCounter>(); });
    skin.fxHappy = Prefab("Happy", [](GameObject& r) { r.AddComponent<EffectCounter>(); });
    liveEffects = 0;
    g->EquipGlass(skin);
    EXPECT_EQ(g->face->sprite, skin.faceHappy);
    EXPECT_EQ(g->glass->sprite, skin.glass);
    EXPECT_EQ(g->glass->color, skin.color);
    ASSERT_TRUE(g->fxIdleInstance);
    ASSERT_TRUE(g->fxHappyInstance);
    // After the next dressing this pointer serves only for comparing addresses. The old copy lives
    // until the end of that frame, so the new one cannot have taken its address.
    GameObject* idle = g->fxIdleInstance.Get();
    EXPECT_EQ(idle->transform()->Parent(), g->transform());
    EXPECT_EQ(liveEffects, 2);
    // Dressing again replaces both copies.
    g->EquipGlass(skin);
    // For the rest of this frame two old and two new copies exist; running it removes the old pair
    // and leaves 2.
    Frames(1);
    EXPECT_EQ(liveEffects, 2);
    EXPECT_NE(g->fxIdleInstance.Get(), idle);
    EXPECT_EQ(g->face->sprite, skin.faceHappy);
    // An excited glass stays excited in the new skin; a waiting one shows the new waiting face.
    g->ResetState();
    EXPECT_EQ(liveEffects, 3);  // the idle copy made again; the old ones go at the end of the frame
    Frames(1);
    EXPECT_EQ(liveEffects, 1);
    // The excited face is set by hand, with no water in the glass, so EquipGlass has to read the
    // mood from the sprite being shown. Only the excited picture differs in the other skin, so the
    // check below fails if the old one is kept.
    g->face->sprite = g->faceExcited;
    GlassSkin other = skin;
    other.faceExcited = pic();
    g->EquipGlass(other);
    EXPECT_EQ(g->face->sprite, other.faceExcited);
}

TEST_F(GlassTest, TheWaitingFaceBlinksInRealTime) {
    Glass* g = MakeGlass(R"({"colorDataName":"Blue"})");
    std::vector<bool> closed;
    for (int i = 0; i < 300; ++i) {  // 6 s: at least one blink
        Frames(1);
        closed.push_back(g->face->sprite == g->faceSadClose);
    }
    EXPECT_NE(std::find(closed.begin(), closed.end(), true), closed.end());
    // A blink must be short: of 300 samples, one per frame of 0.02 s, at least 201 have to show
    // another face than the closed one.
    EXPECT_GT(std::count(closed.begin(), closed.end(), false), 200);
}

}  // namespace
}  // namespace watertest
