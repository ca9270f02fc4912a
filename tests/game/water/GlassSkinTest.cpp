#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "WaterFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/economy/Cosmetics.h"
#include "game/store/SecurePrefs.h"
#include "game/water/Glass.h"
#include "game/water/GlassSkin.h"
#include "game/water/GlassTemplate.h"

using namespace engine;
using brimful::CosmeticGlass;
using brimful::Cosmetics;
using brimful::Glass;
using brimful::GlassSkin;
using brimful::SecurePrefs;

namespace watertest {
namespace {

using T = Cosmetics::Type;

// The file name a sprite's picture came from, without folder or ".svg" ("" for none).
std::string PictureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->texture()) return "";
    std::string name = sprite->texture()->Name();
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (name.size() > 4 && name.ends_with(".svg")) name.resize(name.size() - 4);
    return name;
}

// Glasses in a headless level, with a fresh settings store in which the default skin is owned and worn.
class GlassSkinTest : public WaterTest {
protected:
    GlassSkinTest() {
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        Cosmetics::Initialize();
    }
    ~GlassSkinTest() override { SecurePrefs::Reset(); }

    Glass* MakeGlass() {
        GameObject* go = Instantiate(Resources::Load(brimful::GlassTemplate::Path));
        Glass* g = go->GetComponent<Glass>();
        g->Deserialize(R"({"colorDataName":"Blue"})");
        Frames(1);
        return g;
    }
    static void Wear(const std::string& id) {
        Cosmetics::UnlockItem(T::Glass, id);
        Cosmetics::UseItem(T::Glass, id);
    }
};

TEST_F(GlassSkinTest, ANewGlassWearsTheWornSkin) {
    struct Case {
        const char* id;
        const char* outline;
        const char* face;
    };
    const Case cases[] = {{"glass-boy", "glass_outline", "Water_emote_boy-01"},
                          {"glass-girl", "glass_outline", "Water_emote_girl-01"},
                          {"glass-dog", "dog_ornament_outline", "dog_default"},
                          {"glass-eskimo", "eskimo_ornament_outline", "eskimo_default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Wear(c.id);
        Glass* g = MakeGlass();
        const GlassSkin& skin = GlassSkin::Of(Cosmetics::GetGlass(c.id));
        EXPECT_EQ(g->glass->sprite, skin.glass);
        EXPECT_EQ(g->face->sprite, skin.faceSadEyesOpened);
        EXPECT_EQ(g->faceHappy, skin.faceHappy);
        EXPECT_EQ(PictureOf(g->glass->sprite), c.outline);
        EXPECT_EQ(PictureOf(g->face->sprite), c.face);
    }
}

TEST_F(GlassSkinTest, WearingAnotherSkinReDressesLiveGlassesInTheirMoods) {
    Glass* waiting = MakeGlass();
    Glass* smiling = MakeGlass();
    Glass* doomed = MakeGlass();
    smiling->ForceSmile();
    const int listeners = Cosmetics::GlassWorn().ListenerCount();
    Destroy(doomed->gameObject());
    Frames(1);
    EXPECT_EQ(Cosmetics::GlassWorn().ListenerCount(), listeners - 1);

    Wear("glass-penguin");
    EXPECT_EQ(PictureOf(waiting->glass->sprite), "penguin_ornament_outline");
    EXPECT_EQ(PictureOf(waiting->face->sprite), "penguin_default");
    EXPECT_EQ(PictureOf(smiling->glass->sprite), "penguin_ornament_outline");
    EXPECT_EQ(PictureOf(smiling->face->sprite), "penguin_happy");
    EXPECT_TRUE(smiling->IsSmiling());

    // The blinking goes on in the new skin's faces.
    bool blinked = false;
    for (int i = 0; i < 300 && !blinked; ++i) {
        Frames(1);
        blinked = PictureOf(waiting->face->sprite) == "penguin_blink";
    }
    EXPECT_TRUE(blinked);

    // A skin that is not owned is not put on: the glasses fall back to the default with the store.
    Cosmetics::UseItem(T::Glass, "glass-pharaoh");
    EXPECT_EQ(PictureOf(waiting->glass->sprite), "glass_outline");
    EXPECT_EQ(PictureOf(smiling->face->sprite), "Water_emote_boy-04");
    EXPECT_EQ(SecurePrefs::GetString(Cosmetics::CosmeticUsedKey(T::Glass)), "glass-boy");
}

TEST_F(GlassSkinTest, AnOrnamentedOutlineKeepsTheGlassBodyWhereThePlainOneIs) {
    // Every outline's body box lands on the glass's own box, whatever its ornaments add around it.
    const Vector2 outer = brimful::GlassTemplate::OuterSize();
    for (const CosmeticGlass& g : Cosmetics::AllGlasses()) {
        SCOPED_TRACE(g.Id());
        const auto sprite = GlassSkin::Of(g).glass;
        ASSERT_TRUE(sprite);
        const Rect b = sprite->bounds();
        EXPECT_LE(b.x, -outer.x * 0.5f + 1e-3f);
        EXPECT_LE(b.y, -outer.y * 0.5f + 1e-3f);
        EXPECT_GE(b.x + b.width, outer.x * 0.5f - 1e-3f);
        EXPECT_GE(b.y + b.height, outer.y * 0.5f - 1e-3f);
        // One picture pixel is a hundredth of a unit in every skin, so the body is not squeezed.
        EXPECT_NEAR(sprite->pixelsPerUnit(), 100.0f, 0.5f);
    }
}

// Alpha-blends a picture onto the sheet with its centre at (cx, cy) (pixels from the bottom-left).
void Paint(Texture& sheet, const Texture& picture, int cx, int cy) {
    const int x0 = cx - picture.Width() / 2, y0 = cy - picture.Height() / 2;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Color32 s = picture.GetPixel(x, y);
            if (s.a == 0) continue;
            const Color32 d = sheet.GetPixel(x0 + x, y0 + y);
            auto mix = [&](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>((a * s.a + b * (255 - s.a)) / 255);
            };
            sheet.SetPixel(x0 + x, y0 + y, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255});
        }
}

