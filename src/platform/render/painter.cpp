/*
 * Rasterises shapes and text on the CPU by computing a coverage value for each pixel and blending
 * a colour into the target texture. Shape methods hand Shade a bounding box and a coverage
 * function; Shade samples it at pixel centres and passes positive results to Blend. Text takes
 * another path: it is rendered in white to an SDL surface, then BlitSurface tints it and sends its
 * pixels to the same Blend. Blend is thus the one place that reads and writes the texture, so
 * later calls paint over earlier ones.
 */
#include "platform/render/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/fonts.h"

namespace mj {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float RoundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // Without this clamp, a radius above a half side would make the inner box's half size
    // negative.
    r = std::min({r, hw, hh});
    float qx = std::abs(px - cx) - (hw - r);
    float qy = std::abs(py - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures points outside the inner box, the min term those inside it. With half
    // sizes 10 and 5 and r = 2, a point 13 right of the centre gives 5 + 0 - 2 = 3, and the centre
    // itself gives 0 - 3 - 2 = -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void Painter::Blend(int x, int y, Color c, float k) {
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height()) return;
    float sa = Clamp01(c.a * k);
    // Besides saving work, this keeps oa above zero for the divisions below.
    if (sa <= 0) return;
    std::uint32_t d = target_.GetPixel(x, y);
    float dr = ((d >> 24) & 0xFF) / 255.0f, dg = ((d >> 16) & 0xFF) / 255.0f, db = ((d >> 8) & 0xFF) / 255.0f,
          da = (d & 0xFF) / 255.0f;
    float oa = sa + da * (1 - sa);
    // Channels are stored unpremultiplied, hence the division by oa: half-opaque red over a fully
    // transparent pixel stays full red with alpha 0.5.
    float orr = (c.r * sa + dr * da * (1 - sa)) / oa;
    float og = (c.g * sa + dg * da * (1 - sa)) / oa;
    float ob = (c.b * sa + db * da * (1 - sa)) / oa;
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    target_.SetPixel(x, y, (byte(orr) << 24) | (byte(og) << 16) | (byte(ob) << 8) | byte(oa));
}

template <class Coverage>
void Painter::Shade(float x0, float y0, float x1, float y1, Color c, Coverage coverage) {
    // Clipping the box here keeps the loops short for shapes that lie mostly off the target.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(target_.width(), static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(target_.height(), static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            float k = coverage(x + 0.5f, y + 0.5f);
            if (k > 0) Blend(x, y, c, k);
        }
    }
}

void Painter::FillRect(float x, float y, float w, float h, Color c) {
    Shade(x, y, x + w, y + h, c, [&](float px, float py) {
        // Overlap of the pixel's one-unit span with the rectangle along x: with x = 2.25, the
        // pixel centred at 2.5 gets 3 - 2.25 = 0.75.
        float kx = Clamp01(std::min(px + 0.5f - x, x + w - (px - 0.5f)));
        float ky = Clamp01(std::min(py + 0.5f - y, y + h - (py - 0.5f)));
        return kx * ky;
    });
}

void Painter::FillRoundRect(float x, float y, float w, float h, float radius, Color c) {
    float cx = x + w / 2, cy = y + h / 2;
    // The box is padded by a pixel because coverage only reaches zero half a pixel outside the
    // edge.
    Shade(x - 1, y - 1, x + w + 1, y + h + 1, c, [&](float px, float py) {
        // Turns distance into a one-pixel ramp: 1 at half a pixel inside, 0.5 on the edge, 0 at
        // half a pixel outside.
        return Clamp01(0.5f - RoundRectDistance(px, py, cx, cy, w / 2, h / 2, radius));
    });
}

void Painter::FillRoundRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom) {
    float cx = x + w / 2, cy = y + h / 2;
    int iy0 = std::max(0, static_cast<int>(std::floor(y - 1)));
    int iy1 = std::min(target_.height(), static_cast<int>(std::ceil(y + h + 1)));
    // Shade takes a single colour, so each row is shaded by its own call, with bounds on whole
    // numbers so that no row is blended twice.
    for (int row = iy0; row < iy1; ++row) {
        // Sampled at the row's centre: for y = 0 and h = 10, the first row gets 0.05 and the last
        // 0.95. The clamp covers the padding rows.
        float t = h > 0 ? Clamp01((row + 0.5f - y) / h) : 0;
        Color c = Mix(top, bottom, t);
        Shade(x - 1, static_cast<float>(row), x + w + 1, static_cast<float>(row + 1), c, [&](float px, float py) {
            return Clamp01(0.5f - RoundRectDistance(px, py, cx, cy, w / 2, h / 2, radius));
        });
    }
}

void Painter::StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c) {
    float cx = x + w / 2, cy = y + h / 2;
    Shade(x - 1, y - 1, x + w + 1, y + h + 1, c, [&](float px, float py) {
        float d = RoundRectDistance(px, py, cx, cy, w / 2, h / 2, radius);
        float outer = Clamp01(0.5f - d);
        float inner = Clamp01(0.5f - (d + width));
        // Subtracts the shape shrunk by width from the full one. With width 3, a pixel at d = -1
        // gives 1 - 0 = 1, and one at d = -5 gives 1 - 1 = 0.
        return outer - inner;
    });
}

