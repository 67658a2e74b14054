// Painter: anti-aliased shapes and text drawn in software onto a Texture (for the client's own sprites).
#pragma once

#include <string>

#include "platform/render/text_layout.h"
#include "platform/data/texture.h"
#include "platform/core/vec.h"

namespace mj {

// Coordinates are texture pixels, x right, y down, (0, 0) the top-left corner
// of the top-left pixel. Every shape blends over what is already there.
class Painter {
public:
    explicit Painter(Texture& target) : target_(target) {}

    void FillRect(float x, float y, float w, float h, Color c);
    // A rounded rectangle; `radius` is clamped to half the smaller side.
    void FillRoundRect(float x, float y, float w, float h, float radius, Color c);
    // The same with a top-to-bottom gradient.
    void FillRoundRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom);
    // A ring of `width` just inside the rounded rectangle's edge.
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c);
    // A blurred rounded rectangle, for soft shadows: full colour inside,
    // fading out over `blur` pixels around the edge.
    void SoftRoundRect(float x, float y, float w, float h, float radius, float blur, Color c);
    void FillCircle(float cx, float cy, float r, Color c);
    void StrokeCircle(float cx, float cy, float r, float width, Color c);
    // A filled triangle.
    void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);

    // Text centred on (cx, cy) (the box of its lines); returns its size.
    Vec2 DrawTextCentered(const std::string& text, float cx, float cy, int size, Color c, bool bold = false);
    // Text scaled to fit inside a w x h box centred on (cx, cy): the font size
    // is chosen so that the tallest glyph box fills the box without overflow.
    void DrawTextFit(const std::string& text, float cx, float cy, float w, float h, Color c, bool bold = false);

    // Source-over blend of one pixel with coverage `k` (0..1).
    void Blend(int x, int y, Color c, float k);

private:
    template <class Coverage>
    void Shade(float x0, float y0, float x1, float y1, Color c, Coverage coverage);
    void BlitSurface(struct SDL_Surface* s, int x, int y, Color tint);
    Texture& target_;
};

// Signed distance from (px, py) to a rounded rectangle centred on (cx, cy)
// with half sizes (hw, hh) and corner radius r: negative inside.
float RoundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float r);

}  // namespace mj
