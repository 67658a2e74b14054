// Tile faces: the tile code numbering and the client's own pictures of every tile, drawn from its characters.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/texture.h"

namespace mj {

// Tile codes, the numbers the server sends (a tile's sprite name, object name
// and voice clip name are the decimal text of its code):
//   1-9    一万 .. 九万      (characters)
//   10-18  1 .. 9 筒         (dots)
//   19-27  1 .. 9 条         (bamboo)
//   28-31  东 南 西 北        (winds)
//   32-34  中 发 白           (dragons)
//   35-42  春 夏 秋 冬 梅 兰 竹 菊 (flowers)
// This is the one place that numbering is written down; the rest of the
// client treats codes as numbers only where the rules say so.
enum class TileSuit { Characters, Dots, Bamboo, Wind, Dragon, Flower };

struct TileKind {
    TileSuit suit;
    int rank;  // 1-9 in a suit; 1-4 winds (东南西北); 1-3 dragons (中发白); 1-8 flowers
    friend bool operator==(const TileKind&, const TileKind&) = default;
};

inline constexpr int kFirstTileCode = 1;
inline constexpr int kLastTileCode = 42;

std::optional<TileKind> TileKindOf(int code);
// 0 when the suit has no such rank.
int TileCodeOf(TileSuit suit, int rank);
// What the tile says, e.g. "三万", "5筒", "7条", "东", "中", "梅"; empty for an unknown code.
std::string TileName(int code);
// Every code, ascending.
const std::vector<int>& AllTileCodes();

// Draws tiles in the palette of the table: an ivory face with a thin darker
// edge, a band of thickness at the bottom and a soft shadow; tile backs in
// one saturated blue. Pictures are width x height pixels (3:4 is the tile's
// own proportion; the shadow takes the bottom few rows).
class TileFaces {
public:
    static constexpr int kWidth = 60;   // size of the sprites Resources serves
    static constexpr int kHeight = 80;

    // A face-up tile; a blank face for an unknown code.
    static std::shared_ptr<Texture> RenderFace(int code, int width = kWidth, int height = kHeight);
    // A face-up tile without characters.
    static std::shared_ptr<Texture> RenderBlank(int width = kWidth, int height = kHeight);
    // A face-down tile.
    static std::shared_ptr<Texture> RenderBack(int width = kWidth, int height = kHeight);
};

}  // namespace mj
