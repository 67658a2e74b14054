/*
 * Converts between tile codes and pairs of suit and rank, and paints tile pictures from shapes and
 * characters. TileKindOf turns a code into a kind, which then selects either the text in TileName
 * or the drawing in DrawFace. Each picture starts with BodyOf, which divides the texture into
 * body, band and shadow; DrawBody paints these as layers. FaceBox then gives the area in which a
 * face is laid out in fractions, so the layouts scale with the texture.
 */
#include "platform/data/tile_faces.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"

namespace mj {
namespace {

// The tables are indexed by rank - 1, so their order has to follow the code numbering: code 30 is
// wind rank 3, and kWinds[2] is 西.
const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kWinds[] = {"东", "南", "西", "北"};
const char* const kDragons[] = {"中", "发", "白"};
// DrawFace colours ranks up to 4 as seasons and the rest as plants, and numbers each group from 1
// to 4, so both halves must stay four long.
const char* const kFlowers[] = {"春", "夏", "秋", "冬", "梅", "兰", "竹", "菊"};

// Palette.
const Color kIvoryTop = Color::Rgb(0xFBF8EE);
const Color kIvoryBottom = Color::Rgb(0xF2EBD8);
const Color kEdge = Color::Rgb(0xA89B7C);
const Color kBand = Color::Rgb(0xD9CCAA);
const Color kShadow{0, 0, 0, 0.45f};
const Color kInk = Color::Rgb(0x1C1C1C);
const Color kRed = Color::Rgb(0xC62828);
const Color kBlue = Color::Rgb(0x1E4FA3);
const Color kGreen = Color::Rgb(0x17803D);
const Color kDarkGreen = Color::Rgb(0x0E5428);
const Color kSeason = Color::Rgb(0x1E4FA3);
const Color kPlant = Color::Rgb(0x7B3FA0);
const Color kBackTop = Color::Rgb(0x3A7BD0);
const Color kBackBottom = Color::Rgb(0x2559A3);
const Color kBackEdge = Color::Rgb(0x173E75);

// The drawable area of a face, in texture pixels.
struct Box {
    float x, y, w, h;
    // u and v run from 0 to 1 across the box. On a 60x80 tile x is 6.99 and w is 46.02, so X(0.5)
    // is 30, the middle of the texture.
    float X(float u) const { return x + u * w; }
    float Y(float v) const { return y + v * h; }
};

// Body geometry shared by faces and backs; returns the face area.
struct Body {
    float x, y, w, h, radius, band;
};

// For 60x80 the shadow takes 2.8 pixels, which leaves a body 59 wide and 76.2 high with a radius
// of 6.6 and a band of 4.8. The body height includes the band but not the shadow. The minimum of 2
// pixels takes over on small textures.
Body BodyOf(int width, int height) {
    float shadow = std::max(2.0f, height * 0.035f);
    Body b;
    b.x = 0.5f;
    b.y = 0.5f;
    b.w = width - 1.0f;
    b.h = height - 1.0f - shadow;
    b.radius = std::max(2.0f, width * 0.11f);
    b.band = std::max(2.0f, height * 0.06f);
    return b;
}

// Paints from back to front: the shadow, the edge colour over the whole body, the band colour one
// pixel inside it, then the face gradient, shorter by b.band. The edge and the bottom strip are
// just what the later layers leave uncovered, so the order of the calls matters.
void DrawBody(Painter& p, const Body& b, Color faceTop, Color faceBottom, Color edge, Color band) {
    float shadow = std::max(2.0f, b.h * 0.035f);
    p.SoftRoundRect(b.x + 0.5f, b.y + shadow + 0.5f, b.w - 1, b.h, b.radius, shadow, kShadow);
    p.FillRoundRect(b.x, b.y, b.w, b.h, b.radius, edge);
    // The radius shrinks along with the one-pixel inset, which keeps the edge equally thick around
    // the corners.
    p.FillRoundRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, b.radius - 1, band);
    p.FillRoundRectGradient(b.x + 1, b.y + 1, b.w - 2, b.h - 2 - b.band, b.radius - 1, faceTop, faceBottom);
}

// The band is taken off the height, so a face centres on the gradient area and not on the whole
// body. For 60x80 the box is about 46 x 59.2 pixels.
Box FaceBox(const Body& b) {
    float padX = b.w * 0.11f, padY = b.h * 0.08f;
    return {b.x + padX, b.y + padY, b.w - 2 * padX, b.h - b.band - 2 * padY};
}

struct Spot {
    float u, v;
    bool red;
};

void Dot(Painter& p, float cx, float cy, float r, Color c) {
    p.FillCircle(cx, cy, r, c);
    p.StrokeCircle(cx, cy, r * 0.62f, std::max(0.8f, r * 0.18f), kIvoryTop);
    p.FillCircle(cx, cy, r * 0.22f, kIvoryTop);
}

void DrawDots(Painter& p, const Box& box, int rank) {
    if (rank == 1) {
        // The smaller side sets the radius, so the disc stays inside a box of any proportion.
        float r = std::min(box.w, box.h) * 0.42f;
        float cx = box.X(0.5f), cy = box.Y(0.5f);
        p.FillCircle(cx, cy, r, kBlue);
        p.StrokeCircle(cx, cy, r * 0.78f, std::max(1.0f, r * 0.1f), kIvoryTop);
        p.FillCircle(cx, cy, r * 0.5f, kRed);
        p.StrokeCircle(cx, cy, r * 0.3f, std::max(1.0f, r * 0.08f), kIvoryTop);
        p.FillCircle(cx, cy, r * 0.12f, kIvoryTop);
        return;
    }
    std::vector<Spot> spots;
    float size = 0.2f;  // radius as a fraction of the box width
    switch (rank) {
        case 2: spots = {{0.5f, 0.26f, false}, {0.5f, 0.74f, false}}; size = 0.22f; break;
        case 3: spots = {{0.22f, 0.17f, false}, {0.5f, 0.5f, true}, {0.78f, 0.83f, false}}; size = 0.19f; break;
        case 4:
            spots = {{0.27f, 0.27f, false}, {0.73f, 0.27f, true}, {0.27f, 0.73f, true}, {0.73f, 0.73f, false}};
            size = 0.2f;
            break;
        case 5:
            spots = {{0.24f, 0.2f, false}, {0.76f, 0.2f, false}, {0.5f, 0.5f, true}, {0.24f, 0.8f, false},
                     {0.76f, 0.8f, false}};
            size = 0.18f;
            break;
        case 6:
            spots = {{0.28f, 0.16f, false}, {0.72f, 0.16f, false}, {0.28f, 0.52f, true},
                     {0.72f, 0.52f, true},  {0.28f, 0.84f, true},  {0.72f, 0.84f, true}};
            size = 0.17f;
            break;
        case 7:
            spots = {{0.2f, 0.12f, false}, {0.5f, 0.24f, false}, {0.8f, 0.36f, false}, {0.3f, 0.62f, true},
                     {0.7f, 0.62f, true},  {0.3f, 0.87f, true},  {0.7f, 0.87f, true}};
            size = 0.15f;
            break;
        case 8:
            spots = {{0.28f, 0.12f, false}, {0.72f, 0.12f, false}, {0.28f, 0.37f, false}, {0.72f, 0.37f, false},
                     {0.28f, 0.63f, false}, {0.72f, 0.63f, false}, {0.28f, 0.88f, false}, {0.72f, 0.88f, false}};
            size = 0.15f;
            break;
        case 9:
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    spots.push_back({0.18f + col * 0.32f, 0.15f + row * 0.35f, row == 1});
                }
            }
            size = 0.145f;
            break;
        default: return;
    }
    // The radius depends on the width while the rows are spread over the height, so the layouts
    // rely on a tile taller than it is wide. For 60x80 the rows of the eight are about 14.8 pixels
    // apart and its dots 13.8 across.
    float r = box.w * size;
    for (const Spot& s : spots) Dot(p, box.X(s.u), box.Y(s.v), r, s.red ? kRed : kBlue);
}

