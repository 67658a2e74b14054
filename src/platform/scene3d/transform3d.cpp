/*
 * Composes 3D poses up the object tree on demand. Nothing is cached, so each world query walks the
 * ancestors again and reflects their present local values. The world setters go the other way,
 * through the inverse of the parent's pose, and SetParent3D does the same for a whole pose around
 * a change of parent.
 */
#include "platform/scene3d/transform3d.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace mj {

Transform3D* Transform3D::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* t = object->GetComponent<Transform3D>()) return t;
    return object->AddComponent<Transform3D>();
}

Transform3D* Transform3D::Parent() const {
    GameObject* o = gameObject();
    // Ancestors without a Transform3D are skipped, so the result may sit several levels up.
    for (GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
        if (auto* t = p->GetComponent<Transform3D>()) return t;
    }
    return nullptr;
}

glm::mat4 Transform3D::LocalMatrix() const {
    // Read from right to left: a point is scaled, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform3D::WorldMatrix() const {
    const Transform3D* p = Parent();
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform3D::position() const { return glm::vec3(WorldMatrix()[3]); }

glm::quat Transform3D::rotation() const {
    const Transform3D* p = Parent();
    // Built from the quaternions rather than the world matrix, so scale can't distort it;
    // normalizing stops rounding from building up along the chain.
    return p ? glm::normalize(p->rotation() * localRotation) : localRotation;
}

glm::vec3 Transform3D::lossyScale() const {
    glm::mat4 m = WorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform3D::SetPosition(glm::vec3 world) {
    const Transform3D* p = Parent();
    localPosition = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform3D::SetRotation(glm::quat world) {
    const Transform3D* p = Parent();
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::quat Transform3D::FromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform3D::ToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; m[col][row]
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With this axis order -m[2][1] is the sine of x. Near x = 90 or -90 degrees its cosine
    // vanishes and y and z turn about the same axis, so z is set to 0 and y carries the combined
    // turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into 0 to 360: -90 becomes 270, while -0.0001 becomes 359.9999 and then 0,
    // so rounding noise doesn't read as a full turn.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0;
    }
    return deg;
}

void SetParent3D(GameObject* object, GameObject* parent, bool worldStays) {
    if (!object) return;
    Transform3D* t = Transform3D::Of(object);
    // The world pose has to be taken before the parent changes, since it is computed through the
    // current ancestors.
    glm::mat4 world = t->WorldMatrix();
    glm::quat worldRot = t->rotation();
    object->SetParent(parent, false);
    // If the object did not end up under the requested parent, its local values stay untouched.
    if (object->parent() != parent || !worldStays) return;
    const Transform3D* p = t->Parent();
    glm::mat4 local = p ? glm::inverse(p->WorldMatrix()) * world : world;
    t->localPosition = glm::vec3(local[3]);
    t->localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * worldRot) : worldRot;
    // Undoing the local rotation leaves the scale part, read as the lengths of the three columns.
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(t->localRotation)) * glm::mat3(local);
    t->localScale = {glm::length(unrotated[0]), glm::length(unrotated[1]), glm::length(unrotated[2])};
}

}  // namespace mj
