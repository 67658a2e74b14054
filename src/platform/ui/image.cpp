/*
 * Holds what an image or raw image shows and raises the graphic's version when a setter brings a
 * different value, so that anything cached from the old state can be recognised as stale.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace mj {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetDirty();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == fillClockwise_) return;
    fillClockwise_ = clockwise;
    SetDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so 1.5 on an already full image counts as no change and
    // leaves the version alone.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetDirty();
}

void Image::SetPreserveAspect(bool keep) {
    if (keep == preserveAspect_) return;
    preserveAspect_ = keep;
    SetDirty();
}

void Image::SetNativeSize() {
    if (!sprite_ || !gameObject()) return;
    gameObject()->SetSize({static_cast<float>(sprite_->w()), static_cast<float>(sprite_->h())});
    SetDirty();
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetDirty();
}

void RawImage::SetUvRect(Rect uv) {
    if (uv == uvRect_) return;
    uvRect_ = uv;
    SetDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_ || !gameObject()) return;
    // Sizes to the part shown: a 256 x 128 texture with a uvRect 0.5 wide and 1 high gives 128 x
    // 128.
    gameObject()->SetSize({static_cast<float>(texture_->width()) * uvRect_.width,
                           static_cast<float>(texture_->height()) * uvRect_.height});
    SetDirty();
}

}  // namespace mj
