/*
 * Checks that the catalogue's glass skins find their pictures and that an outline's SVG viewBox
 * gives the sprite its size and pivot. The first test loads the shipped art and then a skin with
 * no art, reading the captured log to tell the two apart. The second redirects the asset root to a
 * scratch folder, writes one small SVG per case and loads it through CosmeticGlass. The redirect
 * has to be in place before a sprite is loaded, and the fixture undoes it afterwards.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EconomyFixture.h"
#include "engine/platform/AppPaths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"

using namespace brimful;
using economytest::EconomyTest;

namespace {

namespace fs = std::filesystem;

TEST_F(EconomyTest, EveryCatalogueSkinHasItsFivePicturesInTheArtFolder) {
    for (const CosmeticGlass& g : Cosmetics::AllGlasses()) {
        SCOPED_TRACE(g.Id());
        const std::shared_ptr<engine::Sprite> pictures[] = {
            g.LoadGlassSprite(1.3f, 1.6f), g.LoadFaceSadEyesOpenedSprite(0.8f, 0.48f),
            g.LoadFaceSadEyesClosedSprite(0.8f, 0.48f), g.LoadFaceExcitedSprite(0.8f, 0.48f),
            g.LoadFaceHappySprite(0.8f, 0.48f)};
        for (const auto& p : pictures) {
            ASSERT_TRUE(p);
            ASSERT_TRUE(p->texture());
        }
    }
    // Asserted before the missing skin below is loaded, because that load logs this very text.
    EXPECT_FALSE(log_.Contains("could not be loaded"));
    // The check sees a missing picture: it is named in an error line, and a plain picture of the
    // glass's size stands in.
    const CosmeticGlass missing("glass-none", 0, engine::Color::White(), "none_ornament_outline", "none");
    const auto plain = missing.LoadGlassSprite(1.3f, 1.6f);
    EXPECT_TRUE(log_.Contains("could not be loaded"));
    EXPECT_TRUE(log_.Contains("none_ornament_outline"));
    ASSERT_TRUE(plain);
    EXPECT_NEAR(plain->size().x, 1.3f, 1e-4f);
    EXPECT_NEAR(plain->size().y, 1.6f, 1e-4f);
}

// Outline pictures written into a scratch art folder.
class OutlineCanvasTest : public EconomyTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder. The
    // directories are made here because an ofstream does not create missing parents.
    OutlineCanvasTest() {
        root_ = fs::temp_directory_path() / ("brimful_outlines_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Art" / "Cosmetics" / "Glasses");
        engine::AppPaths::SetStreamingAssets(root_.string());
    }
    // The error_code overload of remove_all reports a failure instead of throwing, since an
    // exception leaving a destructor would end the program.
    ~OutlineCanvasTest() override {
        engine::AppPaths::SetStreamingAssets("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before a sprite reads it.
    void Write(const std::string& name, const std::string& svgAttributes) {
        std::ofstream(root_ / "Art" / "Cosmetics" / "Glasses" / (name + ".svg"))
            << "<!-- a test outline -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" " << svgAttributes
            << ">\n  <rect x=\"0\" y=\"0\" width=\"130\" height=\"160\" fill=\"#7fb4d8\"/>\n</svg>\n";
    }
    fs::path root_;
};

TEST_F(OutlineCanvasTest, TheViewBoxPlacesTheBodyAndAnythingElseDrawsTheBodyAlone) {
    struct Case {
        const char* what;
        const char* attributes;
        float width, height;  // world units, for a body of 1.3 x 1.6
        float pivotX, pivotY;
    };
    // The body covers 130 x 160 SVG units for 1.3 x 1.6 world units, so 100 units make 1. The
    // pivot is the body's centre (65, 80) within the viewBox, with y counted from the bottom. For
    // "-30 -50 190 230" the centre lies 65 + 30 = 95 from the left and 80 + 50 = 130 from the top,
    // giving 95/190 and 1 - 130/230. A box that does not contain the whole body is ignored.
    const Case cases[] = {
        {"no viewBox", R"(width="130" height="160")", 1.3f, 1.6f, 0.5f, 0.5f},
        {"the body box", R"(width="130" height="160" viewBox="0 0 130 160")", 1.3f, 1.6f, 0.5f, 0.5f},
        {"room on every side", R"(width="190" height="230" viewBox="-30 -50 190 230")", 1.9f, 2.3f,
         95.0f / 190.0f, 1.0f - 130.0f / 230.0f},
        {"commas and room above only", R"(viewBox='0,-40,130,200' width="130" height="200")", 1.3f, 2.0f,
         0.5f, 0.4f},
        {"not numbers", R"(width="130" height="160" viewBox="a b c d")", 1.3f, 1.6f, 0.5f, 0.5f},
        {"the body cut off", R"(width="130" height="160" viewBox="10 0 130 160")", 1.3f, 1.6f, 0.5f, 0.5f},
        {"smaller than the body", R"(width="130" height="160" viewBox="0 0 100 100")", 1.3f, 1.6f, 0.5f,
         0.5f},
        {"no size", R"(width="130" height="160" viewBox="-10 -10 0 0")", 1.3f, 1.6f, 0.5f, 0.5f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "outline" + std::to_string(n++);
        Write(name, c.attributes);
        const CosmeticGlass glass("glass-test", 0, engine::Color::White(), name, "face");
        const auto sprite = glass.LoadGlassSprite(1.3f, 1.6f);
        ASSERT_TRUE(sprite);
        // The tolerance allows about one SVG unit, 0.01 in world units.
        EXPECT_NEAR(sprite->size().x, c.width, 0.011f);
        EXPECT_NEAR(sprite->size().y, c.height, 0.011f);
        EXPECT_NEAR(sprite->pivot().x, c.pivotX, 0.01f);
        EXPECT_NEAR(sprite->pivot().y, c.pivotY, 0.01f);
    }
    // An unusable viewBox is not a failed load: the body is still drawn and no such error is
    // logged.
    EXPECT_FALSE(log_.Contains("could not be loaded"));
}

}  // namespace
