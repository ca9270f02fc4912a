#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/store/SecurePrefs.h"
#include "game/water/ColorSymbols.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"
#include "game/water/PipeMix.h"
#include "game/water/PipeMixTemplate.h"

using namespace engine;
using brimful::ColorSymbols;
using brimful::Glass;
using brimful::PipeMix;
using brimful::SecurePrefs;
using brimful::WaterDrop;

namespace watertest {
namespace {

// The test colours with symbols (Green has none) on an open store; glasses and pipes from their
// templates, without gravity.
class ColorSymbolsTest : public WaterTest {
protected:
    ColorSymbolsTest() {
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        colors->colorData[Red].symbol = "triangle";
        colors->colorData[Blue].symbol = "circle";
        colors->colorData[Purple].symbol = "diamond";
        colors->colorData[Yellow].symbol = "star";
        brimful::PipeMixTemplate::Register();
        Physics2D::SetGravity({0, 0});
    }
    ~ColorSymbolsTest() override {
        engine_.reset();
        SecurePrefs::Reset();
    }

    Glass* MakeGlass(const std::string& colour, Vector2 at = {0, 0}) {
        GameObject* go = Instantiate(Resources::Load(brimful::GlassTemplate::Path), nullptr, {at.x, at.y, 0},
                                     Quaternion{});
        Glass* g = go->GetComponent<Glass>();
        g->Deserialize(R"({"lockRotation":true,"colorDataIndex":0,"colorDataName":")" + colour + "\"}");
        return g;
    }
    PipeMix* MakePipe(const std::string& colour, float degrees = -90.0f) {
        GameObject* go = Instantiate(Resources::Load(brimful::PipeMixTemplate::Path), nullptr, {0, 5, 0},
                                     Quaternion::Euler(0, 0, degrees));
        PipeMix* p = go->GetComponent<PipeMix>();
        PipeMix::Data d;
        d.colorDataName = colour;
        p->Deserialize(engine::Json::ToText(d));
        return p;
    }
};

TEST_F(ColorSymbolsTest, TheSwitchIsOffUntilSetAndTellsEachChangeOnce) {
    EXPECT_FALSE(ColorSymbols::Enabled());
    std::vector<bool> heard;
    const int id = ColorSymbols::onChanged().Subscribe([&](bool on) { heard.push_back(on); });
    ColorSymbols::SetEnabled(true);
    ColorSymbols::SetEnabled(true);
    EXPECT_TRUE(SecurePrefs::GetBool(ColorSymbols::Key));
    ColorSymbols::SetEnabled(false);
    EXPECT_FALSE(SecurePrefs::GetBool(ColorSymbols::Key));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Without an open store there is nowhere to keep it: it stays off and nothing is told.
    SecurePrefs::Reset();
    ColorSymbols::SetEnabled(true);
    EXPECT_FALSE(ColorSymbols::Enabled());
    EXPECT_EQ(heard.size(), 2u);
    ColorSymbols::onChanged().Unsubscribe(id);
}

// Each glass's marker and each pipe's cap, for colours with and without a symbol and a colour the
// template does not have: nothing with the switch off, the colour's symbol once it is on (at once, in
// the running level), nothing again once it is off.
TEST_F(ColorSymbolsTest, MarkersAndCapsShowTheirColoursSymbolWhileTheSwitchIsOn) {
    struct Case {
        const char* colour;
        const char* symbol;
    };
    const std::vector<Case> cases = {
        {"Red", "triangle"}, {"Blue", "circle"}, {"Purple", "diamond"}, {"Green", ""}, {"Pink", ""}};
    std::vector<Glass*> glasses;
    std::vector<PipeMix*> pipes;
    for (size_t i = 0; i < cases.size(); ++i) {
        glasses.push_back(MakeGlass(cases[i].colour, {2.0f * static_cast<float>(i), 0}));
        pipes.push_back(MakePipe(cases[i].colour));
    }
    Frames(1);
    auto expectShown = [&](bool on) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].colour) + (on ? " on" : " off"));
            const std::string want = on ? cases[i].symbol : "";
            EXPECT_EQ(glasses[i]->MarkerSymbol(), want);
            EXPECT_EQ(pipes[i]->CapSymbol(), want);
            // Hidden means not drawn at all, not drawn clear.
            EXPECT_EQ(glasses[i]->markerSymbol->gameObject()->ActiveSelf(), !want.empty());
            EXPECT_EQ(pipes[i]->capSymbol->gameObject()->ActiveSelf(), !want.empty());
            EXPECT_EQ(glasses[i]->WaterSymbol(), "");
        }
    };
    expectShown(false);
    ColorSymbols::SetEnabled(true);
    expectShown(true);
    // Items made while it is on show theirs from the start.
    EXPECT_EQ(MakeGlass("Blue", {0, 4})->MarkerSymbol(), "circle");
    EXPECT_EQ(MakePipe("Purple")->CapSymbol(), "diamond");
    ColorSymbols::SetEnabled(false);
    expectShown(false);
}

