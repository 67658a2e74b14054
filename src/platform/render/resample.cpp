/*
 * Scales pixels in two passes, across and then down, using premultiplied floats in between.
 * MakeTaps works out which source pixels each output pixel reads along one axis, and ScaleInto
 * applies those weights to one rectangle, computing just the wanted window. Resample makes one
 * such call, while ResampleSliced makes up to nine into one shared output buffer. Orient stands
 * apart: it moves whole pixels and does no filtering.
 */
#include "platform/render/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mj {
namespace {

// For each output pixel of a line, the source pixels it reads and their
// weights: taps [first[d], first[d + 1]) of `index` and `weight`.
struct Taps {
    // `first` has one entry more than there are output pixels, so first[d + 1] is valid for the
    // last pixel too.
    std::vector<int> first, index;
    std::vector<float> weight;
    // lo and hi rely on pixel d having at least one tap and on its indices rising: the first is
    // the lowest and the last the highest.
    int lo(int d) const { return index[first[d]]; }
    int hi(int d) const { return index[first[d + 1] - 1] + 1; }
};

// Taps for scaling srcLen pixels to dstLen. The weights of each output pixel add up to 1 (within
// rounding), so a flat colour stays the same. For an empty length only the leading 0 in `first` is
// returned.
Taps MakeTaps(int srcLen, int dstLen) {
    Taps t;
    t.first.reserve(dstLen + 1);
    t.first.push_back(0);
    if (srcLen <= 0 || dstLen <= 0) return t;
    double scale = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        std::size_t begin = t.index.size();
        if (scale > 1.0) {
            // box filter over the footprint
            double a = d * scale, b = (d + 1) * scale;
            // Output pixel d covers source [a, b). Scaling 5 to 2 gives scale 2.5: pixel 0 covers
            // 0 to 2.5, so the overlaps are 1, 1 and 0.5 and the weights 0.4, 0.4 and 0.2. The min
            // keeps a product rounded just above srcLen from adding a pixel past the end.
            int i0 = static_cast<int>(std::floor(a)), i1 = std::min(srcLen, static_cast<int>(std::ceil(b)));
            double sum = 0;
            for (int i = i0; i < i1; ++i) {
                double w = std::min<double>(i + 1, b) - std::max<double>(i, a);
                if (w > 0) {
                    t.index.push_back(i);
                    t.weight.push_back(static_cast<float>(w));
                    sum += w;
                }
            }
            // Divides by the overlap actually summed, not by scale, so rounding at the ends cannot
            // brighten or darken a pixel.
            for (std::size_t k = begin; k < t.weight.size(); ++k) t.weight[k] = static_cast<float>(t.weight[k] / sum);
        } else {
            // Maps pixel centres onto each other. Scaling 2 to 4, pixel 1 lands at 1.5 * 0.5 - 0.5
            // = 0.25 and mixes 0.75 of source 0 with 0.25 of source 1. At equal sizes f is 0 and
            // the pixel is copied.
            double c = (d + 0.5) * scale - 0.5;
            int i0 = static_cast<int>(std::floor(c));
            double f = c - i0;
            int a = std::clamp(i0, 0, srcLen - 1), b = std::clamp(i0 + 1, 0, srcLen - 1);
            // Beyond the outermost centres both neighbours clamp to the same pixel, which then
            // needs a single tap of full weight.
            if (a == b) {
                t.index.push_back(a);
                t.weight.push_back(1.0f);
            } else {
                t.index.push_back(a);
                t.weight.push_back(static_cast<float>(1 - f));
                t.index.push_back(b);
                t.weight.push_back(static_cast<float>(f));
            }
        }
        t.first.push_back(static_cast<int>(t.index.size()));
    }
    return t;
}

// Function clones resolve through an ifunc before main, which ThreadSanitizer cannot run.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define MJ_VECTORISE __attribute__((optimize("tree-vectorize"), target_clones("avx2", "default")))
#else
#define MJ_VECTORISE
#endif

// row += m * w over n floats.
MJ_VECTORISE void AddScaled(float* __restrict row, const float* __restrict m, float w, int n) {
    // n counts floats, four to a pixel. __restrict promises that the two buffers do not overlap.
    for (int i = 0; i < n; ++i) row[i] += m[i] * w;
}

// Premultiplied float pixels back to straight RGBA bytes.
MJ_VECTORISE void ToStraight(const float* __restrict acc, std::uint8_t* __restrict o, int n) {
    for (int x = 0; x < n; ++x) {
        const float* p = acc + x * 4;
        float a = std::min(std::max(p[3], 0.0f), 1.0f);
        // A fully transparent pixel has no colour to recover; 0 here avoids the division and
        // writes it as transparent black.
        float inv = a > 0.0f ? 1.0f / a : 0.0f;
        for (int c = 0; c < 3; ++c) {
            float v = std::min(std::max(p[c] * inv, 0.0f), 1.0f);
            o[x * 4 + c] = static_cast<std::uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
        }
        o[x * 4 + 3] = static_cast<std::uint8_t>(static_cast<int>(a * 255.0f + 0.5f));
    }
}

