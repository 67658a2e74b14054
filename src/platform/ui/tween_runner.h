// TweenRunner: the per-engine list of running tweens, stepped by the event system's frame hook.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/tween.h"

namespace mj {

namespace detail {
struct TweenState {
    std::weak_ptr<EngineObject> target;  // the object or component tweened
    const GameObject* object = nullptr;  // for KillAll; compared only
    double startTime = 0;
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool done = false;
    float progress = 0;  // seconds past the delay, at most duration
    std::function<std::function<void(float)>()> begin;  // takes start values, returns the setter
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    bool TargetAlive() const;
    void Start();
    void Finish(bool runCompletion);
};
}  // namespace detail

class TweenRunner : public Component {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;

    static TweenRunner& Get();
    void Add(std::shared_ptr<detail::TweenState> t) { tweens_.push_back(std::move(t)); }
    void Step();
    const std::vector<std::shared_ptr<detail::TweenState>>& tweens() const { return tweens_; }

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace mj
