/*
 * Paints a set of emoji faces into square textures, using code alone. Render picks a drawing
 * function by id, and that function layers shapes through Face from back to front, starting with
 * Head. Most shapes are given in fractions of the side and end up in Fill, which evaluates a
 * distance function at pixel centres and blends by coverage. Later shapes cover earlier ones, so
 * the order of the calls is part of the drawing.
 */
#include "platform/data/emoji_faces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/painter.h"

namespace mj {
namespace {

// Indexed by face id, so the order must match the cases in Render.
const char* const kNames[] = {"笑", "哭", "怒", "惊", "赞", "汗"};

const Color kShadow{0, 0, 0, 0.35f};
const Color kFaceTop = Color::Rgb(0xFFDD6B);
const Color kFaceBottom = Color::Rgb(0xF5A623);
const Color kFaceEdge = Color::Rgb(0xC77C0E);
const Color kAngryTop = Color::Rgb(0xFF8A65);
const Color kAngryBottom = Color::Rgb(0xE53935);
const Color kAngryEdge = Color::Rgb(0xA32020);
const Color kInk = Color::Rgb(0x4A2C0C);
const Color kMouth = Color::Rgb(0x7A2412);
const Color kTongue = Color::Rgb(0xE8505B);
const Color kWhite = Color::Rgb(0xFFFFFF);
const Color kTear = Color::Rgb(0x4FA3E0);
const Color kStar = Color::Rgb(0xE53935);
const Color kCheek{1.0f, 0.45f, 0.45f, 0.35f};

constexpr float kPi = 3.14159265f;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // `t` is the projection of p onto the segment, clamped to its ends; this is what makes strokes
    // end round. From (0,0) to (10,0), the point (13,4) gives 1.3, clamped to 1, and a distance of
    // 5. A zero-length segment uses t = 0 and avoids dividing by zero.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Draws in unit coordinates of the face (0..1 across the square, y down);
// every shape is a signed distance (negative inside) turned into coverage, so
// shapes have one smooth edge and no seams.
class Face {
public:
    // Only the width is read, so the texture must be square, as Render makes it.
    Face(Texture& t) : painter_(t), size_(static_cast<float>(t.width())) {}

