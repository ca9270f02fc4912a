#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A picture in a rectangle: a sprite (or plain colour without one) tinted by the colour, drawn whole
// (simple) or in part by a fill amount (filled: a bar from one side, or a pie from one edge around the
// centre). Preserve aspect fits the sprite inside the rectangle without stretching it.
class Image : public Graphic {
public:
    BRIMFUL_COMPONENT(Image)

    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left (where the pie
    // starts).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // The picture drawn (none: a plain rectangle of the colour).
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // The origin as the number of the method's origin enumeration.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // Share shown, 0..1 (NaN counts as 0).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Pies turn clockwise from their origin unless this is off.
    bool FillClockwise() const { return clockwise_; }
    void SetFillClockwise(bool v) { clockwise_ = v; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // The rectangle actually drawn, in local space (the whole rectangle, or the fitted part with
    // preserve aspect).
    Rect DrawRect() const;

    // Sizes the rectangle to the sprite's pixel size (anchors drawn together at their lower corner);
    // nothing happens without a sprite.
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh, Color color) const override;

protected:
    // The sprite's size in pixels, its texture coordinates (v down) and its texture; a plain image
    // reports no size. Virtual so that tests and special images can stand in their own picture.
    virtual Vector2 SpriteSize() const;
    virtual void SpriteUV(Vector2& uvMin, Vector2& uvMax) const;
    virtual const Texture* SpriteTexture() const;

private:
    void FillBar(UIMesh& mesh, Rect r, Vector2 uvMin, Vector2 uvMax, Color color) const;
    void FillRadial(UIMesh& mesh, Rect r, Vector2 uvMin, Vector2 uvMax, Color color) const;

    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool clockwise_ = true;
    bool preserveAspect_ = false;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
