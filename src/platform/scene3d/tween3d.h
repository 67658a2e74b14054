// Tweens3D: timed moves and turns of 3D objects (their Transform3D), on the engine's game time like the 2D tweens.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/tween.h"

namespace mj {

class GameObject;

// Start values are taken when the delay ends; Tweens::KillAll(object) stops these too.
class Tweens3D {
public:
    static Tween MoveLocal(GameObject* object, glm::vec3 localPosition, float duration);
    // One axis (0 x, 1 y, 2 z) of the local position.
    static Tween MoveLocalAxis(GameObject* object, int axis, float value, float duration);
    // The world height only.
    static Tween MoveY(GameObject* object, float worldY, float duration);
    static Tween RotateLocal(GameObject* object, glm::quat localRotation, float duration);
    static Tween RotateLocal(GameObject* object, glm::vec3 localEulerDegrees, float duration);
};

}  // namespace mj