void Painter::SoftRoundRect(float x, float y, float w, float h, float radius, float blur, Color c) {
    float cx = x + w / 2, cy = y + h / 2;
    // The minimum avoids dividing by zero and leaves a ramp one pixel wide.
    blur = std::max(blur, 0.5f);
    Shade(x - blur, y - blur, x + w + blur, y + h + blur, c, [&](float px, float py) {
        float d = RoundRectDistance(px, py, cx, cy, w / 2, h / 2, radius);
        // Falls from 1 at blur pixels inside the edge to 0 at blur pixels outside, passing 0.5 on
        // the edge; the next line smooths both ends.
        float t = Clamp01(0.5f - d / (2 * blur));
        return t * t * (3 - 2 * t);
    });
}

void Painter::FillCircle(float cx, float cy, float r, Color c) {
    Shade(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c, [&](float px, float py) {
        return Clamp01(0.5f - (std::hypot(px - cx, py - cy) - r));
    });
}

void Painter::StrokeCircle(float cx, float cy, float r, float width, Color c) {
    Shade(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c, [&](float px, float py) {
        float d = std::hypot(px - cx, py - cy) - r;
        return Clamp01(0.5f - d) - Clamp01(0.5f - (d + width));
    });
}

void Painter::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Makes edge distances positive inside the triangle for either winding of the corners.
    float sign = area < 0 ? -1.0f : 1.0f;
    auto edge = [sign](Vec2 p, Vec2 q, float px, float py) {
        float len = std::hypot(q.x - p.x, q.y - p.y);
        if (len <= 0) return 0.0f;
        return sign * ((q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x)) / len;
    };
    Shade(x0 - 1, y0 - 1, x1 + 1, y1 + 1, color, [&](float px, float py) {
        // The smallest of the three distances belongs to the nearest edge line and is negative
        // outside the triangle.
        float d = std::min({edge(a, b, px, py), edge(b, c, px, py), edge(c, a, px, py)});
        return Clamp01(d + 0.5f);
    });
}

void Painter::BlitSurface(SDL_Surface* s, int x, int y, Color tint) {
    SDL_LockSurface(s);
    for (int sy = 0; sy < s->h; ++sy) {
        // Pixels are read as 32-bit values with alpha in the top byte; pitch is in bytes, so the
        // row offset is added before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            Uint32 p = row[sx];
            float a = (p >> 24) / 255.0f;
            if (a <= 0) continue;
            // The surface's alpha goes to Blend as coverage, where it multiplies the tint's alpha.
            Color c{((p >> 16) & 0xFF) / 255.0f * tint.r, ((p >> 8) & 0xFF) / 255.0f * tint.g, (p & 0xFF) / 255.0f * tint.b,
                    tint.a};
            Blend(x + sx, y + sy, c, a);
        }
    }
    SDL_UnlockSurface(s);
}

Vec2 Painter::DrawTextCentered(const std::string& text, float cx, float cy, int size, Color c, bool bold) {
    TextBlock block = TextBlock::Plain(text, size, Color{1, 1, 1, 1}, bold);
    block.align = TextHAlign::Center;
    SDL_Surface* s = RenderTextSurface(block);
    if (!s) return {};
    Vec2 sz{static_cast<float>(s->w), static_cast<float>(s->h)};
    BlitSurface(s, static_cast<int>(std::lround(cx - s->w / 2.0f)), static_cast<int>(std::lround(cy - s->h / 2.0f)), c);
    SDL_FreeSurface(s);
    return sz;
}

void Painter::DrawTextFit(const std::string& text, float cx, float cy, float w, float h, Color c, bool bold) {
    // Fit by the inked box of the glyphs, so that CJK characters (which fill
    // their em square) centre on their visible middle.
    TextBlock block = TextBlock::Plain(text, 14, Color{1, 1, 1, 1}, bold);
    block.align = TextHAlign::Center;
    // The box height is only a first guess; each pass measures the ink and rescales the size.
    int size = std::max(4, static_cast<int>(h));
    SDL_Surface* s = nullptr;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        block.runs[0].fontSize = size;
        if (s) SDL_FreeSurface(s);
        s = RenderTextSurface(block);
        if (!s) return;
        // Reset for each rendering; maxX staying at -1 means that no ink was found.
        minX = s->w, minY = s->h, maxX = -1, maxY = -1;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                // Faint fringe pixels, with alpha of 40 or less, don't count as ink.
                if ((row[x] >> 24) > 40) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        SDL_UnlockSurface(s);
        if (maxX < 0) break;
        float inkW = static_cast<float>(maxX - minX + 1), inkH = static_cast<float>(maxY - minY + 1);
        float k = std::min(w / inkW, h / inkH);
        if (k >= 0.97f && k <= 1.03f) break;
        // Truncation leans towards the smaller size: at size 40 with ink 30 high in a box 40 high
        // and ample width, k is 1.33 and the next size 53.
        int next = std::max(4, static_cast<int>(size * k));
        if (next == size) break;
        size = next;
    }
    if (maxX < 0) {
        SDL_FreeSurface(s);
        return;
    }
    // The bounds are inclusive, hence the + 1: ink in columns 3 to 12 has its centre at 8. They
    // describe the surface still held in s, whichever way the loop ended.
    float inkCx = (minX + maxX + 1) / 2.0f, inkCy = (minY + maxY + 1) / 2.0f;
    BlitSurface(s, static_cast<int>(std::lround(cx - inkCx)), static_cast<int>(std::lround(cy - inkCy)), c);
    SDL_FreeSurface(s);
}

}  // namespace mj