// A contact sheet of every skin in its four moods at the size a level shows it, written when
// BRIMFUL_SKIN_SHEET names a file (the skins are judged by eye). The water stands at the fill line in the
// excited and happy columns, as in a level.
TEST_F(GlassSkinTest, ContactSheetOfEverySkin) {
    const char* path = std::getenv("BRIMFUL_SKIN_SHEET");
    if (!path) GTEST_SKIP() << "set BRIMFUL_SKIN_SHEET=FILE.png to write the sheet";
    Glass* probe = MakeGlass();
    const Vector3 facePos = probe->face->transform()->LocalPosition();
    const auto& all = Cosmetics::AllGlasses();
    constexpr int kCell = 240, kColumns = 4;
    const int rows = static_cast<int>(all.size());
    auto sheet = Texture::Create(kCell * kColumns, kCell * rows, {196, 226, 240, 255});
    const Vector2 outer = brimful::GlassTemplate::OuterSize();
    for (int row = 0; row < rows; ++row) {
        const GlassSkin& skin = GlassSkin::Of(all[static_cast<size_t>(row)]);
        const std::shared_ptr<Sprite> faces[] = {skin.faceSadEyesOpened, skin.faceSadEyesClosed,
                                                 skin.faceExcited, skin.faceHappy};
        for (int col = 0; col < kColumns; ++col) {
            const int cx = col * kCell + kCell / 2;
            const int cy = (rows - 1 - row) * kCell + kCell / 2 - 10;
            if (col >= 2) {
                // Water from the inside bottom to the fill line.
                const int left = cx - static_cast<int>((outer.x * 0.5f - 0.1f) * 100);
                const int right = cx + static_cast<int>((outer.x * 0.5f - 0.1f) * 100);
                const int bottom = cy - static_cast<int>((outer.y * 0.5f - 0.1f) * 100);
                const int top = cy + static_cast<int>(brimful::GlassTemplate::FillLineY() * 100);
                for (int y = bottom; y < top; ++y)
                    for (int x = left; x < right; ++x)
                        sheet->SetPixel(x, y, {70, 130, 235, 255});
            }
            const Sprite& glass = *skin.glass;
            // The sprite's pivot is the glass's middle.
            const int gx = cx + static_cast<int>(glass.texture()->Width() * (0.5f - glass.pivot().x));
            const int gy = cy + static_cast<int>(glass.texture()->Height() * (0.5f - glass.pivot().y));
            Paint(*sheet, *glass.texture(), gx, gy);
            const Sprite& face = *faces[col];
            Paint(*sheet, *face.texture(), cx, cy + static_cast<int>(facePos.y * 100));
        }
    }
    EXPECT_TRUE(sheet->SavePng(path));
}

}  // namespace
}  // namespace watertest
