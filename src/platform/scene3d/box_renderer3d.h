// BoxRenderer3D: a textured, shaded box of a 3D scene, and the pass that draws every box through the main 3D camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/data/texture.h"
#include "platform/core/vec.h"

namespace mj {

class GameObject;
class Camera3D;

// A colour and, optionally, the part of a picture at `offset` of `tiling`
// size (both in texture units, 0..1 from the top left).
struct Material3D {
    Color color;
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 tiling{1.0f};
};

// A box of `size` centred on its object's Transform3D. Materials by index:
// 0 the four sides, 1 the -y face, 2 the +y face (the picture's top lies
// toward -z). A missing material draws in the sides' colour.
class BoxRenderer3D : public Component {
public:
    glm::vec3 size{1.0f};
    std::vector<Material3D> materials;
    // Boxes of a lower layer are drawn first (a floor under everything);
    // within a layer, farther faces first.
    int layer = 1;

    // The box's model matrix: its object's world matrix times the size.
    glm::mat4 Model() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // Every enabled box of the scene.
    static const std::vector<BoxRenderer3D*>& All();
};

// The box nearest to the camera under a screen point (pixels, origin bottom
// left) on a width x height screen, or null.
GameObject* PickBox(const Camera3D& camera, Vec2 screenPoint, int width, int height);

// Draws the boxes with the main camera under the canvases while it lives;
// one per 3D scene.
class Scene3DPass : public Component {
public:
    Scene3DPass() = default;
    Scene3DPass(const Scene3DPass&) = delete;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // What a frame would draw, summed up (camera and every box's pose and materials).
    static std::uint64_t Digest();

private:
    int pass_ = 0;
};

}  // namespace mj
