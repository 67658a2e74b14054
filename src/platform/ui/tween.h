// Tweens: timed moves, scales, turns and fades of scene objects, stepped on the engine's game time.
//
//   Tweens::MoveLocalY(tile, 20, 0.2f).OnComplete([] { ... });
//   Tweens::KillAll(tile);
//
// Tweens advance at the start of each frame (the event system's frame hook),
// by game time: a tween made between frames or during a frame first moves in
// the next frame. Start values are taken when the delay ends. A tween whose
// target is destroyed ends silently (no completion). Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/vec.h"

namespace mj {

class Graphic;
class CanvasGroup;

enum class Ease {
    Linear,
};
float Evaluate(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A handle on a running tween; an empty or finished one ignores every call.
class Tween {
public:
    Tween() = default;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Runs once, after the final value is set.
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween where it is; with `complete`, jumps to the end value
    // and runs the completion first.
    void Kill(bool complete = false);

    bool IsActive() const;   // neither finished nor killed
    bool IsPlaying() const;  // active and past its delay
    float duration() const;
    float elapsed() const;   // seconds since the delay ended, at most duration()

    // Made by Tweens.
    explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<detail::TweenState> state_;
};

class Tweens {
public:
    static Tween Move(GameObject* object, Vec3 worldPosition, float duration);
    static Tween MoveLocal(GameObject* object, Vec3 localPosition, float duration);
    // One axis of the local position; the others stay as they are each frame.
    static Tween MoveLocalX(GameObject* object, float x, float duration);
    static Tween MoveLocalY(GameObject* object, float y, float duration);
    static Tween Scale(GameObject* object, Vec3 localScale, float duration);
    static Tween Scale(GameObject* object, float localScale, float duration);
    static Tween RotateLocal(GameObject* object, Vec3 localEulerAngles, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);

    // Stops every tween of the object (its fades included); with `complete`,
    // each jumps to its end and completes. Returns how many were running.
    static int KillAll(const GameObject* object, bool complete = false);
    static bool IsTweening(const GameObject* object);
    static int ActiveCount();
};

}  // namespace mj
