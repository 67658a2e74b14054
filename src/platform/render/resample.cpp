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

// Scales premultiplied pixels sw x sh to dw x dh and writes them, straight,
// into `out` (stride outW) at (ox, oy).
void ScaleInto(const std::vector<float>& src, int sw, int sh, int dw, int dh, std::vector<std::uint8_t>& out, int outW,
               int ox, int oy) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    auto tx = Taps(sw, dw), ty = Taps(sh, dh);
    std::vector<float> mid(static_cast<std::size_t>(dw) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y) {
        const float* row = &src[static_cast<std::size_t>(y) * sw * 4];
        float* m = &mid[static_cast<std::size_t>(y) * dw * 4];
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[x]) {
                const float* p = row + t.index * 4;
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
            }
            for (int k = 0; k < 4; ++k) m[x * 4 + k] = acc[k];
        }
    }
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[y]) {
                const float* p = &mid[(static_cast<std::size_t>(t.index) * dw + x) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weight;
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(oy + y) * outW + ox + x) * 4];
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

PixelRect Clip(const Texture& src, PixelRect r) {
    if (r.w <= 0 || r.h <= 0) r = {0, 0, src.width(), src.height()};
    return r;
}

}  // namespace

std::vector<std::uint8_t> Resample(const Texture& src, PixelRect from, int dw, int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(dw, 0)) * std::max(dh, 0) * 4, 0);
    from = Clip(src, from);
    if (dw <= 0 || dh <= 0 || src.width() <= 0 || src.height() <= 0) return out;
    ScaleInto(Premultiplied(src, from), from.w, from.h, dw, dh, out, dw, 0, 0);
    return out;
}

std::vector<std::uint8_t> ResampleSliced(const Texture& src, PixelRect from, int left, int right, int top, int bottom,
                                         int dw, int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(dw, 0)) * std::max(dh, 0) * 4, 0);
    from = Clip(src, from);
    if (dw <= 0 || dh <= 0 || src.width() <= 0 || src.height() <= 0) return out;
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
            PixelRect part{from.x + sxs[i], from.y + sys[j], sw, sh};
            ScaleInto(Premultiplied(src, part), sw, sh, w, h, out, dw, dxs[i], dys[j]);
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
