// DiceAni: plays one die's frame animations, named after the die values.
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

struct SpriteAni {
    std::string name;
    std::vector<std::shared_ptr<Sprite>> frames;
};

class DiceAni : public Component {
public:
    float frameTime = 0.05f;  // seconds per frame
    Handle<Image> mimage;
    std::vector<SpriteAni> anis;
    std::string currentani;

    // Shows the frames of the animation named `ani` in order; the last stays.
    void PlayAni(const std::string& ani);
    void PlayerCurrent();

private:
    Task Play(std::vector<std::shared_ptr<Sprite>> frames);
};

}  // namespace mj
