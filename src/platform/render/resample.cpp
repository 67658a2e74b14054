#include "platform/render/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mj {
namespace {

struct Tap {
    int index;
    float weight;
};

// For each output pixel of a line, the source pixels and their weights.
std::vector<std::vector<Tap>> Taps(int srcLen, int dstLen) {
    std::vector<std::vector<Tap>> taps(dstLen);
    if (srcLen <= 0 || dstLen <= 0) return taps;
    double scale = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        auto& t = taps[d];
        if (scale > 1.0) {
            // box filter over the footprint
            double a = d * scale, b = (d + 1) * scale;
            int i0 = static_cast<int>(std::floor(a)), i1 = std::min(srcLen, static_cast<int>(std::ceil(b)));
            double sum = 0;
            for (int i = i0; i < i1; ++i) {
                double w = std::min<double>(i + 1, b) - std::max<double>(i, a);
                if (w > 0) {
                    t.push_back({i, static_cast<float>(w)});
                    sum += w;
                }
            }
            for (auto& x : t) x.weight = static_cast<float>(x.weight / sum);
        } else {
            double c = (d + 0.5) * scale - 0.5;
            int i0 = static_cast<int>(std::floor(c));
            double f = c - i0;
            int a = std::clamp(i0, 0, srcLen - 1), b = std::clamp(i0 + 1, 0, srcLen - 1);
            if (a == b) {
                t.push_back({a, 1.0f});
            } else {
                t.push_back({a, static_cast<float>(1 - f)});
                t.push_back({b, static_cast<float>(f)});
            }
        }
    }
    return taps;
}

// Premultiplied float pixels of a rectangle.
std::vector<float> Premultiplied(const Texture& src, PixelRect r) {
    std::vector<float> out(static_cast<std::size_t>(r.w) * r.h * 4);
    const auto& px = src.pixels();
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            int sx = std::clamp(r.x + x, 0, src.width() - 1), sy = std::clamp(r.y + y, 0, src.height() - 1);
            const std::uint8_t* p = &px[(static_cast<std::size_t>(sy) * src.width() + sx) * 4];
            float a = p[3] / 255.0f;
            float* o = &out[(static_cast<std::size_t>(y) * r.w + x) * 4];
            o[0] = p[0] / 255.0f * a;
            o[1] = p[1] / 255.0f * a;
            o[2] = p[2] / 255.0f * a;
            o[3] = a;
        }
    }
    return out;
}

// Scales premultiplied pixels sw x sh to dw x dh and writes the part
// [x0, x1) x [y0, y1) of the result, straight, into `out` (stride outW) with
// its corner (x0, y0) at (ox, oy). Only that part is computed.
void ScaleInto(const std::vector<float>& src, int sw, int sh, int dw, int dh, int x0, int y0, int x1, int y1,
               std::vector<std::uint8_t>& out, int outW, int ox, int oy) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, dw);
    y1 = std::min(y1, dh);
    if (sw <= 0 || sh <= 0 || x1 <= x0 || y1 <= y0) return;
    auto tx = Taps(sw, dw), ty = Taps(sh, dh);
    const int mw = x1 - x0;
    // only the source rows the visible rows read
    int r0 = sh, r1 = 0;
    for (int y = y0; y < y1; ++y) {
        for (const Tap& t : ty[y]) {
            r0 = std::min(r0, t.index);
            r1 = std::max(r1, t.index + 1);
        }
    }
    if (r1 <= r0) return;
    std::vector<float> mid(static_cast<std::size_t>(mw) * (r1 - r0) * 4, 0.0f);
    for (int y = r0; y < r1; ++y) {
        const float* row = &src[static_cast<std::size_t>(y) * sw * 4];
        float* m = &mid[static_cast<std::size_t>(y - r0) * mw * 4];
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[x]) {
                const float* p = row + t.index * 4;
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
            }
            for (int k = 0; k < 4; ++k) m[(x - x0) * 4 + k] = acc[k];
        }
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < mw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[y]) {
                const float* p = &mid[(static_cast<std::size_t>(t.index - r0) * mw + x) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(oy + y - y0) * outW + ox + x) * 4];
            float a = std::clamp(acc[3], 0.0f, 1.0f);
            if (a <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                o[k] = static_cast<std::uint8_t>(std::lround(std::clamp(acc[k] / a, 0.0f, 1.0f) * 255.0f));
            }
            o[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
}