// Scales the part `r` of `src` (sw x sh pixels) to dw x dh and writes the part
// [x0, x1) x [y0, y1) of the result, straight, into `out` (stride outW) with
// its corner (x0, y0) at (ox, oy). Only that part is computed, from only the
// source pixels it reads.
void ScaleInto(const Texture& src, PixelRect r, int dw, int dh, int x0, int y0, int x1, int y1,
               std::vector<std::uint8_t>& out, int outW, int ox, int oy) {
    const int sw = r.w, sh = r.h;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, dw);
    y1 = std::min(y1, dh);
    if (sw <= 0 || sh <= 0 || x1 <= x0 || y1 <= y0) return;
    // Taps cover the full scaled size even when a window is wanted, so a window's pixels match
    // those of a whole render. Their indices are relative to `r`.
    const Taps tx = MakeTaps(sw, dw), ty = MakeTaps(sh, dh);
    const int mw = x1 - x0;
    // the source rows and columns the wanted part reads
    int r0 = sh, r1 = 0, c0 = sw, c1 = 0;
    // Finds the span of source rows needed, then the columns, so the buffers below hold no more
    // than the window reads.
    for (int y = y0; y < y1; ++y) {
        r0 = std::min(r0, ty.lo(y));
        r1 = std::max(r1, ty.hi(y));
    }
    for (int x = x0; x < x1; ++x) {
        c0 = std::min(c0, tx.lo(x));
        c1 = std::max(c1, tx.hi(x));
    }
    if (r1 <= r0 || c1 <= c0) return;
    const int cw = c1 - c0;
    // premultiplied source rows, then each scaled across into `mid`
    std::vector<float> line(static_cast<std::size_t>(cw) * 4);
    std::vector<float> mid(static_cast<std::size_t>(mw) * (r1 - r0) * 4, 0.0f);
    const auto& px = src.pixels();
    constexpr float k = 1.0f / 255.0f;
    for (int y = r0; y < r1; ++y) {
        // A rectangle reaching outside the texture repeats the nearest edge pixels instead of
        // reading out of bounds.
        int sy = std::clamp(r.y + y, 0, src.height() - 1);
        for (int x = 0; x < cw; ++x) {
            int sx = std::clamp(r.x + c0 + x, 0, src.width() - 1);
            const std::uint8_t* p = &px[(static_cast<std::size_t>(sy) * src.width() + sx) * 4];
            // Colour is weighted by alpha before filtering. Otherwise the hidden colour of
            // transparent pixels would bleed into soft edges.
            float a = p[3] * k;
            float* o = &line[static_cast<std::size_t>(x) * 4];
            o[0] = p[0] * k * a;
            o[1] = p[1] * k * a;
            o[2] = p[2] * k * a;
            o[3] = a;
        }
        float* m = &mid[static_cast<std::size_t>(y - r0) * mw * 4];
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int t = tx.first[x]; t < tx.first[x + 1]; ++t) {
                const float* p = &line[static_cast<std::size_t>(tx.index[t] - c0) * 4];
                const float w = tx.weight[t];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
            }
            for (int c = 0; c < 4; ++c) m[(x - x0) * 4 + c] = acc[c];
        }
    }
    std::vector<float> row(static_cast<std::size_t>(mw) * 4);
    for (int y = y0; y < y1; ++y) {
        // AddScaled accumulates, so the sums of the previous output row must be cleared first.
        std::fill(row.begin(), row.end(), 0.0f);
        for (int t = ty.first[y]; t < ty.first[y + 1]; ++t) {
            AddScaled(row.data(), &mid[static_cast<std::size_t>(ty.index[t] - r0) * mw * 4], ty.weight[t], mw * 4);
        }
        ToStraight(row.data(), &out[(static_cast<std::size_t>(oy + y - y0) * outW + ox) * 4], mw);
    }
}

// The window within dw x dh; an empty one means the whole.
PixelRect Window(PixelRect window, int dw, int dh) {
    // Cuts the window to the result. At width 100, x = -10 with w = 30 becomes 0 to 20, and a
    // window starting at 120 ends up with width 0. dw and dh must not be negative, or clamp would
    // get reversed bounds.
    if (window.w <= 0 || window.h <= 0) return {0, 0, dw, dh};
    int x0 = std::clamp(window.x, 0, dw), y0 = std::clamp(window.y, 0, dh);
    int x1 = std::clamp(window.x + window.w, x0, dw), y1 = std::clamp(window.y + window.h, y0, dh);
    return {x0, y0, x1 - x0, y1 - y0};
}

// An empty rectangle stands for the whole texture. Others pass unchanged, since ScaleInto clamps
// each read.
PixelRect Clip(const Texture& src, PixelRect r) {
    if (r.w <= 0 || r.h <= 0) r = {0, 0, src.width(), src.height()};
    return r;
}

}  // namespace