void Stick(Painter& p, float cx, float cy, float w, float h, Color c) {
    // Red gets a dark red for outline and joint; any other colour gets dark green.
    Color dark = c == kRed ? Color::Rgb(0x8E1C1C) : kDarkGreen;
    p.FillRoundRect(cx - w / 2, cy - h / 2, w, h, w / 2, dark);
    p.FillRoundRect(cx - w / 2 + 0.8f, cy - h / 2 + 0.8f, w - 1.6f, h - 1.6f, w / 2 - 0.8f, c);
    // the joint in the middle and the ends
    float joint = std::max(1.0f, h * 0.07f);
    p.FillRect(cx - w / 2, cy - joint / 2, w, joint, dark);
    // Two translucent streaks, at 12% to 38% and 60% to 86% of the stick's height, leave the joint
    // in the middle clear.
    p.FillRect(cx - w * 0.12f, cy - h / 2 + h * 0.12f, w * 0.24f, h * 0.26f, Color{1, 1, 1, 0.35f});
    p.FillRect(cx - w * 0.12f, cy + h * 0.1f, w * 0.24f, h * 0.26f, Color{1, 1, 1, 0.35f});
}

void DrawBamboo(Painter& p, const Box& box, int rank) {
    if (rank == 1) {
        // one tall stick with a red joint
        float w = box.w * 0.28f, h = box.h * 0.9f;
        float cx = box.X(0.5f), cy = box.Y(0.5f);
        Stick(p, cx, cy, w, h, kGreen);
        p.FillCircle(cx, cy, w * 0.42f, kRed);
        p.FillCircle(cx, cy, w * 0.16f, kIvoryTop);
        return;
    }
    std::vector<Spot> spots;
    // Two rows centred at 0.25 and 0.75 with h = 0.4 span 0.05 to 0.45 and 0.55 to 0.95 of the
    // box. The layouts with three rows need the smaller h of 0.29.
    float h = 0.4f, w = 0.15f;  // stick size as fractions of the box height / width
    switch (rank) {
        case 2: spots = {{0.5f, 0.25f, false}, {0.5f, 0.75f, false}}; w = 0.2f; break;
        case 3: spots = {{0.5f, 0.25f, false}, {0.27f, 0.75f, false}, {0.73f, 0.75f, false}}; w = 0.2f; break;
        case 4:
            spots = {{0.27f, 0.25f, false}, {0.73f, 0.25f, false}, {0.27f, 0.75f, false}, {0.73f, 0.75f, false}};
            w = 0.2f;
            break;
        case 5:
            // The red stick overlaps both rows in height, so it needs a free column: it spans 0.42
            // to 0.58 across, and the outer sticks end at 0.24 and begin again at 0.76.
            spots = {{0.16f, 0.25f, false}, {0.84f, 0.25f, false}, {0.5f, 0.5f, true}, {0.16f, 0.75f, false},
                     {0.84f, 0.75f, false}};
            w = 0.16f;
            break;
        case 6:
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col) spots.push_back({0.17f + col * 0.33f, 0.25f + row * 0.5f, false});
            w = 0.16f;
            break;
        case 7:
            spots.push_back({0.5f, 0.15f, true});
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col) spots.push_back({0.17f + col * 0.33f, 0.5f + row * 0.34f, false});
            h = 0.29f;
            w = 0.16f;
            break;
        case 8:
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 4; ++col) spots.push_back({0.12f + col * 0.253f, 0.25f + row * 0.5f, col % 3 != 0});
            for (auto& s : spots) s.red = false;
            w = 0.14f;
            break;
        case 9:
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) spots.push_back({0.17f + col * 0.33f, 0.16f + row * 0.34f, col == 1});
            h = 0.29f;
            w = 0.16f;
            break;
        default: return;
    }
    for (const Spot& s : spots) Stick(p, box.X(s.u), box.Y(s.v), box.w * w, box.h * h, s.red ? kRed : kGreen);
}