    // A shape of signed distance `sdf` (in pixels) inside the unit box [u0, u1] x [v0, v1].
    template <class Sdf>
    void Fill(float u0, float v0, float u1, float v1, Color c, Sdf sdf) {
        // The extra pixel on each side leaves room for the soft edge, and the clamps keep the
        // loops inside the texture.
        int x0 = std::max(0, static_cast<int>(std::floor(u0 * size_)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(v0 * size_)) - 1);
        int x1 = std::min(static_cast<int>(size_), static_cast<int>(std::ceil(u1 * size_)) + 1);
        int y1 = std::min(static_cast<int>(size_), static_cast<int>(std::ceil(v1 * size_)) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Coverage falls from 1 to 0 across one pixel centred on the edge: a distance of
                // -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
                float k = std::clamp(0.5f - sdf(Vec2{x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                if (k > 0) painter_.Blend(x, y, c, k);
            }
        }
    }

    Vec2 P(float u, float v) const { return {u * size_, v * size_}; }
    float L(float u) const { return u * size_; }

    void Disc(float u, float v, float r, Color c) {
        Vec2 o = P(u, v);
        float rr = L(r);
        Fill(u - r, v - r, u + r, v + r, c, [&](Vec2 p) { return std::hypot(p.x - o.x, p.y - o.y) - rr; });
    }

    // A stroke of width `w` along the points (round ends).
    void Path(const std::vector<Vec2>& unitPoints, float w, Color c) {
        std::vector<Vec2> pts;
        // The box starts inverted, so the first point inside the unit square sets both its
        // corners.
        float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
        for (Vec2 q : unitPoints) {
            pts.push_back(P(q.x, q.y));
            u0 = std::min(u0, q.x), v0 = std::min(v0, q.y), u1 = std::max(u1, q.x), v1 = std::max(v1, q.y);
        }
        float half = L(w) / 2;
        Fill(u0 - w, v0 - w, u1 + w, v1 + w, c, [&](Vec2 p) {
            float d = 1e9f;
            // The nearest segment decides, so the whole stroke is blended once and its joints
            // don't darken with a translucent colour. A single point has no segment and draws
            // nothing.
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
            return d - half;
        });
    }
    void Line(float ua, float va, float ub, float vb, float w, Color c) { Path({{ua, va}, {ub, vb}}, w, c); }
    // An arc from angle a0 to a1 (degrees; 0 right, 90 down).
    void Arc(float u, float v, float r, float a0, float a1, float w, Color c) {
        std::vector<Vec2> pts;
        const int n = 24;
        for (int i = 0; i <= n; ++i) {
            // With y down, angles run clockwise on screen: 200 to 340 passes 270, the top, and
            // arches up, while 20 to 160 passes 90 and sags.
            float a = (a0 + (a1 - a0) * i / n) * kPi / 180;
            pts.push_back({u + r * std::cos(a), v + r * std::sin(a)});
        }
        Path(pts, w, c);
    }
    // The lower half of a disc: an open mouth.
    void LowerHalfDisc(float u, float v, float r, Color c) {
        Vec2 o = P(u, v);
        float rr = L(r);
        // The larger of two distances is the intersection of their shapes, here the disc and the
        // half-plane below its centre.
        Fill(u - r, v, u + r, v + r, c,
             [&](Vec2 p) { return std::max(std::hypot(p.x - o.x, p.y - o.y) - rr, o.y - p.y); });
    }
    // A filled polygon (even-odd).
    void Polygon(const std::vector<Vec2>& unitPoints, Color c) {
        std::vector<Vec2> pts;
        float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
        for (Vec2 q : unitPoints) {
            pts.push_back(P(q.x, q.y));
            u0 = std::min(u0, q.x), v0 = std::min(v0, q.y), u1 = std::max(u1, q.x), v1 = std::max(v1, q.y);
        }
        Fill(u0, v0, u1, v1, c, [&](Vec2 p) {
            float d = 1e9f;
            bool inside = false;
            // `j` trails `i` and starts at the last point, so the closing edge is included.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
                // Each edge crossed by a ray going right from p flips `inside`. A horizontal edge
                // fails the first test, so the division never sees a zero height.
                if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                    p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                    inside = !inside;
                }
            }
            return inside ? -d : d;
        });
    }
    void Star(float u, float v, float r, Color c) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, beginning straight up; even ones are tips at the full
            // radius, odd ones are notches at 0.45 of it.
            float a = (-90 + 36.0f * i) * kPi / 180;
            float rr = i % 2 ? r * 0.45f : r;
            pts.push_back({u + rr * std::cos(a), v + rr * std::sin(a)});
        }
        Polygon(pts, c);
    }
    // A drop with its tip up.
    void Drop(float u, float v, float r, Color c) {
        // The base corners lie almost on the circle (0.87² + 0.5² is about 1.007), so the triangle
        // runs into the disc without a step.
        Polygon({{u, v - 2.3f * r}, {u + 0.87f * r, v - 0.5f * r}, {u - 0.87f * r, v - 0.5f * r}}, c);
        Disc(u, v, r, c);
        Disc(u - 0.35f * r, v - 0.2f * r, 0.28f * r, Color{1, 1, 1, 0.6f});
    }

    void Head(Color top, Color bottom, Color edge) {
        float s = size_;
        // The radii are half the sides, which makes circles. The gradient is inset by 0.015 and
        // leaves a rim of the edge colour. The face spans 0.06 to 0.92, so its centre is 0.49, the
        // axis on which the features are placed.
        painter_.SoftRoundRect(s * 0.08f, s * 0.11f, s * 0.84f, s * 0.84f, s * 0.42f, s * 0.04f, kShadow);
        painter_.FillRoundRect(s * 0.06f, s * 0.06f, s * 0.86f, s * 0.86f, s * 0.43f, edge);
        painter_.FillRoundRectGradient(s * 0.075f, s * 0.075f, s * 0.83f, s * 0.83f, s * 0.415f, top, bottom);
        // a soft light on the forehead
        Disc(0.38f, 0.26f, 0.12f, Color{1, 1, 1, 0.18f});
    }

private:
    Painter painter_;
    float size_;
};

void Laugh(Face& f) {
    f.Head(kFaceTop, kFaceBottom, kFaceEdge);
    f.Arc(0.34f, 0.42f, 0.075f, 200, 340, 0.045f, kInk);
    f.Arc(0.64f, 0.42f, 0.075f, 200, 340, 0.045f, kInk);
    f.LowerHalfDisc(0.49f, 0.55f, 0.22f, kMouth);
    // The tongue has to follow the mouth, which would otherwise cover it.
    f.Disc(0.49f, 0.69f, 0.085f, kTongue);
    f.Disc(0.22f, 0.58f, 0.06f, kCheek);
    f.Disc(0.76f, 0.58f, 0.06f, kCheek);
}

