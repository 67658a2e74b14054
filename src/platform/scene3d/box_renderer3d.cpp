/*
 * Draws the enabled boxes as flat-shaded quads under the canvases and finds the box under a screen
 * point. Boxes put themselves on one shared list while enabled; drawing, picking and the digest
 * all walk that list. Scene3DPass hands DrawBoxes and Digest to the renderer. DrawBoxes projects
 * the faces that look at the camera, sorts them and draws them in batches with SDL; there is no
 * depth buffer, so the sort order decides what covers what.
 */
#include "platform/scene3d/box_renderer3d.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/scene3d/camera3d.h"
#include "platform/scene3d/transform3d.h"

namespace mj {
namespace {

// Holds plain pointers it does not own, so a box must come off the list in OnDisable before it
// dies.
std::vector<BoxRenderer3D*>& Boxes() {
    static std::vector<BoxRenderer3D*> list;
    return list;
}

// Corners of a unit box face, counter-clockwise seen from outside, with
// the picture coordinates of each corner.
struct FaceDef {
    glm::vec3 normal;
    std::array<glm::vec3, 4> corners;
    std::array<glm::vec2, 4> uv;
    int material;
};

const std::array<FaceDef, 6>& Faces() {
    static const std::array<FaceDef, 6> faces = {{
        // +y: the picture, top toward -z
        {{0, 1, 0}, {{{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}}},
         {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, 2},
        // -y
        {{0, -1, 0}, {{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1},
        {{1, 0, 0}, {{{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0},
        {{-1, 0, 0}, {{{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0},
        {{0, 0, 1}, {{{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0},
        {{0, 0, -1}, {{{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0},
    }};
    return faces;
}

// One visible face in target pixels. depth is the mean distance of its corners along the view
// direction; texture is borrowed from the box's material for the length of the draw.
struct Quad {
    int layer = 0;
    float depth = 0;
    const Texture* texture = nullptr;
    std::array<SDL_Vertex, 4> v{};
};

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void DrawBoxes(const UnderlayTarget& target) {
    Camera3D* camera = Camera3D::Main();
    if (!camera || target.width <= 0 || target.height <= 0) return;
    const glm::mat4 view = camera->View();
    const glm::mat4 proj = camera->Projection(static_cast<float>(target.width) / static_cast<float>(target.height));
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.0f, 0.55f));
    const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
    std::vector<Quad> quads;
    quads.reserve(Boxes().size() * 3);
    for (BoxRenderer3D* box : Boxes()) {
        if (!box->isActiveAndEnabled()) continue;
        const glm::mat4 model = box->Model();
        // The inverse transpose keeps normals perpendicular to their faces when the scale differs
        // by axis, as on a flat box.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        for (const FaceDef& f : Faces()) {
            glm::vec3 n = glm::normalize(normalMatrix * f.normal);
            glm::vec3 centre = glm::vec3(model * glm::vec4(f.normal * 0.5f, 1.0f));
            if (glm::dot(n, eye - centre) <= 0) continue;  // facing away
            Quad q;
            const Material3D* m = nullptr;
            // A box with one material uses it for all six faces, its picture included; a box with
            // none gets the default Color.
            if (f.material < static_cast<int>(box->materials.size())) m = &box->materials[f.material];
            else if (!box->materials.empty()) m = &box->materials[0];
            Color c = m ? m->color : Color{};
            // Light adds up to 0.45 to a base of 0.55: the +y face of an unturned box gets about
            // 0.93, a face turned away from the light 0.55.
            float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
            bool behind = false;
            float depth = 0;
            for (int i = 0; i < 4; ++i) {
                glm::vec4 clip = viewProj * model * glm::vec4(f.corners[i], 1.0f);
                // A face with a corner at or before the near plane is left out whole, since
                // dividing by a w near zero or below would throw the corner far off or mirror it.
                if (clip.w <= camera->nearClip) {
                    behind = true;
                    break;
                }
                glm::vec3 ndc = glm::vec3(clip) / clip.w;
                depth += clip.w;
                SDL_Vertex& v = q.v[i];
                // y is flipped because SDL counts down from the top: on 800 x 600, NDC (0, 0.5)
                // lands at (400, 150).
                v.position = {(ndc.x + 1.0f) * 0.5f * target.width, (1.0f - ndc.y) * 0.5f * target.height};
                v.color = {Channel(c.r * shade), Channel(c.g * shade), Channel(c.b * shade), Channel(c.a)};
                glm::vec2 uv = m ? m->offset + f.uv[i] * m->tiling : f.uv[i];
                v.tex_coord = {uv.x, uv.y};
            }
            if (behind) continue;
            q.depth = depth / 4;
            q.layer = box->layer;
            q.texture = m && m->texture ? m->texture.get() : nullptr;
            quads.push_back(q);
        }
    }
    // Blending needs the back-to-front order as well. The stable sort keeps faces of equal layer
    // and depth in list order, so they do not swap between frames while the list is unchanged.
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.depth > b.depth;
    });
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
    // consecutive quads of one picture go in one call
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    const Texture* current = nullptr;
    auto flush = [&] {
        if (verts.empty()) return;
        SDL_Texture* t = current ? target.texture(*current) : nullptr;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target.renderer, t, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        verts.clear();
        indices.clear();
    };
    for (const Quad& q : quads) {
        if (q.texture != current) {
            flush();
            current = q.texture;
        }
        // Indices count from the start of the batch: its second quad has base 4 and adds 4, 5, 6,
        // 4, 6, 7.
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), q.v.begin(), q.v.end());
        for (int i : kIndices) indices.push_back(base + i);
    }
    flush();
}

}  // namespace

// The size is applied to the unit box first, then the world matrix. Without a Transform3D the box
// sits at the world origin.
glm::mat4 BoxRenderer3D::Model() const {
    auto* t = gameObject() ? gameObject()->GetComponent<Transform3D>() : nullptr;
    glm::mat4 world = t ? t->WorldMatrix() : glm::mat4(1.0f);
    return glm::scale(world, size);
}

void BoxRenderer3D::OnEnable() { Boxes().push_back(this); }
// Does nothing when the box is not listed, so OnDestroy may call it again.
void BoxRenderer3D::OnDisable() { std::erase(Boxes(), this); }
const std::vector<BoxRenderer3D*>& BoxRenderer3D::All() { return Boxes(); }

// Ignores layers and tests whole boxes, so the smallest ray distance wins; on a tie the earlier
// box in the list stays.
GameObject* PickBox(const Camera3D& camera, Vec2 screenPoint, int width, int height) {
    Camera3D::Ray ray = camera.ScreenPointToRay(screenPoint, width, height);
    GameObject* best = nullptr;
    float bestT = 0;
    for (BoxRenderer3D* box : Boxes()) {
        if (!box->isActiveAndEnabled()) continue;
        float t = RayHitsBox(ray, box->Model(), glm::vec3(0.5f));
        if (t >= 0 && (!best || t < bestT)) {
            best = box->gameObject();
            bestT = t;
        }
    }
    return best;
}

void Scene3DPass::OnEnable() {
    if (!pass_) pass_ = AddUnderlayPass({DrawBoxes, &Scene3DPass::Digest});
}

// Zero in pass_ means not registered; resetting it makes a second call do nothing and lets
// OnEnable register again.
void Scene3DPass::OnDisable() {
    if (pass_) RemoveUnderlayPass(pass_);
    pass_ = 0;
}

std::uint64_t Scene3DPass::Digest() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    if (Camera3D* c = Camera3D::Main()) {
        glm::mat4 v = c->View();
        mix(&v, sizeof v);
        mix(&c->fieldOfView, sizeof c->fieldOfView);
    }
    for (BoxRenderer3D* box : Boxes()) {
        if (!box->isActiveAndEnabled()) continue;
        glm::mat4 m = box->Model();
        mix(&m, sizeof m);
        mix(&box->layer, sizeof box->layer);
        for (const Material3D& mat : box->materials) {
            mix(&mat.color, sizeof mat.color);
            mix(&mat.offset, sizeof mat.offset);
            const Texture* t = mat.texture.get();
            // The address and version() go in, not the pixels, which keeps the cost small for
            // large pictures.
            mix(&t, sizeof t);
            std::uint64_t version = t ? t->version() : 0;
            mix(&version, sizeof version);
        }
    }
    return h;
}

}  // namespace mj
