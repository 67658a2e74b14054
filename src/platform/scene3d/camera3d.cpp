/*
 * Turns a camera object's pose into view and projection matrices and converts points between world
 * and screen with them. Enabled cameras sit on a shared list from which Main picks. RayHitsBox
 * tests rays such as those of ScreenPointToRay against a box.
 */
#include "platform/scene3d/camera3d.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/scene3d/transform3d.h"

namespace mj {
namespace {

std::vector<Camera3D*>& Cameras() {
    static std::vector<Camera3D*> list;
    return list;
}

}  // namespace

// The camera enabled longest ago wins; turning a camera off and on again moves it to the end of
// the list.
Camera3D* Camera3D::Main() {
    for (Camera3D* c : Cameras()) {
        if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

void Camera3D::OnEnable() { Cameras().push_back(this); }
void Camera3D::OnDisable() { std::erase(Cameras(), this); }

glm::mat4 Camera3D::View() const {
    auto* t = gameObject() ? gameObject()->GetComponent<Transform3D>() : nullptr;
    if (!t) return glm::mat4(1.0f);
    // the camera's pose without its scale
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera3D::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), std::max(aspect, 0.01f), nearClip, farClip);
}

// Points behind the camera can get a screen position too, so check inFront before using it. y
// counts down from the top here, while ScreenPointToRay counts it up from the bottom.
Camera3D::Projected Camera3D::WorldToScreen(glm::vec3 world, int width, int height) const {
    Projected out;
    glm::vec4 eye = View() * glm::vec4(world, 1.0f);
    out.depth = -eye.z;
    out.inFront = out.depth > nearClip;
    glm::vec4 clip = Projection(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) * eye;
    if (std::abs(clip.w) < 1e-6f) return out;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    out.screen = {(ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height};
    return out;
}

// Unprojects the point on the near and far planes; the ray starts on the near plane, not at the
// camera.
Camera3D::Ray Camera3D::ScreenPointToRay(Vec2 point, int width, int height) const {
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    float nx = 2.0f * point.x / static_cast<float>(std::max(width, 1)) - 1.0f;
    float ny = 2.0f * point.y / static_cast<float>(std::max(height, 1)) - 1.0f;
    glm::mat4 inv = glm::inverse(Projection(aspect) * View());
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

float RayHitsBox(const Camera3D::Ray& ray, const glm::mat4& model, glm::vec3 half) {
    glm::mat4 inv = glm::inverse(model);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    // w is 0 so the direction is not moved, and it is not normalised, which keeps t equal to the
    // world distance for a unit direction.
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    // slab test in the box's space; the ray parameter is shared with world space
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) return -1;
            continue;
        }
        // From z 5 looking along -z at a half extent of 0.5, the values are 5.5 and 4.5; swapped,
        // the ray enters at 4.5.
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (tmax < 0) return -1;
    // A negative tmin means the ray starts inside the box, which counts as a hit at 0.
    return std::max(tmin, 0.0f);
}

}  // namespace mj