// kind.rank must be valid for its suit, because the table lookups below do not check it.
// TileKindOf returns only such kinds.
void DrawFace(Painter& p, const Box& box, const TileKind& kind) {
    switch (kind.suit) {
        case TileSuit::Characters:
            p.DrawTextFit(kNumerals[kind.rank - 1], box.X(0.5f), box.Y(0.27f), box.w * 0.86f, box.h * 0.4f, kInk, true);
            p.DrawTextFit("万", box.X(0.5f), box.Y(0.73f), box.w * 0.86f, box.h * 0.42f, kRed, true);
            break;
        case TileSuit::Dots: DrawDots(p, box, kind.rank); break;
        case TileSuit::Bamboo: DrawBamboo(p, box, kind.rank); break;
        case TileSuit::Wind:
            p.DrawTextFit(kWinds[kind.rank - 1], box.X(0.5f), box.Y(0.5f), box.w * 0.92f, box.h * 0.62f, kInk, true);
            break;
        case TileSuit::Dragon:
            // Rank 3 is drawn as a double blue frame instead of its character. The inner frame
            // moves in by 2 * t on each side, hence 4 * t off its width and height.
            if (kind.rank == 3) {
                float t = std::max(1.5f, box.w * 0.07f);
                p.StrokeRoundRect(box.X(0.08f), box.Y(0.1f), box.w * 0.84f, box.h * 0.8f, t, t, kBlue);
                p.StrokeRoundRect(box.X(0.08f) + 2 * t, box.Y(0.1f) + 2 * t, box.w * 0.84f - 4 * t,
                                  box.h * 0.8f - 4 * t, t * 0.5f, std::max(1.0f, t * 0.5f), kBlue);
            } else {
                p.DrawTextFit(kDragons[kind.rank - 1], box.X(0.5f), box.Y(0.5f), box.w * 0.95f, box.h * 0.66f,
                              kind.rank == 1 ? kRed : kGreen, true);
            }
            break;
        case TileSuit::Flower: {
            Color c = kind.rank <= 4 ? kSeason : kPlant;
            p.DrawTextFit(kFlowers[kind.rank - 1], box.X(0.5f), box.Y(0.56f), box.w * 0.9f, box.h * 0.6f, c, true);
            // the flower's number in the corner, as printed tiles have it
            p.DrawTextFit(std::to_string((kind.rank - 1) % 4 + 1), box.X(0.1f), box.Y(0.08f), box.w * 0.2f,
                          box.h * 0.14f, kRed, true);
            break;
        }
    }
}

}  // namespace

