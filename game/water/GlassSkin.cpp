#include "game/water/GlassSkin.h"

#include <map>
#include <string>

#include "game/economy/CosmeticGlass.h"
#include "game/water/GlassTemplate.h"

namespace brimful {

const GlassSkin& GlassSkin::Of(const CosmeticGlass& glass) {
    // Skins are few and their pictures shared by every glass that wears them; a map keeps each one's
    // address fixed for the glasses that hold it.
    static std::map<std::string, GlassSkin> skins;
    auto found = skins.find(glass.Id());
    if (found != skins.end()) return found->second;
    GlassSkin s;
    const engine::Vector2 body = GlassTemplate::OuterSize();
    const engine::Vector2 face = GlassTemplate::FaceSize();
    s.glass = glass.LoadGlassSprite(body.x, body.y);
    s.color = glass.color;
    s.faceSadEyesOpened = glass.LoadFaceSadEyesOpenedSprite(face.x, face.y);
    s.faceSadEyesClosed = glass.LoadFaceSadEyesClosedSprite(face.x, face.y);
    s.faceExcited = glass.LoadFaceExcitedSprite(face.x, face.y);
    s.faceHappy = glass.LoadFaceHappySprite(face.x, face.y);
    return skins.emplace(glass.Id(), std::move(s)).first->second;
}

}  // namespace brimful
