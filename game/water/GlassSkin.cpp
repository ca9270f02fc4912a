#include "game/water/GlassSkin.h"

#include "game/util/Art.h"
#include "game/water/GlassTemplate.h"

namespace brimful {

const GlassSkin& GlassSkin::Default() {
    static const GlassSkin skin = [] {
        GlassSkin s;
        const engine::Vector2 body = GlassTemplate::OuterSize();
        const engine::Vector2 face = GlassTemplate::FaceSize();
        s.glass = Art::LoadSprite("glass_outline", body.x, body.y);
        s.faceSadEyesOpened = Art::LoadSprite("Water_emote_boy-01", face.x, face.y);
        s.faceSadEyesClosed = Art::LoadSprite("Water_emote_boy-02", face.x, face.y);
        s.faceExcited = Art::LoadSprite("Water_emote_boy-03", face.x, face.y);
        s.faceHappy = Art::LoadSprite("Water_emote_boy-04", face.x, face.y);
        return s;
    }();
    return skin;
}

}  // namespace brimful
