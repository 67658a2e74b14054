// Transform3D: a position, rotation and scale in 3D space for the objects of a 3D scene, composed through the object tree.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace mj {

class GameObject;

// The 3D pose of an object relative to the nearest ancestor that has one
// (or the world). Objects of the 2D screens keep their own screen-pixel
// transform; only 3D scenes add this. Angles are degrees, applied about z,
// then x, then y; y is up and the space is right-handed.
class Transform3D : public Component {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // The object's Transform3D, added when it has none.
    static Transform3D* Of(GameObject* object);

    void SetLocalEuler(glm::vec3 degrees) { localRotation = FromEuler(degrees); }
    glm::vec3 localEuler() const { return ToEuler(localRotation); }

    // The nearest ancestor's Transform3D, or null for the world.
    Transform3D* Parent() const;
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 position() const;      // world position
    glm::quat rotation() const;      // world rotation
    glm::vec3 lossyScale() const;    // world scale (by axis lengths)
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);

    // Degrees about z, then x, then y.
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);
};

// Puts `object` under `parent` (null: a root of the scene). With
// `worldStays` its world position, rotation and scale are kept.
void SetParent3D(GameObject* object, GameObject* parent, bool worldStays = true);

}  // namespace mj
