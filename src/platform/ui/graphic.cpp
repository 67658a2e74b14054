/*
 * Computes the rectangles, colours, canvas scale and back-to-front order that drawing and hit
 * testing of the UI share. CollectDrawList() walks the tree from the engine's root objects,
 * carries canvas, group and mask state downwards, and gathers graphics into layers that it sorts
 * and joins. Enabling a canvas first makes sure the event system exists, whose frame hook refits
 * root canvases, and then fits this one at once.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"

namespace mj {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::array<Vec2, 4> WorldCorners(const GameObject* object) {
    if (!object) return {};
    Vec2 half = object->size() * 0.5f;
    const Vec3 local[4] = {{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vec3 w = object->TransformPoint(local[i]);
        out[i] = {w.x, w.y};
    }
    return out;
}

// Takes the extremes of the four corners, so a 100 x 50 object turned by 90 degrees gives a 50 x
// 100 rectangle. A null object has four zero corners and gives an empty rectangle at the origin.
Rect WorldBounds(const GameObject* object) {
    auto c = WorldCorners(object);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- Graphic ----

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetDirty();
}

void Graphic::SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
}

void Graphic::SetTint(Color c) {
    if (c == tint_) return;
    tint_ = c;
    SetDirty();
}

Color Graphic::EffectiveColor() const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    c.a *= GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const GameObject* o = gameObject();
    if (!o) return false;
    Vec3 s = o->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    // Testing in the object's own space accounts for rotation and scale; passing the object's z
    // keeps the point in its plane. A zero scale cannot be inverted, hence the exit above.
    Vec3 local = o->InverseTransformPoint({screenPoint.x, screenPoint.y, o->position().z});
    Vec2 half = o->size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

// ---- Canvas ----

namespace {
Canvas* EnabledCanvas(const GameObject* o) {
    for (Canvas* c : o->GetComponents<Canvas>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}
}  // namespace

int Canvas::screenWidth() { return Screen::width(); }
int Canvas::screenHeight() { return Screen::height(); }

float Canvas::ScaleFor(float w, float h) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms gives a weighted geometric mean: ratios 2 and 1 with m = 0.5
            // give 2^0.5, about 1.41, not 1.5. The size check above keeps both ratios positive,
            // which log2 needs.
            return std::pow(2.0f, std::log2(rw) * (1 - m) + std::log2(rh) * m);
        }
    }
    return 1;
}

bool Canvas::isRootCanvas() const {
    const GameObject* o = gameObject();
    if (!o) return false;
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
        if (EnabledCanvas(p)) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    const GameObject* o = gameObject();
    for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
        // The loop does not stop at the first match, so the outermost enabled canvas wins.
        if (Canvas* c = EnabledCanvas(p)) found = c;
    }
    return found;
}

void Canvas::ApplyScaler() {
    GameObject* o = gameObject();
    if (!o || !fitToScreen || !isRootCanvas()) return;
    float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
    float s = ScaleFor(w, h);
    if (s <= 0) return;
    Vec3 parentScale = o->parent() ? o->parent()->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    // Dividing by the parent's world scale brings the canvas out at s on screen: s = 1.5 under a
    // parent scaled by 2 gives a local scale of 0.75.
    o->SetLocalScale(Vec3{div(s, parentScale.x), div(s, parentScale.y), div(1, parentScale.z)});
    o->SetPosition({w / 2, h / 2, o->position().z});
    o->SetSize({w / s, h / s});
}

void Canvas::OnEnable() {
    EventSystem::Get();  // its frame hook keeps root canvases fitted to the screen
    ApplyScaler();
}

// ---- groups ----

float GroupAlpha(const GameObject* object) {
    float a = 1;
    for (const GameObject* o = object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            // The group's own alpha is already in the product. Alpha 0.5 under a group of 0.8
            // gives 0.4, or 0.5 when the lower group ignores its parents.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group cut off from its parents can still
            // refuse for itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// ---- draw list ----

namespace {

// Passed by value down the walk, so what an object changes reaches its own subtree and not its
// siblings. clip has meaning when clipped is true.
struct WalkState {
    const Canvas* canvas = nullptr;
    int layer = 0;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

struct Layer {
    const Canvas* canvas;
    int order;
    std::vector<DrawItem> items;
};

void Walk(const GameObject* o, WalkState st, std::vector<Layer>& layers) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    auto canvases = o->GetComponents<Canvas>();
    if (!canvases.empty()) {
        Canvas* c = EnabledCanvas(o);
        if (!c) return;  // a disabled canvas hides its subtree
        // A nested canvas without overrideSorting keeps adding to the surrounding layer. The layer
        // is held as an index because push_back may move the vector's elements.
        if (!st.canvas || c->overrideSorting) {
            layers.push_back({c, c->sortingOrder, {}});
            st.layer = static_cast<int>(layers.size()) - 1;
        }
        st.canvas = c;
    }
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.blocks = g->blocksRaycasts;
        } else {
            st.alpha *= g->alpha;
            st.blocks = st.blocks && g->blocksRaycasts;
        }
    }
    RectMask* mask = nullptr;
    for (RectMask* m : o->GetComponents<RectMask>()) {
        if (m->enabled()) {
            mask = m;
            break;
        }
    }
    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        DrawItem item;
        item.graphic = g;
        Color c = g->color(), t = g->tint();
        item.color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * st.alpha};
        item.visible = !(mask && !mask->showMaskGraphic);
        // These are the masks above; the object's own mask joins after this loop, so it does not
        // cut its own graphics.
        item.clipped = st.clipped;
        item.clip = st.clip;
        item.raycastable = g->raycastTarget && st.blocks;
        const Layer& layer = layers[st.layer];
        item.canvas = layer.canvas;
        item.sortingOrder = layer.order;
        layers[st.layer].items.push_back(item);
    }
    if (mask) {
        Rect r = WorldBounds(o);
        st.clip = st.clipped ? Rect::Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    for (const GameObject* child : o->Children()) Walk(child, st, layers);
}

}  // namespace

std::vector<DrawItem> CollectDrawList() {
    std::vector<Layer> layers;
    layers.push_back({nullptr, 0, {}});
    Engine* e = Engine::Current();
    if (!e) return {};
    for (GameObject* root : e->Roots()) Walk(root, WalkState{}, layers);
    // Layer 0 stays out of the sort, so graphics outside canvases remain below even a negative
    // sortingOrder. Orders 5, -1, 5 become -1, 5, 5, with the two fives in tree order.
    std::stable_sort(layers.begin() + 1, layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<DrawItem> out;
    for (auto& l : layers) out.insert(out.end(), l.items.begin(), l.items.end());
    return out;
}

}  // namespace mj
