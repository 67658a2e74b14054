/*
 * Builds each tween from a function in two stages: the outer one reads the start value from the
 * Transform3D, and the inner one it returns writes the value for a progress k. Make wraps the pair
 * in a tween state and adds it to the TweenRunner, so calling a tween method changes no pose by
 * itself.
 */
#include "platform/scene3d/tween3d.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene3d/transform3d.h"
#include "platform/ui/tween_runner.h"

namespace mj {
namespace {

using Begin = std::function<std::function<void(float)>(Transform3D*)>;

// A null or destroyed object gives a warning and an empty Tween instead of an error, so callers
// need no check of their own.
Tween Make(GameObject* o, float duration, Begin begin) {
    if (!o || o->IsDestroyed()) {
        Log::Warning("tween of a missing object");
        return {};
    }
    Transform3D* t = Transform3D::Of(o);
    auto s = std::make_shared<detail::TweenState>();
    // The stage functions hold only the bare pointer t; the state's target is its link to the
    // component's lifetime.
    s->target = t->shared_from_this();
    s->object = o;
    s->startTime = Engine::Get().time();
    // A negative duration counts as 0.
    s->duration = std::max(0.0f, duration);
    s->begin = [t, begin = std::move(begin)] { return begin(t); };
    TweenRunner::Get().Add(s);
    return Tween(s);
}

// From k = 1 on the exact end value is returned, free of rounding and overshoot: from 2 to 6, k =
// 0.25 gives 3 and k = 1.1 gives 6.
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float k) { return k >= 1 ? b : a + (b - a) * k; }

}  // namespace

Tween Tweens3D::MoveLocal(GameObject* o, glm::vec3 to, float duration) {
    return Make(o, duration, [to](Transform3D* t) {
        glm::vec3 from = t->localPosition;
        return std::function<void(float)>([t, from, to](float k) { t->localPosition = Mix(from, to, k); });
    });
}

Tween Tweens3D::MoveLocalAxis(GameObject* o, int axis, float value, float duration) {
    // An axis out of range is pulled to the nearest one, so 5 moves z.
    axis = std::clamp(axis, 0, 2);
    return Make(o, duration, [axis, value](Transform3D* t) {
        float from = t->localPosition[axis];
        return std::function<void(float)>(
            [t, axis, from, value](float k) { t->localPosition[axis] = k >= 1 ? value : from + (value - from) * k; });
    });
}

Tween Tweens3D::MoveY(GameObject* o, float worldY, float duration) {
    return Make(o, duration, [worldY](Transform3D* t) {
        float from = t->position().y;
        return std::function<void(float)>([t, from, worldY](float k) {
            // The position is read again at each step, so x and z keep whatever else moves them,
            // and a moving parent doesn't shift the height.
            glm::vec3 p = t->position();
            p.y = k >= 1 ? worldY : from + (worldY - from) * k;
            t->SetPosition(p);
        });
    });
}

Tween Tweens3D::RotateLocal(GameObject* o, glm::quat to, float duration) {
    return Make(o, duration, [to](Transform3D* t) {
        glm::quat from = t->localRotation;
        // slerp takes the shorter way round, so a turn of 270 degrees about an axis runs as 90
        // degrees the other way.
        return std::function<void(float)>(
            [t, from, to](float k) { t->localRotation = k >= 1 ? to : glm::normalize(glm::slerp(from, to, k)); });
    });
}

Tween Tweens3D::RotateLocal(GameObject* o, glm::vec3 euler, float duration) {
    return RotateLocal(o, Transform3D::FromEuler(euler), duration);
}

}  // namespace mj
