/*
 * Plays sprite sequences by state name. Play records the start time, and Update derives the frame
 * from the time elapsed since then instead of counting updates, so a slow update skips frames
 * rather than stretching the animation.
 */
#include "platform/ui/animator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

void Animator::AddState(std::string name, std::vector<std::shared_ptr<Sprite>> frames, float frameTime, bool loop) {
    states.push_back({std::move(name), std::move(frames), frameTime, loop});
}

const Animator::State* Animator::Find(const std::string& name) const {
    for (auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

void Animator::Play(const std::string& name) {
    if (!Find(name)) {
        Log::Warning("animator of " + this->name() + " has no state " + name);
        return;
    }
    current_ = name;
    startTime_.value = Engine::Get().time();
    finished_.value = false;
    // -1 matches no frame, so ShowFrame(0) sets the sprite even if frame 0 was the last one shown.
    frame_.value = -1;
    ShowFrame(0);
}

void Animator::Stop() {
    current_.clear();
    frame_.value = 0;
    finished_.value = false;
}

void Animator::ShowFrame(int frame) {
    const State* s = Find(current_);
    if (!s || s->frames.empty()) return;
    if (frame == frame_.value) return;
    frame_.value = frame;
    Image* target = image.get();
    if (!target) target = GetComponent<Image>();
    if (target) target->SetSprite(s->frames[static_cast<size_t>(frame)]);
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (current_.empty() || finished_.value) return;
    const State* s = Find(current_);
    if (!s || s->frames.empty()) return;
    int n = static_cast<int>(s->frames.size());
    double elapsed = (Engine::Get().time() - startTime_.value) * speed;
    // The tiny addition keeps a quotient that rounding left just below a whole number from showing
    // the previous frame. A frame time of 0 gives n: a loop shows frame 0, a single play ends at
    // once.
    long index = s->frameTime > 0 ? static_cast<long>(std::floor(elapsed / s->frameTime + 1e-9)) : n;
    if (s->loop) {
        ShowFrame(static_cast<int>(index % n));
        return;
    }
    // With 4 frames of 0.25 s, 0.6 s gives index 2, and 1.1 s gives index 4, which ends the play
    // on frame 3.
    if (index < n) {
        ShowFrame(static_cast<int>(index));
        return;
    }
    ShowFrame(n - 1);
    finished_.value = true;
    // The name is copied and the finished flag set before the call, because a listener may call
    // Play and change both.
    std::string name = current_;
    onFinished.Invoke(name);
}

}  // namespace mj
