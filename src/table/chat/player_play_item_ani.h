// PlayerPlayItemAni: flies a thrown chat item from this seat to its target seat and bursts it there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"

namespace mj {

class GameObject;

class PlayerPlayItemAni : public Component {
public:
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kBurstSeconds = 1.0f;

    Handle<GameObject> startPos;             // where items leave from and land
    std::vector<Handle<Image>> aniImages;    // element i flies to display seat i
    std::vector<std::shared_ptr<Sprite>> sprites;  // item pictures by item number
    std::vector<std::string> itemGlyphs;           // the glyph drawn on each item picture (optional)
    std::vector<Color> itemColors;                 // and its tint (optional)
    Vec2 flightSize{64, 64};
    // The burst effects "itemAni" + item; copies are made at the target.
    std::vector<Handle<GameObject>> effectTemplates;

    // `msg` is "a" from "a" to "a" item; a throw to oneself or of another
    // shape shows nothing, nor does an item number outside the pictures.
    void ShowAni(const std::string& msg);

private:
    Task Burst(Handle<Image> picture, int item, Handle<GameObject> target);
};

}  // namespace mj
