/*
 * Starts a coroutine that sets one sprite per frameTime for the first animation of the given name;
 * an unknown name does nothing.
 */
#include "table/seats/dice_ani.h"

namespace mj {

void DiceAni::PlayAni(const std::string& ani) {
    for (const SpriteAni& a : anis) {
        if (a.name == ani) {
            StartCoroutine(Play(a.frames));
            return;
        }
    }
}

void DiceAni::PlayerCurrent() { PlayAni(currentani); }

// Taking the frames by value gives the suspended coroutine its own list, independent of `anis`.
Task DiceAni::Play(std::vector<std::shared_ptr<Sprite>> frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (Image* image = mimage.get()) image->SetSprite(frames[i]);
        if (i + 1 < frames.size()) co_await WaitForSeconds(frameTime);
    }
}

}  // namespace mj
