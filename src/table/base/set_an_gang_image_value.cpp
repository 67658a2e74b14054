/*
 * Looks the face up once and gives that one sprite to each picture whose handle still resolves.
 */
#include "table/base/set_an_gang_image_value.h"

#include "table/base/sprite_resources.h"

namespace mj {

void SetAnGangImageValue::SetChildrenValue(const std::string& val) {
    auto face = SpriteResources::FaceOf(val);
    for (auto& image : childern) {
        if (Image* i = image.get()) i->SetSprite(face);
    }
}

}  // namespace mj
