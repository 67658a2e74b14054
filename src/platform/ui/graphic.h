// Graphic, Canvas, CanvasGroup and RectMask: the drawable base of the UI widgets and their draw order.
//
// How a renderer walks the tree (CollectDrawList() does exactly this and is
// what hit testing uses, so drawing and touching always agree):
// - Layers: graphics outside every canvas form the bottom layer; each root
//   canvas (an enabled Canvas with no enabled Canvas above it) and each nested
//   canvas with overrideSorting is a layer of its own. Canvas layers are drawn
//   in ascending sortingOrder; equal orders keep tree order.
// - Within a layer: depth-first tree order, a parent before its children,
//   earlier siblings before later ones, so later siblings are on top. Several
//   graphics on one object are drawn in component order.
// - Skipped: inactive objects (with their subtrees), disabled graphics, and the
//   subtrees of disabled Canvas components.
// - Geometry: a graphic fills its object's rectangle, centred on position(),
//   size() * lossyScale() wide and high, turned by worldRotationZ() degrees.
//   Positions are screen pixels, origin bottom left, y up.
// - Colour: Graphic::color() * tint() (the tint is set by buttons for their
//   pressed and disabled looks), alpha times the alphas of every CanvasGroup above.
// - Clipping: a RectMask clips its descendants to its own rectangle (nested
//   masks intersect); with showMaskGraphic false the mask's own graphic is not drawn.
// - Caching: version() of a graphic changes whenever something it draws
//   changes (colour, sprite, text, fill...); transforms are not versioned.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_event.h"
#include "platform/core/vec.h"

namespace mj {

// Axis-aligned rectangle; (x, y) is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static Rect FromCenter(Vec2 c, Vec2 size) { return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}; }
    static Rect Intersect(const Rect& a, const Rect& b);
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of an object in world space: its four corners (bottom left,
// top left, top right, bottom right) and their bounding rectangle.
std::array<Vec2, 4> WorldCorners(const GameObject* object);
Rect WorldBounds(const GameObject* object);

// Base of everything that draws. Hit tests go to the topmost enabled graphic
// with raycastTarget set under a point.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    void SetAlpha(float a);

    // Multiplier applied on top of color(): a button's pressed and disabled
    // looks, a toggle's hidden checkmark. White (no change) by default.
    Color tint() const { return tint_; }
    void SetTint(Color c);

    bool raycastTarget = true;

    // Changes whenever something this graphic draws changes.
    std::uint64_t version() const { return version_; }
    void SetDirty() { ++version_; }

    // color() * tint(), alpha also times every CanvasGroup alpha above.
    Color EffectiveColor() const;

    // The object's rectangle (see the note at the top of this file).
    std::array<Vec2, 4> worldCorners() const { return WorldCorners(gameObject()); }
    Rect worldRect() const { return WorldBounds(gameObject()); }

    // True when the screen point lies on this graphic (rotation and scale included).
    virtual bool Raycast(Vec2 screenPoint) const;

private:
    Color color_{};
    Color tint_{};
    std::uint64_t version_ = 1;
};

// Marks the root of a screen-space UI tree. A root canvas also fits its
// design resolution to the screen: its object is placed at the screen
// centre, scaled by scale() and sized screen / scale(), so its children are
// laid out in design pixels around the centre.
class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // scale = scaleFactor
        ScaleWithScreenSize,  // scale from referenceResolution and screenMatchMode
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // log-blend of the width and height ratios by matchWidthOrHeight
        Expand,              // min(width ratio, height ratio): the design area always fits
        Shrink,              // max of the two ratios: the screen is always covered
    };

    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvas: sorted by its own sortingOrder
    bool fitToScreen = true;       // root canvas: place and scale to the screen

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // for ConstantPixelSize

    // Scale for a screen of the given size under the settings above.
    float ScaleFor(float screenWidth, float screenHeight) const;
    float scale() const { return ScaleFor(static_cast<float>(screenWidth()), static_cast<float>(screenHeight())); }

    bool isRootCanvas() const;
    Canvas* rootCanvas();  // the outermost enabled canvas above or at this one
    // Places a root canvas on the screen: when enabled and at the start of
    // every frame (an enabled canvas makes sure the event system exists).
    void ApplyScaler();

    void OnEnable() override;

private:
    static int screenWidth();
    static int screenHeight();
};

// Fades and blocks a subtree: alpha multiplies every graphic below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;     // false: selectables below are not interactable
    bool blocksRaycasts = true;   // false: graphics below are not hit
    bool ignoreParentGroups = false;
};

// Clips the graphics below its object to its rectangle (and hit tests too).
class RectMask : public Component {
public:
    bool showMaskGraphic = true;
};

// One graphic to draw, in draw order.
struct DrawItem {
    Graphic* graphic = nullptr;
    Color color;              // EffectiveColor() of the graphic
    bool visible = true;      // false: not drawn (a hidden mask graphic), still hit
    bool clipped = false;     // true: clip to `clip`
    Rect clip;                // world rectangle of the masks above
    bool raycastable = true;  // raycastTarget and no CanvasGroup above blocks
    const Canvas* canvas = nullptr;  // the layer's canvas; null outside canvases
    int sortingOrder = 0;
};

// Every graphic to draw this frame, back to front (see the note above).
std::vector<DrawItem> CollectDrawList();

// Alpha of every CanvasGroup above and at `object` multiplied; whether a group
// there blocks raycasts or makes selectables non-interactable.
float GroupAlpha(const GameObject* object);
bool GroupsAllowInteraction(const GameObject* object);

}  // namespace mj
