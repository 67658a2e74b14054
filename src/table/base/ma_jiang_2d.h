// MaJiang_2D: the face of one tile object; shows the sprite of a tile code and names the object after it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

namespace mj {

class MaJiang_2D : public Component {
public:
    Handle<Image> valueImage;     // the face picture
    float imageLocalScale = 1.0f;  // the face picture's scale after SetValue

    // Shows the tile of code text `value` (empty: ignored): the face sprite at
    // its native size and imageLocalScale, and the object renamed to `value`.
    void SetValue(const std::string& value);
    // The same at the fixed scale 0.9 (hand-result panels).
    void SetValue2(const std::string& value);

private:
    void Show(const std::string& value, float scale);
};

}  // namespace mj
