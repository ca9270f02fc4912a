#include "game/economy/CosmeticGlass.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/economy/Cosmetics.h"
#include "game/level/Global.h"
#include "game/util/Art.h"

namespace brimful {

namespace {

std::shared_ptr<engine::Sprite> Load(std::string_view folder, const std::string& name, float w, float h) {
    return Art::LoadSprite(std::string(folder) + name, w, h);
}

// The canvas of an outline picture: its viewBox, or the body box itself when it has none or it cannot be
// read (a missing file gets its error line from the texture loader).
struct Canvas {
    float x = 0.0f, y = 0.0f;
    float w = CosmeticGlass::BodyBoxWidth, h = CosmeticGlass::BodyBoxHeight;
};

Canvas ReadCanvas(const std::string& path) {
    Canvas c;
    std::ifstream in(path, std::ios::binary);
    if (!in) return c;
    // The root element comes first; a comment before it is short.
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t open = head.find("<svg");
    if (open == std::string::npos) return c;
    const size_t close = head.find('>', open);
    const std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
    static const std::regex viewBox(
        R"re(viewBox\s*=\s*["']\s*([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)[\s,]+([-+0-9.eE]+)\s*["'])re");
    std::smatch m;
    if (!std::regex_search(tag, m, viewBox)) return c;
    try {
        Canvas v{std::stof(m[1].str()), std::stof(m[2].str()), std::stof(m[3].str()), std::stof(m[4].str())};
        // A canvas must hold the whole body box; anything else is drawn as the body box alone.
        if (!(v.w > 0.0f && v.h > 0.0f) || v.x > 0.0f || v.y > 0.0f ||
            v.x + v.w < CosmeticGlass::BodyBoxWidth || v.y + v.h < CosmeticGlass::BodyBoxHeight)
            return c;
        return v;
    } catch (const std::exception&) {
        return c;
    }
}

}  // namespace

bool CosmeticGlass::IsVisible() const {
    return Cosmetics::HasItem(Cosmetics::Type::Glass, Id());
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadGlassSprite(float widthUnits, float heightUnits) const {
    const std::string name = std::string(Global::ResourcesCosmeticsGlassPath) + resourcesName;
    const Canvas c = ReadCanvas(Art::Path(name));
    const float scaleX = widthUnits / BodyBoxWidth, scaleY = heightUnits / BodyBoxHeight;
    const int w = std::max(1, static_cast<int>(std::lround(c.w * scaleX * Art::PixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(c.h * scaleY * Art::PixelsPerUnit)));
    std::shared_ptr<engine::Texture> t = Art::LoadTexture(name, w, h);
    // A missing outline still shows a glass-sized plain picture.
    if (!t) return Art::LoadSprite(name, widthUnits, heightUnits);
    // The body's middle is the glass's origin, wherever the ornaments reach; the pivot counts up from
    // the bottom.
    const engine::Vector2 pivot{(BodyBoxWidth * 0.5f - c.x) / c.w, 1.0f - (BodyBoxHeight * 0.5f - c.y) / c.h};
    return engine::Sprite::Create(
        t, pivot, Art::PixelsPerUnit * static_cast<float>(t->Height()) / static_cast<float>(h));
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadFaceSadEyesOpenedSprite(float widthUnits,
                                                                           float heightUnits) const {
    return Load(Global::ResourcesCosmeticsFacePath, faceSadEyesOpened, widthUnits, heightUnits);
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadFaceSadEyesClosedSprite(float widthUnits,
                                                                           float heightUnits) const {
    return Load(Global::ResourcesCosmeticsFacePath, faceSadEyesClosed, widthUnits, heightUnits);
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadFaceHappySprite(float widthUnits,
                                                                   float heightUnits) const {
    return Load(Global::ResourcesCosmeticsFacePath, faceHappy, widthUnits, heightUnits);
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadFaceExcitedSprite(float widthUnits,
                                                                     float heightUnits) const {
    return Load(Global::ResourcesCosmeticsFacePath, faceExcited, widthUnits, heightUnits);
}

}  // namespace brimful