// The window within dw x dh; an empty one means the whole.
PixelRect Window(PixelRect window, int dw, int dh) {
    if (window.w <= 0 || window.h <= 0) return {0, 0, dw, dh};
    int x0 = std::clamp(window.x, 0, dw), y0 = std::clamp(window.y, 0, dh);
    int x1 = std::clamp(window.x + window.w, x0, dw), y1 = std::clamp(window.y + window.h, y0, dh);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Clip(const Texture& src, PixelRect r) {
    if (r.w <= 0 || r.h <= 0) r = {0, 0, src.width(), src.height()};
    return r;
}

}  // namespace

std::vector<std::uint8_t> Resample(const Texture& src, PixelRect from, int dw, int dh, PixelRect window) {
    dw = std::max(dw, 0);
    dh = std::max(dh, 0);
    PixelRect win = Window(window, dw, dh);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(win.w) * win.h * 4, 0);
    from = Clip(src, from);
    if (win.w <= 0 || win.h <= 0 || src.width() <= 0 || src.height() <= 0) return out;
    ScaleInto(Premultiplied(src, from), from.w, from.h, dw, dh, win.x, win.y, win.x + win.w, win.y + win.h, out, win.w, 0,
              0);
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
            double k = static_cast<double>(size) / (a + b);
            da = static_cast<int>(std::lround(a * k));
            db = size - da;
        }
    };
    int dl, dr, dt, db;
    fit(left, right, dw, dl, dr);
    fit(top, bottom, dh, dt, db);
    int sxs[4] = {0, left, from.w - right, from.w};
    int dxs[4] = {0, dl, dw - dr, dw};
    int sys[4] = {0, top, from.h - bottom, from.h};
    int dys[4] = {0, dt, dh - db, dh};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            int sw = sxs[i + 1] - sxs[i], sh = sys[j + 1] - sys[j];
            int w = dxs[i + 1] - dxs[i], h = dys[j + 1] - dys[j];
            if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
            // the patch's part inside the window, in patch pixels
            int px0 = std::max(win.x, dxs[i]) - dxs[i], px1 = std::min(win.x + win.w, dxs[i + 1]) - dxs[i];
            int py0 = std::max(win.y, dys[j]) - dys[j], py1 = std::min(win.y + win.h, dys[j + 1]) - dys[j];
            if (px1 <= px0 || py1 <= py0) continue;
            PixelRect part{from.x + sxs[i], from.y + sys[j], sw, sh};
            ScaleInto(Premultiplied(src, part), sw, sh, w, h, px0, py0, px1, py1, out, win.w, dxs[i] + px0 - win.x,
                      dys[j] + py0 - win.y);
        }
    }
    return out;
}

std::vector<std::uint8_t> Orient(const std::vector<std::uint8_t>& rgba, int& w, int& h, int quarters, bool flipX,
                                 bool flipY) {
    quarters = ((quarters % 4) + 4) % 4;
    int ow = quarters % 2 ? h : w, oh = quarters % 2 ? w : h;
    std::vector<std::uint8_t> out(rgba.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sx = flipX ? w - 1 - x : x, sy = flipY ? h - 1 - y : y;
            int dx = x, dy = y;
            switch (quarters) {
                case 1: dx = h - 1 - y; dy = x; break;
                case 2: dx = w - 1 - x; dy = h - 1 - y; break;
                case 3: dx = y; dy = w - 1 - x; break;
                default: break;
            }
            std::memcpy(&out[(static_cast<std::size_t>(dy) * ow + dx) * 4], &rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
        }
    }
    w = ow;
    h = oh;
    return out;
}

}  // namespace mj
