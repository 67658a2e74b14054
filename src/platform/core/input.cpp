/*
 * Injected events wait in queues until BeginFrame turns them into the down, held and up sets that
 * queries read during the frame.
 */
#include "platform/core/input.h"

#include "platform/core/engine.h"

namespace mj {

bool Input::GetKeyDown(KeyCode key) { return Engine::Get().input().down(key); }
bool Input::GetKey(KeyCode key) { return Engine::Get().input().held(key); }
bool Input::GetKeyUp(KeyCode key) { return Engine::Get().input().up(key); }

void Input::PressKey(KeyCode key) {
    queuedDown_.insert(key);
    releaseNext_.insert(key);
}
void Input::KeyDown(KeyCode key) { queuedDown_.insert(key); }
void Input::KeyUp(KeyCode key) { queuedUp_.insert(key); }

void Input::BeginFrame() {
    down_.clear();
    up_.clear();
    // Releases go before presses, so a held key queued for both reports up and down in one frame.
    for (KeyCode k : queuedUp_) {
        if (held_.erase(k)) up_.insert(k);
    }
    queuedUp_.clear();
    for (KeyCode k : queuedDown_) {
        if (held_.insert(k).second) down_.insert(k);
    }
    queuedDown_.clear();
}

void Input::EndFrame() {
    for (KeyCode k : releaseNext_) {
        if (!down_.count(k)) continue;
        // Queued here, the release of a pressed key shows in the next frame.
        queuedUp_.insert(k);
    }
    std::erase_if(releaseNext_, [this](KeyCode k) { return down_.count(k) > 0; });
}

}  // namespace mj