// The water's symbol is the colour most of the glass's drops have now: it follows the water as it
// changes, counts no drop outside the glass, and is hidden while the glass is empty or the switch off.
TEST_F(ColorSymbolsTest, TheWaterShowsTheSymbolOfTheColourTheGlassHoldsNow) {
    Glass* g = MakeGlass("Purple");
    ColorSymbols::SetEnabled(true);
    Frames(1);
    EXPECT_EQ(g->HeldColorIndex(), -1);
    EXPECT_EQ(g->WaterSymbol(), "");
    EXPECT_EQ(g->MarkerSymbol(), "diamond");

    std::vector<WaterDrop*> red = {Drop({-0.3f, -0.5f}, Red, true), Drop({0.3f, -0.5f}, Red, true)};
    // Beside the glass and above its rim: not in it.
    Drop({0.9f, -0.5f}, Yellow, true);
    Drop({0.0f, 1.2f}, Yellow, true);
    Drop({-0.9f, 0.0f}, Yellow, true);
    Frames(1);
    EXPECT_EQ(g->HeldColorIndex(), Red);
    EXPECT_EQ(g->WaterSymbol(), "triangle");

    std::vector<WaterDrop*> blue = {Drop({-0.3f, -0.3f}, Blue, true), Drop({0.0f, -0.3f}, Blue, true),
                                    Drop({0.3f, -0.3f}, Blue, true)};
    Frames(1);
    EXPECT_EQ(g->WaterSymbol(), "circle");
    // The marker keeps the wanted colour's symbol whatever the glass holds.
    EXPECT_EQ(g->MarkerSymbol(), "diamond");

    for (WaterDrop* d : blue)
        d->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(g->WaterSymbol(), "triangle");

    // Green water has no symbol: none is shown, not the last one.
    for (WaterDrop* d : red)
        d->gameObject()->SetActive(false);
    Drop({0.0f, -0.5f}, Green, true);
    Frames(1);
    EXPECT_EQ(g->HeldColorIndex(), Green);
    EXPECT_EQ(g->WaterSymbol(), "");

    Drop({0.2f, -0.5f}, Yellow, true);
    Drop({-0.2f, -0.5f}, Yellow, true);
    Frames(1);
    EXPECT_EQ(g->WaterSymbol(), "star");
    ColorSymbols::SetEnabled(false);
    EXPECT_EQ(g->WaterSymbol(), "");
    Frames(1);
    EXPECT_EQ(g->WaterSymbol(), "");
}

TEST_F(ColorSymbolsTest, ACapsSymbolStandsUprightWhicheverWayThePipePoints) {
    ColorSymbols::SetEnabled(true);
    for (float degrees : {-90.0f, 0.0f, 45.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        PipeMix* p = MakePipe("Red", degrees);
        const Vector3 up = p->capSymbol->transform()->Up();
        EXPECT_NEAR(up.x, 0.0f, 1e-5f);
        EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace watertest
