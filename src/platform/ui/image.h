// Image and RawImage: graphics that show a sprite or a whole texture.
#pragma once

#include <memory>

#include "platform/data/texture.h"
#include "platform/ui/graphic.h"

namespace mj {

// Shows a sprite tinted by color(); without a sprite it is a plain rectangle
// of its colour.
class Image : public Graphic {
public:
    enum class Type {
        Simple,  // the sprite stretched to the rectangle (or fitted, with preserveAspect)
        Sliced,  // the sprite's borders kept unscaled, the middle stretched
        Filled,  // only fillAmount of the sprite shown, by fillMethod
    };
    enum class FillMethod {
        Horizontal,  // from the left (fillOrigin 0) or the right (1)
        Vertical,    // from the bottom (fillOrigin 0) or the top (1)
        Radial360,   // a sweep around the centre, starting at the top
    };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // Simple images: fit the sprite inside the rectangle keeping its proportions.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool keep);

    // Sizes the object to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

// Shows a texture (downloaded pictures, head icons); uvRect picks the part
// shown, in texture fractions with (0, 0) at the bottom left.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);

    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);

    // Sizes the object to the texture's pixel size (nothing without a texture).
    void SetNativeSize();

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace mj