void Cry(Face& f) {
    f.Head(kFaceTop, kFaceBottom, kFaceEdge);
    f.Line(0.24f, 0.33f, 0.40f, 0.27f, 0.04f, kInk);
    f.Line(0.58f, 0.27f, 0.74f, 0.33f, 0.04f, kInk);
    f.Arc(0.33f, 0.40f, 0.07f, 20, 160, 0.045f, kInk);
    f.Arc(0.65f, 0.40f, 0.07f, 20, 160, 0.045f, kInk);
    f.Line(0.31f, 0.49f, 0.29f, 0.62f, 0.05f, kTear);
    f.Line(0.67f, 0.49f, 0.69f, 0.62f, 0.05f, kTear);
    f.Drop(0.28f, 0.70f, 0.055f, kTear);
    f.Drop(0.70f, 0.70f, 0.055f, kTear);
    // The arc's centre lies below the mouth, so only its upper part shows, as a frown: it peaks at
    // 0.82 - 0.15 = 0.67.
    f.Arc(0.49f, 0.82f, 0.15f, 220, 320, 0.05f, kInk);
}

void Angry(Face& f) {
    f.Head(kAngryTop, kAngryBottom, kAngryEdge);
    // The brows drop towards the middle, from 0.29 to 0.38; in Cry they rise towards it.
    f.Line(0.23f, 0.29f, 0.42f, 0.38f, 0.055f, kInk);
    f.Line(0.56f, 0.38f, 0.75f, 0.29f, 0.055f, kInk);
    f.Disc(0.35f, 0.47f, 0.05f, kInk);
    f.Disc(0.63f, 0.47f, 0.05f, kInk);
    f.Arc(0.49f, 0.80f, 0.14f, 225, 315, 0.055f, kInk);
    // the cross of a temper, high on the side
    f.Arc(0.78f, 0.16f, 0.05f, 90, 180, 0.03f, kAngryEdge);
    f.Arc(0.86f, 0.16f, 0.05f, 0, 90, 0.03f, kAngryEdge);
    f.Arc(0.78f, 0.24f, 0.05f, 180, 270, 0.03f, kAngryEdge);
    f.Arc(0.86f, 0.24f, 0.05f, 270, 360, 0.03f, kAngryEdge);
}

void Surprised(Face& f) {
    f.Head(kFaceTop, kFaceBottom, kFaceEdge);
    f.Arc(0.34f, 0.30f, 0.08f, 210, 330, 0.035f, kInk);
    f.Arc(0.64f, 0.30f, 0.08f, 210, 330, 0.035f, kInk);
    f.Disc(0.34f, 0.43f, 0.085f, kWhite);
    f.Disc(0.64f, 0.43f, 0.085f, kWhite);
    f.Disc(0.34f, 0.44f, 0.045f, kInk);
    f.Disc(0.64f, 0.44f, 0.045f, kInk);
    // The second, smaller disc sits 0.01 lower, so the dark rim is 0.04 thick at the top and 0.02
    // at the bottom.
    f.Disc(0.49f, 0.69f, 0.105f, kInk);
    f.Disc(0.49f, 0.70f, 0.075f, kMouth);
}

void StarEyed(Face& f) {
    f.Head(kFaceTop, kFaceBottom, kFaceEdge);
    // The stars mirror each other about 0.49: 0.33 and 0.65 are both 0.16 away.
    f.Star(0.33f, 0.42f, 0.115f, kStar);
    f.Star(0.65f, 0.42f, 0.115f, kStar);
    f.LowerHalfDisc(0.49f, 0.60f, 0.17f, kMouth);
    f.Disc(0.49f, 0.71f, 0.06f, kTongue);
}

void Sweat(Face& f) {
    f.Head(kFaceTop, kFaceBottom, kFaceEdge);
    f.Line(0.26f, 0.45f, 0.40f, 0.45f, 0.045f, kInk);
    f.Line(0.58f, 0.45f, 0.72f, 0.45f, 0.045f, kInk);
    // One path through alternating heights gives a wavering mouth with joined corners.
    f.Path({{0.36f, 0.68f}, {0.42f, 0.64f}, {0.49f, 0.68f}, {0.56f, 0.64f}, {0.62f, 0.68f}}, 0.04f, kInk);
    f.Drop(0.79f, 0.33f, 0.07f, kTear);
}

}  // namespace

std::shared_ptr<Texture> EmojiFaces::Render(int id, int size) {
    if (id < 0 || id >= kCount) return nullptr;
    // Smaller requests are raised, so the texture can be larger than asked for: 8 gives 16 x 16.
    size = std::max(size, 16);
    auto t = std::make_shared<Texture>(size, size);
    Face f(*t);
    switch (id) {
        case 0: Laugh(f); break;
        case 1: Cry(f); break;
        case 2: Angry(f); break;
        case 3: Surprised(f); break;
        case 4: StarEyed(f); break;
        // An id in range without a case of its own is drawn as this face, so a new face needs a
        // case as well as a name.
        default: Sweat(f); break;
    }
    return t;
}

// An id out of range gives an empty string, where Render gives a null pointer.
const char* EmojiFaces::Name(int id) { return id >= 0 && id < kCount ? kNames[id] : ""; }

}  // namespace mj