// Subtracts the last code of the preceding suit so that ranks start at 1: code 23 is bamboo 23 -
// 18 = 5. These offsets, those in TileCodeOf and kLastTileCode have to change together.
std::optional<TileKind> TileKindOf(int code) {
    if (code >= 1 && code <= 9) return TileKind{TileSuit::Characters, code};
    if (code >= 10 && code <= 18) return TileKind{TileSuit::Dots, code - 9};
    if (code >= 19 && code <= 27) return TileKind{TileSuit::Bamboo, code - 18};
    if (code >= 28 && code <= 31) return TileKind{TileSuit::Wind, code - 27};
    if (code >= 32 && code <= 34) return TileKind{TileSuit::Dragon, code - 31};
    if (code >= 35 && code <= 42) return TileKind{TileSuit::Flower, code - 34};
    return std::nullopt;
}

// Inverse of TileKindOf for valid ranks: bamboo 5 gives 18 + 5 = 23. The suits' ranges adjoin, so
// without the rank check wind 5 would come out as 32, the code of the first dragon.
int TileCodeOf(TileSuit suit, int rank) {
    auto in = [rank](int n) { return rank >= 1 && rank <= n; };
    switch (suit) {
        case TileSuit::Characters: return in(9) ? rank : 0;
        case TileSuit::Dots: return in(9) ? 9 + rank : 0;
        case TileSuit::Bamboo: return in(9) ? 18 + rank : 0;
        case TileSuit::Wind: return in(4) ? 27 + rank : 0;
        case TileSuit::Dragon: return in(3) ? 31 + rank : 0;
        case TileSuit::Flower: return in(8) ? 34 + rank : 0;
    }
    return 0;
}

std::string TileName(int code) {
    auto kind = TileKindOf(code);
    if (!kind) return {};
    switch (kind->suit) {
        case TileSuit::Characters: return std::string(kNumerals[kind->rank - 1]) + "万";
        case TileSuit::Dots: return std::to_string(kind->rank) + "筒";
        case TileSuit::Bamboo: return std::to_string(kind->rank) + "条";
        case TileSuit::Wind: return kWinds[kind->rank - 1];
        case TileSuit::Dragon: return kDragons[kind->rank - 1];
        case TileSuit::Flower: return kFlowers[kind->rank - 1];
    }
    return {};
}

const std::vector<int>& AllTileCodes() {
    // Built on the first call and shared by later ones; the initialisation of a local static is
    // thread-safe.
    static const std::vector<int> codes = [] {
        std::vector<int> v;
        for (int c = kFirstTileCode; c <= kLastTileCode; ++c) v.push_back(c);
        return v;
    }();
    return codes;
}

std::shared_ptr<Texture> TileFaces::RenderBlank(int width, int height) {
    // The minimum of 8 keeps the layers' sizes positive: at a height of 8 the body is 5 high and
    // the gradient 5 - 2 - 2 = 1, while at 7 the gradient would be 0. The texture can therefore be
    // larger than requested, so the geometry is taken from the texture itself.
    auto t = std::make_shared<Texture>(std::max(width, 8), std::max(height, 8));
    Painter p(*t);
    DrawBody(p, BodyOf(t->width(), t->height()), kIvoryTop, kIvoryBottom, kEdge, kBand);
    return t;
}

std::shared_ptr<Texture> TileFaces::RenderFace(int code, int width, int height) {
    auto t = RenderBlank(width, height);
    if (auto kind = TileKindOf(code)) {
        Painter p(*t);
        // BodyOf must get the same size as in RenderBlank, the texture's and not the parameters',
        // or the face would be laid out for a different body.
        DrawFace(p, FaceBox(BodyOf(t->width(), t->height())), *kind);
    }
    return t;
}

std::shared_ptr<Texture> TileFaces::RenderBack(int width, int height) {
    auto t = std::make_shared<Texture>(std::max(width, 8), std::max(height, 8));
    Painter p(*t);
    Body b = BodyOf(t->width(), t->height());
    // the back on top, the ivory face layer showing as the band below it
    DrawBody(p, b, kBackTop, kBackBottom, kBackEdge, kIvoryBottom);
    // The margins of 14% on either side of the 72% centre the frame across. Its height is measured
    // without the band, so it ends above it.
    p.StrokeRoundRect(b.x + b.w * 0.14f, b.y + b.h * 0.1f, b.w * 0.72f, (b.h - b.band) * 0.8f, b.radius * 0.6f,
                      std::max(1.0f, b.w * 0.025f), Color{1, 1, 1, 0.28f});
    return t;
}

}  // namespace mj