std::vector<std::uint8_t> Resample(const Texture& src, PixelRect from, int dw, int dh, PixelRect window) {
    // Negative sizes become 0 before they reach the clamps and the unsigned buffer size.
    dw = std::max(dw, 0);
    dh = std::max(dh, 0);
    PixelRect win = Window(window, dw, dh);
    // Starts out transparent; if the texture has no pixels, this buffer is returned as it is,
    // still with the window's size.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(win.w) * win.h * 4, 0);
    from = Clip(src, from);
    if (win.w <= 0 || win.h <= 0 || src.width() <= 0 || src.height() <= 0) return out;
    ScaleInto(src, from, dw, dh, win.x, win.y, win.x + win.w, win.y + win.h, out, win.w, 0, 0);
    return out;
}

std::vector<std::uint8_t> ResampleSliced(const Texture& src, PixelRect from, int left, int right, int top, int bottom,
                                         int dw, int dh, PixelRect window) {
    dw = std::max(dw, 0);
    dh = std::max(dh, 0);
    PixelRect win = Window(window, dw, dh);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(win.w) * win.h * 4, 0);
    from = Clip(src, from);
    if (win.w <= 0 || win.h <= 0 || src.width() <= 0 || src.height() <= 0) return out;
    // The left and top borders take their share first: in a 10 pixel wide source, left 7 and right
    // 6 become 7 and 3, so patches never overlap.
    left = std::clamp(left, 0, from.w);
    right = std::clamp(right, 0, from.w - left);
    top = std::clamp(top, 0, from.h);
    bottom = std::clamp(bottom, 0, from.h - top);
    // destination borders, shrunk when the target is smaller than both borders
    auto fit = [](int a, int b, int size, int& da, int& db) {
        if (a + b <= size) {
            da = a;
            db = b;
        } else {
            // Borders of 30 and 10 in a size of 20 give k = 0.5, so 15 and 5. The second is the
            // remainder rather than rounded itself, so the two fill the size exactly.
            double k = static_cast<double>(size) / (a + b);
            da = static_cast<int>(std::lround(a * k));
            db = size - da;
        }
    };
    int dl, dr, dt, db;
    fit(left, right, dw, dl, dr);
    fit(top, bottom, dh, dt, db);
    // Patch i runs from entry i to entry i + 1, in the source and in the result alike.
    int sxs[4] = {0, left, from.w - right, from.w};
    int dxs[4] = {0, dl, dw - dr, dw};
    int sys[4] = {0, top, from.h - bottom, from.h};
    int dys[4] = {0, dt, dh - db, dh};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            int sw = sxs[i + 1] - sxs[i], sh = sys[j + 1] - sys[j];
            int w = dxs[i + 1] - dxs[i], h = dys[j + 1] - dys[j];
            // Patches without area on either side are skipped. One with room in the result but no
            // source pixels leaves that room transparent.
            if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
            // the patch's part inside the window, in patch pixels
            int px0 = std::max(win.x, dxs[i]) - dxs[i], px1 = std::min(win.x + win.w, dxs[i + 1]) - dxs[i];
            int py0 = std::max(win.y, dys[j]) - dys[j], py1 = std::min(win.y + win.h, dys[j + 1]) - dys[j];
            if (px1 <= px0 || py1 <= py0) continue;
            PixelRect part{from.x + sxs[i], from.y + sys[j], sw, sh};
            // Each patch is scaled by itself, so its filter does not read across a border. With
            // win.x = 50 and a patch at 40, px0 is 10 and the output column 40 + 10 - 50 = 0.
            ScaleInto(src, part, w, h, px0, py0, px1, py1, out, win.w, dxs[i] + px0 - win.x, dys[j] + py0 - win.y);
        }
    }
    return out;
}

std::vector<std::uint8_t> Orient(const std::vector<std::uint8_t>& rgba, int& w, int& h, int quarters, bool flipX,
                                 bool flipY) {
    // Brings any turn count into 0 to 3, negative ones included: -1 becomes 3 and 5 becomes 1.
    quarters = ((quarters % 4) + 4) % 4;
    int ow = quarters % 2 ? h : w, oh = quarters % 2 ? w : h;
    std::vector<std::uint8_t> out(rgba.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The mirror picks the source pixel and the turn picks the target, which makes the
            // flip come before the turn.
            int sx = flipX ? w - 1 - x : x, sy = flipY ? h - 1 - y : y;
            int dx = x, dy = y;
            switch (quarters) {
                // In a 3 x 2 picture a quarter turn sends (0, 0) to (1, 0), the top right corner
                // of the 2 x 3 result.
                case 1: dx = h - 1 - y; dy = x; break;
                case 2: dx = w - 1 - x; dy = h - 1 - y; break;
                case 3: dx = y; dy = w - 1 - x; break;
                default: break;
            }
            std::memcpy(&out[(static_cast<std::size_t>(dy) * ow + dx) * 4], &rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
        }
    }
    // Updated last, because the loops above still index by the old size.
    w = ow;
    h = oh;
    return out;
}

}  // namespace mj
