/*
 * Both setters go through Show and differ only in the scale they pass: the adjustable field or a
 * fixed one.
 */
#include "table/base/ma_jiang_2d.h"

#include "platform/core/game_object.h"
#include "table/base/sprite_resources.h"

namespace mj {

void MaJiang_2D::SetValue(const std::string& value) { Show(value, imageLocalScale); }

void MaJiang_2D::SetValue2(const std::string& value) { Show(value, 0.9f); }

void MaJiang_2D::Show(const std::string& value, float scale) {
    if (value.empty()) return;
    // The rename comes before the picture check, so a tile without a picture still carries its
    // code as its name.
    if (gameObject()) gameObject()->SetName(value);
    Image* image = valueImage.get();
    if (!image) return;
    image->SetSprite(SpriteResources::FaceOf(value));
    image->SetNativeSize();
    image->gameObject()->SetLocalScale(scale);
}

}  // namespace mj
