#include "game/economy/CosmeticGlass.h"

#include "game/economy/Cosmetics.h"
#include "game/level/Global.h"
#include "game/util/Art.h"

namespace brimful {

namespace {

std::shared_ptr<engine::Sprite> Load(std::string_view folder, const std::string& name, float w, float h) {
    return Art::LoadSprite(std::string(folder) + name, w, h);
}

}  // namespace

bool CosmeticGlass::IsVisible() const {
    return Cosmetics::HasItem(Cosmetics::Type::Glass, Id());
}

std::shared_ptr<engine::Sprite> CosmeticGlass::LoadGlassSprite(float widthUnits, float heightUnits) const {
    return Load(Global::ResourcesCosmeticsGlassPath, resourcesName, widthUnits, heightUnits);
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
