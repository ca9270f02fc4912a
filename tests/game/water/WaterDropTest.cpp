#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/water/BounceWater.h"
#include "game/water/WaterDestroyer.h"

using namespace engine;
using brimful::WaterDrop;

namespace watertest {
namespace {

struct DropState {
    int colour;
    std::vector<int> parts;
    bool settled;
};

struct ContactCase {
    const char* name;
    DropState s, o;
    // Expected afterwards.
    int sColour;
    std::vector<int> sParts;
    int oColour;
    std::vector<int> oParts;
};

class WaterDropContactTest : public WaterTest {
protected:
    void SetUp() override { Physics2D::SetGravity({0, 0}); }

    WaterDrop* Make(const DropState& st, Vector2 at) {
        WaterDrop* d = Drop(at, st.colour);
        d->waterCombinations = st.parts;
        d->color = colors->colorData[static_cast<size_t>(st.colour)].color;
        d->delayChangeColorDuration = st.settled ? 0.0f : d->maxDelayChangeColorDuration;
        return d;
    }
};

// The rule as a table: S is the drop whose step runs, O the drop it touches.
TEST_F(WaterDropContactTest, ContactRuleOverPureMixedAndSettlingDrops) {
    // A static array is the table itself, built once; a vector would first copy it out of a temporary
    // braced list, whose clean-up path GCC 12 misreads as reading unset members at -O3.
    static const ContactCase cases[] = {
        {"two pure drops with a row mix S only",
         {Red, {Red}, true},
         {Blue, {Blue}, true},
         Purple,
         {Red, Blue},
         Blue,
         {Blue}},
        {"the other order gives the same colour",
         {Blue, {Blue}, true},
         {Red, {Red}, true},
         Purple,
         {Blue, Red},
         Red,
         {Red}},
        {"a settling O can still be mixed with",
         {Red, {Red}, true},
         {Blue, {Blue}, false},
         Purple,
         {Red, Blue},
         Blue,
         {Blue}},
        {"same colour: nothing", {Red, {Red}, true}, {Red, {Red}, true}, Red, {Red}, Red, {Red}},
        {"no row: nothing", {Red, {Red}, true}, {Yellow, {Yellow}, true}, Red, {Red}, Yellow, {Yellow}},
        {"a mixed drop recolours a settled parent colour",
         {Purple, {Red, Blue}, true},
         {Blue, {Blue}, true},
         Purple,
         {Red, Blue},
         Purple,
         {Red, Blue}},
        {"a mixed drop leaves a settling parent colour",
         {Purple, {Red, Blue}, true},
         {Blue, {Blue}, false},
         Purple,
         {Red, Blue},
         Blue,
         {Blue}},
        {"a mixed drop and a third colour: nothing",
         {Purple, {Red, Blue}, true},
         {Yellow, {Yellow}, true},
         Purple,
         {Red, Blue},
         Yellow,
         {Yellow}},
        {"a pure drop meeting a mixed one: nothing",
         {Blue, {Blue}, true},
         {Purple, {Red, Blue}, true},
         Blue,
         {Blue},
         Purple,
         {Red, Blue}},
        {"a pure drop of a mixed drop's colour: nothing",
         {Purple, {Purple}, true},
         {Purple, {Red, Blue}, true},
         Purple,
         {Purple},
         Purple,
         {Red, Blue}},
        {"two mixed drops: nothing",
         {Purple, {Red, Blue}, true},
         {Green, {Blue, Yellow}, true},
         Purple,
         {Red, Blue},
         Green,
         {Blue, Yellow}},
        {"a drop never initialised counts as pure",
         {Red, {}, true},
         {Blue, {Blue}, true},
         Purple,
         {Blue},
         Blue,
         {Blue}},
    };
    float x = 0;
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaterDrop* s = Make(c.s, {x, 0});
        WaterDrop* o = Make(c.o, {x, 5});
        x += 2;
        s->ApplyContact(*o);
        EXPECT_EQ(s->ColorIndex(), c.sColour);
        EXPECT_EQ(s->WaterCombinations(), c.sParts);
        EXPECT_EQ(o->ColorIndex(), c.oColour);
        EXPECT_EQ(o->WaterCombinations(), c.oParts);
        // The logical colour follows at once; the sprite fades.
        EXPECT_EQ(s->GetColor(), colors->colorData[static_cast<size_t>(c.sColour)].color);
        EXPECT_EQ(o->GetColor(), colors->colorData[static_cast<size_t>(c.oColour)].color);
    }
}

TEST_F(WaterDropContactTest, TouchingDropsMixThenSpreadAndTheSpriteFadesOverOneAndAHalfSeconds) {
    WaterDrop* red = Drop({0, 0}, Red, true);
    WaterDrop* blue = Drop({0.1f, 0}, Blue, true);
    // Settle time (0.1 s): nothing yet.
    Frames(4);
    EXPECT_EQ(red->ColorIndex(), Red);
    EXPECT_EQ(blue->ColorIndex(), Blue);
    Frames(3);
    // Red's step runs first (created first) and mixes; in its next step it recolours Blue.
    EXPECT_EQ(red->ColorIndex(), Purple);
    Frames(2);
    EXPECT_EQ(blue->ColorIndex(), Purple);
    EXPECT_EQ(blue->WaterCombinations(), (std::vector<int>{Red, Blue}));
    // The sprite is on its way, not there.
    Color mid = red->spriteRendererColor->color;
    EXPECT_NE(mid, colors->colorData[Purple].color);
    Frames(80);  // 1.6 s
    EXPECT_EQ(red->spriteRendererColor->color, colors->colorData[Purple].color);
    // Initialize stops the fade and sets the colour at once.
    blue->Initialize(Yellow, colors->colorData[Yellow].color);
    EXPECT_EQ(blue->spriteRendererColor->color, colors->colorData[Yellow].color);
    Frames(1);
    EXPECT_EQ(blue->spriteRendererColor->color, colors->colorData[Yellow].color);
}

// Drops among their own colour leave out their query; a partner just within reach must still be found
// wherever the two stand, across cell borders and around zero included.
TEST_F(WaterDropContactTest, DropsCrowdedByTheirOwnColourStillMixAtTheEdgeOfReach) {
    const float reach = WaterDrop::kContactRadius + brimful::WaterDropTemplate::Radius - 0.005f;
    struct Case {
        Vector2 at, toPartner;
    };
    const std::vector<Case> cases = {{{0, 0}, {reach, 0}},
                                     {{0.179f, 0}, {reach, 0}},
                                     {{-0.001f, 0.3f}, {0, reach}},
                                     {{1.3f, -0.9f}, {-reach, 0}},
                                     {{2.0f, 2.0f}, {reach * 0.7f, reach * 0.7f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        std::vector<WaterDrop*> made;
        // Red all around, away from the partner's side.
        for (int i = 1; i <= 3; ++i)
            made.push_back(Drop(c.at - c.toPartner * (0.5f * static_cast<float>(i)), Red, true));
        WaterDrop* red = Drop(c.at, Red, true);
        WaterDrop* blue = Drop(c.at + c.toPartner, Blue, true);
        made.push_back(red);
        made.push_back(blue);
        Frames(10);
        EXPECT_EQ(red->ColorIndex(), Purple);
        EXPECT_EQ(blue->ColorIndex(), Purple);
        for (WaterDrop* d : made)
            spawner->Unspawn(d->gameObject());
    }
}

// The neighbour query holds 16 colliders, the drop's own among them: a mixing partner beyond them is
// not seen in that step.
TEST_F(WaterDropContactTest, OnlyTheFirstSixteenColliderFoundAreConsidered) {
    struct Case {
        int fillers;
        int expected;
    };
    for (Case c : {Case{14, Purple}, Case{15, Red}}) {
        SCOPED_TRACE(c.fillers);
        WaterDrop* s = Drop({0, 0}, Red, true);
        s->delayChangeColorDuration = 0;
        std::vector<WaterDrop*> made{s};
        for (int i = 0; i < c.fillers; ++i)
            made.push_back(Drop({0.001f * static_cast<float>(i), 0.05f}, Yellow, true));
        made.push_back(Drop({0, -0.05f}, Blue, true));
        Frames(1);
        EXPECT_EQ(s->ColorIndex(), c.expected);
        for (WaterDrop* d : made)
            spawner->Unspawn(d->gameObject());
    }
}

TEST_F(WaterTest, CountFollowsEnablesAndDisabledDropsWaitAboveTheView) {
    const int before = WaterDrop::Count();
    WaterDrop* a = Drop({0, 0}, Red);
    Drop({1, 0}, Blue);
    EXPECT_EQ(WaterDrop::Count(), before + 2);
    EXPECT_EQ(WaterDrop::Enabled().size(), static_cast<size_t>(before + 2));
    spawner->Unspawn(a->gameObject());
    EXPECT_EQ(WaterDrop::Count(), before + 1);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    // Recycled drops keep their colour until a spawner initialises them.
    WaterDrop* again = spawner->Spawn<WaterDrop>(brimful::WaterDropTemplate::PoolId);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->ColorIndex(), Red);
}

TEST_F(WaterTest, TheDestroyerTakesDropsBackAndLetsOtherBodiesPass) {
    GameObject* zone = GameObject::Create("Destroyer");
    zone->transform()->SetPosition({0, -3, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    zone->AddComponent<brimful::WaterDestroyer>();

    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({1, 0, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});

    WaterDrop* d = Drop({0, 0}, Blue);
    const int before = WaterDrop::Count();
    Frames(60);
    EXPECT_FALSE(d->gameObject()->ActiveSelf());
    EXPECT_EQ(WaterDrop::Count(), before - 1);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_LT(crate->transform()->Position().y, -4.0f);  // fell through the zone
    // Back in its pool: the next spawn hands it out again.
    EXPECT_EQ(spawner->Spawn<WaterDrop>(brimful::WaterDropTemplate::PoolId), d);
}

TEST_F(WaterTest, ABouncingSurfaceKicksDropsBackUpAndLeavesOtherBodiesAlone) {
    GameObject* floor = GameObject::Create("Trampoline");
    floor->transform()->SetPosition({0, -2, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({6, 0.2f});
    floor->AddComponent<brimful::BounceWater>();
    WaterDrop* d = Drop({-1, 0}, Blue);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({1, 0, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    float peak = -10;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        float y = d->transform()->Position().y;
        if (y < -1.8f) landed = true;
        if (landed) peak = std::max(peak, y);
    }
    // Dropped from 1.9 above the surface, it flies back up well above where it started.
    EXPECT_TRUE(landed);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 10.0f);
    // A crate just lands.
    EXPECT_NEAR(crate->transform()->Position().y, -1.75f, 0.05f);
}

// Sleeping water leaves out queries that found nothing to do, until a colour changes. In a row of sleeping
// drops (made last to first, so that the first one's step runs last), a mixed drop beside a drop of a
// colour it has no part in does nothing; once that drop is given one of its parts, the mixed drop
// spreads to it after its settle time, and the recoloured drop spreads on to the last drop of the row.
// Switches an object on in its own fixed step.
class EnableInStep : public Component {
public:
    BRIMFUL_COMPONENT(EnableInStep)
    GameObject* target = nullptr;
    void FixedUpdate() override {
        if (target) target->SetActive(true);
        target = nullptr;
    }
};

// Every drop steps at the first drop's turn among the fixed steps. A drop that a component switches on
// after that turn waits for the next physics step, as any component switched on during the steps does:
// the settled drop beside it mixes with it then, and the drop alone never changes.
TEST_F(WaterDropContactTest, ADropSwitchedOnAfterTheDropsStepMixesInTheNextStep) {
    WaterDrop* first = Drop({3, 0}, Red, true);
    first->delayChangeColorDuration = 0;
    auto* enabler = GameObject::Create("enabler")->AddComponent<EnableInStep>();
    WaterDrop* red = Drop({0, 0}, Red, true);
    red->delayChangeColorDuration = 0;
    WaterDrop* blue = Drop({0.1f, 0}, Blue, true);
    blue->gameObject()->SetActive(false);
    enabler->target = blue->gameObject();
    Frames(1);
    ASSERT_TRUE(blue->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(red->ColorIndex(), Red);
    Frames(1);
    EXPECT_EQ(red->ColorIndex(), Purple);
    EXPECT_EQ(first->ColorIndex(), Red);
}

TEST_F(WaterDropContactTest, SleepingWaterStillSpreadsOnceAColourChanges) {
    WaterDrop* last = Drop({0.2f, 0}, Red, true);
    WaterDrop* middle = Drop({0.1f, 0}, Green, true);
    WaterDrop* mixed = Drop({0, 0}, Purple, true);
    mixed->waterCombinations = {Red, Blue};
    WaterDrop* far = Drop({3, 0}, Yellow, true);
    const std::vector<WaterDrop*> all{last, middle, mixed, far};
    Frames(8);  // past the settle time
    for (WaterDrop* d : all)
        d->rig2D->Sleep();
    Frames(5);
    EXPECT_EQ(middle->ColorIndex(), Green);
    EXPECT_EQ(last->ColorIndex(), Red);
    // A colour given while everything sleeps (the drop stays asleep).
    middle->Initialize(Red, colors->colorData[Red].color);
    ASSERT_TRUE(middle->rig2D->IsSleeping());
    Frames(10);
    EXPECT_EQ(middle->ColorIndex(), Purple);
    EXPECT_EQ(middle->WaterCombinations(), (std::vector<int>{Red, Blue}));
    EXPECT_EQ(last->ColorIndex(), Purple);
    for (WaterDrop* d : all)
        EXPECT_TRUE(d->rig2D->IsSleeping());
}

}  // namespace
}  // namespace watertest
