// The "table3d" scene: the 3D table prototype with its walls, hands, discard grids, camera poses and buttons.
#pragma once

#include <memory>

#include "devtools/table3d/ma_jiang_offset.h"
#include "platform/data/texture.h"

namespace mj {

class MajiangAniController;

// The sheet of tile faces the 3D tiles draw from: every tile code and a blank
// face, kSheetColumns to a row; `offsets` gets each face's place by name
// (the decimal code, "blank" for the blank one).
inline constexpr int kSheetColumns = 9;
inline constexpr int kSheetRows = 5;
std::shared_ptr<Texture> MakeTileFaceSheet(MaJiangOffset& offsets);

// Gives the tiles of the ring the faces of a full set, four of each code from
// 1 to 34, shuffled (Random), so a tile the deal gives no face of its own (the
// dealer's last two, the drawn ones, the other seats' discards) still shows one
// and successive draws show the faces of a shuffled wall.
void GiveSetFaces(MajiangAniController& controller);

// The table camera's vertical field of view on a screen of `aspect` (width /
// height): `wideFov` on the 16:9 design screen and wider; on a narrower screen
// opened up so the same width of the table shows.
float FitFieldOfView(float wideFov, float aspect);

// Builds the scene and returns its controller.
MajiangAniController* BuildTable3DScene();

}  // namespace mj
