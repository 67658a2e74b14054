// Camera3D: a perspective camera for a 3D scene, projecting world points to the screen and screen points to rays.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace mj {

class GameObject;

// Looks along its object's local -z with local y up (its Transform3D).
class Camera3D : public Component {
public:
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 100.0f;

    // The first enabled camera of the scene, or null.
    static Camera3D* Main();

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;

    struct Projected {
        glm::vec2 screen{0.0f};  // pixels from the top left
        float depth = 0;         // distance along the view direction
        bool inFront = false;
    };
    Projected WorldToScreen(glm::vec3 world, int width, int height) const;

    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
    };
    // Through a screen point given as the engine's pointers give it (pixels,
    // origin bottom left).
    Ray ScreenPointToRay(Vec2 point, int width, int height) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

// Where a ray first enters a box of half sizes `half` centred at the origin of
// the space `model` maps from; the distance along the ray, or < 0 for a miss.
float RayHitsBox(const Camera3D::Ray& ray, const glm::mat4& model, glm::vec3 half);

}  // namespace mj
