// The 3D table: walls, the deal with the jump tile, draws, discard grids, taps, camera poses and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "devtools/table3d/camera_controller.h"
#include "devtools/table3d/ma_jiang.h"
#include "devtools/table3d/ma_jiang_data.h"
#include "devtools/table3d/majiang_ani_controller.h"
#include "devtools/table3d/player_out_grid.h"
#include "devtools/table3d/table3d_scene.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/scene3d/box_renderer3d.h"
#include "platform/scene3d/camera3d.h"
#include "platform/scene3d/transform3d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/tween.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/seats/game_core.h"

namespace mj::test {
namespace {

// Drives the 3D table on harness time and checks where tiles stand, which seat holds them and what
// the camera shows. The fixture builds the scene, lets one frame run the components' start code,
// then creates, faces and stacks the 136 tiles. A tile keeps its index in majiangList while it is
// reparented from wall to hand to discard slot, so tests follow tiles by index and read ownership
// from parent and child order. Positions are compared after the clock has passed the end of the
// moves, within the tolerance below. Screen checks project world points through the main camera.
constexpr float kEps = 1e-3f;

Transform3D* T(GameObject* o) { return o->GetComponent<Transform3D>(); }

class Table3D : public ::testing::Test {
protected:
    // Init creates the tiles under tableRoot, GiveSetFaces gives them their faces, and SortMajiang
    // moves them into the four walls. Tests that start over repeat these three calls in this
    // order.
    void SetUp() override {
        Screen::SetSize(1280, 720);
        c = BuildTable3DScene();
        h.Frames(1);  // Start: the grids' slots, the face table
        c->Init();  // as the shuffle button does
        GiveSetFaces(*c);
        c->SortMajiang();
    }
    GameObject* Tile(int i) { return c->majiangList.at(i); }
    // Child order is the order in the hand. Seat 0 is the own player.
    GameObject* Hand(int seat) { return c->playerPositionList.at(seat); }
    // Runs the whole deal (17 waits of 0.3 s) and lets the last moves end.
    void DealAll(int from, int dealer) {
        c->fromMajiangIndex = from;
        c->fromPlayerIndex = dealer;
        c->Deal();
        // Twelve waits cover the blocks of four and five the single tiles and the finish: 17 * 0.3
        // = 5.1 s, with 0.6 s more for the last move.
        h.Advance(17 * 0.3 + 0.6);
    }
    // Compares in the parent's space, so the same row of 0, 0.4, 0.8 holds for each seat,
    // whichever way it faces.
    void ExpectLocal(GameObject* o, glm::vec3 p) {
        glm::vec3 at = T(o)->localPosition;
        EXPECT_NEAR(at.x, p.x, kEps) << o->name();
        EXPECT_NEAR(at.y, p.y, kEps) << o->name();
        EXPECT_NEAR(at.z, p.z, kEps) << o->name();
    }
    void ExpectFlat(GameObject* o) {
        glm::quat q = T(o)->localRotation;
        // For a unit quaternion, w is the cosine of half the angle, so 1 means no turn. The
        // absolute value is needed because q and -q are the same rotation. With kEps, a turn of up
        // to about 5 degrees still passes.
        EXPECT_NEAR(std::abs(q.w), 1.0f, kEps) << o->name();
    }
    // The screen point (origin bottom left) where a tile's centre shows.
    Vec2 OnScreen(GameObject* o) {
        auto p = Camera3D::Main()->WorldToScreen(T(o)->position(), Screen::width(), Screen::height());
        // WorldToScreen measures y from the top and Tap from the bottom: at height 720, a y of 200
        // becomes 520.
        return {p.screen.x, Screen::height() - p.screen.y};
    }

    Harness h;
    MajiangAniController* c = nullptr;
};

// Where a tile's face shows: its height and width in pixels, its top and bottom
// edges (pixels from the top), and whether it turns toward the camera.
struct FaceOnScreen {
    float height = 0, width = 0, top = 0, bottom = 0, left = 0, right = 0;
    bool towardCamera = false;
};

// Measures the +y side of the tile's box. It projects the midpoints of that side's four edges and
// takes the distance between opposite ones as height and width.
FaceOnScreen FaceOf(GameObject* tile) {
    const glm::mat4 m = T(tile)->WorldMatrix();
    const glm::vec3 s = tile->GetComponent<BoxRenderer3D>()->size;
    auto at = [&](glm::vec3 local) { return glm::vec3(m * glm::vec4(local, 1.0f)); };
    auto px = [&](glm::vec3 local) {
        return Camera3D::Main()->WorldToScreen(at(local), Screen::width(), Screen::height()).screen;
    };
    const glm::vec2 top = px({0, s.y / 2, -s.z / 2}), bottom = px({0, s.y / 2, s.z / 2});
    const glm::vec2 left = px({-s.x / 2, s.y / 2, 0}), right = px({s.x / 2, s.y / 2, 0});
    // The fourth component is 0, so the matrix turns the normal without moving it. A positive dot
    // product with the direction to the camera means the face is turned less than 90 degrees away
    // from it.
    const glm::vec3 normal = glm::vec3(m * glm::vec4(0, 1, 0, 0));
    const glm::vec3 toCamera = T(Camera3D::Main()->gameObject())->position() - at({0, s.y / 2, 0});
    return {glm::length(bottom - top), glm::length(right - left), std::min(top.y, bottom.y), std::max(top.y, bottom.y),
            std::min(left.x, right.x), std::max(left.x, right.x), glm::dot(normal, toCamera) > 0};
}

// The opening pose, through the scene's buttons: shuffle, deal, and a draw asked for
// at once (the deal is still running). Every own tile shows a face, readably, on screen.
TEST_F(Table3D, TheOpeningPoseReadsEveryOwnFaceAndADrawRightAfterTheDealDraws) {
    MaJiangData* data = MaJiangData::_instance;
    ASSERT_NE(data, nullptr);
    // The face picture is chosen by the texture offset of materials[2]. A tile still at the offset
    // of "blank" shows no face.
    const glm::vec2 blank = data->matOffset.at("blank");
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        Screen::SetSize(width, height);
        // Lets the scene take up the new screen size before anything is tapped or measured.
        h.Frames(1);
        // Presses a button by its scene path. An ASSERT inside a lambda leaves only the lambda, so
        // after a missing button the test itself goes on.
        auto tap = [&](const char* path) {
            GameObject* b = GameObject::FindInScene(path);
            ASSERT_NE(b, nullptr) << path;
            EXPECT_TRUE(EventSystem::Get().TapObject(b)) << path;
        };
        tap("Canvas/buttons/sortButton");
        tap("Canvas/buttons/dealButton");
        h.Frames(1);
        // One frame into the deal, most tiles are still in the walls. The draw must wait for the
        // deal to end and then succeed, instead of finding no wall or a wrong insert position.
        tap("Canvas/buttons/drawButton");
        h.Advance(17 * 0.3 + 2.6);
        EXPECT_FALSE(h.log().Contains("no wall to draw from")) << width;
        EXPECT_FALSE(h.log().Contains("插入的位置不对")) << width;
        // The dealer's fourteen and the drawn tile.
        ASSERT_EQ(Hand(0)->childCount(), 15) << width;
        // the opening pose is the one the camera is still in
        EXPECT_NEAR(glm::length(T(Camera3D::Main()->gameObject())->localPosition - CameraController::_instance->idlePosution),
                    0, kEps);
        GameObject* buttons = GameObject::FindInScene("Canvas/buttons");
        ASSERT_NE(buttons, nullptr);
        float barTop = static_cast<float>(height);  // pixels from the top
        // The corners count y from the bottom, so height - y turns them into pixels from the top.
        // The smallest value is the upper edge of the button bar, and the tiles must end above it.
        for (Vec2 corner : WorldCorners(buttons)) barTop = std::min(barTop, height - corner.y);
        for (int k = 0; k < 15; ++k) {
            GameObject* tile = Hand(0)->GetChild(k);
            EXPECT_NE(tile->GetComponent<MaJiang>()->mrender->materials[2].offset, blank) << width << " tile " << k;
            FaceOnScreen f = FaceOf(tile);
            EXPECT_TRUE(f.towardCamera) << width << " tile " << k;
            EXPECT_GE(f.height, 40.0f) << width << " tile " << k;
            EXPECT_GE(f.width, 28.0f) << width << " tile " << k;
            EXPECT_GT(f.top, 0.0f) << width << " tile " << k;
            EXPECT_GT(f.left, 0.0f) << width << " tile " << k;
            EXPECT_LT(f.right, static_cast<float>(width)) << width << " tile " << k;
            EXPECT_LT(f.bottom, barTop) << width << " tile " << k;  // clear of the button row
        }
        // Clears the hands and walls so that the next screen size starts with its own shuffle.
        c->HideAllCard();
    }
}

// The screen rectangle (pixels from the top left) a tile's box covers.
struct BoxOnScreen {
    // Starts inside out, so that the first projected corner sets all four sides.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

BoxOnScreen BoxOf(GameObject* tile) {
    const glm::mat4 m = T(tile)->WorldMatrix();
    const glm::vec3 half = tile->GetComponent<BoxRenderer3D>()->size / 2.0f;
    BoxOnScreen b;
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose the sign on each axis: k = 5 is binary 101 and gives +x, -y,
        // +z. All eight corners are needed, because which one lies outermost on screen depends on
        // the tile's turn and the perspective.
        glm::vec3 local{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z};
        glm::vec2 p = Camera3D::Main()->WorldToScreen(glm::vec3(m * glm::vec4(local, 1.0f)), Screen::width(),
                                                      Screen::height()).screen;
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// After the deal and two draws, in the idle and the playing pose, on the wide and
// the 4:3 screen: the whole own hand with both drawn tiles and every tile left in
// the side walls lie inside the screen.
TEST_F(Table3D, BothPosesShowTheHandWithTwoDrawsAndTheWallsOnEitherScreen) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        Screen::SetSize(width, height);
        h.Frames(1);
        // The first pass uses the walls from SetUp. After HideAllCard the first tile is no longer
        // in wall 0, and the ring has to be built again before a deal.
        if (c->majiangList[0]->parent() != c->directions[0]) {
            c->Init();
            GiveSetFaces(*c);
            c->SortMajiang();
        }
        DealAll(0, 0);
        for (int draw = 0; draw < 2; ++draw) {
            c->PlayerGetCard();
            // A draw runs through several moves, so each gets time to finish before the next
            // begins.
            h.Advance(3.1);
        }
        // Fourteen from the deal, since seat 0 is the dealer, and two drawn.
        ASSERT_EQ(Hand(0)->childCount(), 16);
        for (bool playing : {false, true}) {
            // The idle pose has to be checked first, because this call moves the camera away from
            // it; OnGameOver brings it back after the loop.
            if (playing) CameraController::_instance->OnGameStart();
            h.Advance(0.6);
            SCOPED_TRACE(std::to_string(width) + (playing ? " playing pose" : " idle pose"));
            auto inside = [&](GameObject* tile) {
                BoxOnScreen b = BoxOf(tile);
                EXPECT_GE(b.left, 0.0f) << tile->name() << " under " << tile->parent()->name();
                EXPECT_LE(b.right, static_cast<float>(width)) << tile->name() << " under " << tile->parent()->name();
                EXPECT_GE(b.top, 0.0f) << tile->name();
                EXPECT_LE(b.bottom, static_cast<float>(height)) << tile->name();
            };
            for (GameObject* tile : Hand(0)->Children()) inside(tile);
            for (GameObject* wall : c->directions) {
                for (GameObject* tile : wall->Children()) inside(tile);
            }
        }
        c->HideAllCard();
        CameraController::_instance->OnGameOver();
        h.Advance(0.6);
    }
}

// The faces of the ring come from a shuffled set: each code four times, and
// neighbours in the wall (successive draws) rarely alike.
TEST_F(Table3D, TheWallsFacesAreAShuffledFullSet) {
    MaJiangData* data = MaJiangData::_instance;
    ASSERT_NE(data, nullptr);
    // Finds a face's name backwards from its offset. The comparison is exact, so it relies on the
    // offset being the very value stored in matOffset. An offset without a name gives an empty
    // string, which would upset the counts below.
    auto faceOf = [&](GameObject* tile) {
        const glm::vec2 at = tile->GetComponent<MaJiang>()->mrender->materials[2].offset;
        for (const auto& [name, offset] : data->matOffset) {
            if (offset == at) return name;
        }
        return std::string();
    };
    std::vector<std::string> first;
    for (int shuffle = 0; shuffle < 2; ++shuffle) {
        c->Init();
        GiveSetFaces(*c);
        c->SortMajiang();
        std::map<std::string, int> counts;
        std::vector<std::string> ring;
        int alike = 0;
        for (int i = 0; i < 136; ++i) {
            ring.push_back(faceOf(Tile(i)));
            ++counts[ring.back()];
            // A set laid in order has three equal neighbours for each kind, 34 * 3 = 102. A random
            // order averages 135 * 3 / 135 = 3, so the limit of 20 leaves wide room for chance.
            if (i > 0 && ring[i] == ring[i - 1]) ++alike;
        }
        EXPECT_EQ(counts.size(), 34u);
        for (const auto& [name, n] : counts) EXPECT_EQ(n, 4) << name;
        EXPECT_EQ(counts.count("blank"), 0u);
        EXPECT_LT(alike, 20) << "neighbours alike in a set laid in order: 102";
        if (shuffle == 0) first = ring;
        else EXPECT_NE(ring, first) << "two shuffles laid the same walls";
    }
}

TEST_F(Table3D, WallsStackTheRingInOrder) {
    ASSERT_EQ(c->majiangList.size(), 136u);
    struct Case {
        int tile, wall, column, level;
    };
    // The index is wall * 34 + column * 2 + level. Tile 100 is 2 * 34 + 16 * 2 + 0, and tile 135
    // is 3 * 34 + 16 * 2 + 1. The table takes the ends of walls, where a slip of one would land in
    // the neighbouring wall.
    for (Case k : std::vector<Case>{{0, 0, 0, 0}, {1, 0, 0, 1}, {33, 0, 16, 1}, {34, 1, 0, 0}, {67, 1, 16, 1},
                                    {100, 2, 16, 0}, {135, 3, 16, 1}}) {
        GameObject* t = Tile(k.tile);
        EXPECT_EQ(t->parent(), c->directions[k.wall]) << k.tile;
        // In the wall's own space the upper level has the negative y. Which way that points in the
        // world is checked after the loop.
        ExpectLocal(t, {c->lenScale * k.column, -c->heightScale * k.level, 0});
        glm::vec3 e = T(t)->localEuler();
        EXPECT_NEAR(e.x, 1, kEps);
        EXPECT_NEAR(e.y, 1, kEps);
        EXPECT_NEAR(e.z, 1, kEps);
    }
    for (GameObject* wall : c->directions) EXPECT_EQ(wall->childCount(), 34);
    // the upper level lies above the lower one in the world
    EXPECT_GT(T(Tile(1))->position().y, T(Tile(0))->position().y + 0.1f);
    // a second Init replaces the tiles instead of growing the ring
    c->Init();
    EXPECT_EQ(c->majiangList.size(), 136u);
    EXPECT_EQ(c->tableRoot->childCount(), 136);
}

TEST_F(Table3D, DealFromTile130WrapsToTileZero) {
    // Six tiles before the end of the ring, so the second block has to cross it. Indexes wrap at
    // 136: 134 and 135 are followed by 0 and 1.
    c->fromMajiangIndex = 130;
    c->fromPlayerIndex = 0;
    c->Deal();
    // the first block goes at once, to the own seat, flat, with its faces
    ASSERT_EQ(Hand(0)->childCount(), 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(Hand(0)->GetChild(f), Tile(130 + f));
        ExpectLocal(Tile(130 + f), {0.4f * f, 0, 0});
        ExpectFlat(Tile(130 + f));
    }
    EXPECT_EQ(Hand(1)->childCount(), 0);
    h.Advance(0.3);
    // seat 1's block is 134, 135, 0, 1: it rises from below, turned, into place
    ASSERT_EQ(Hand(1)->childCount(), 4);
    std::vector<int> expected{134, 135, 0, 1};
    for (int f = 0; f < 4; ++f) EXPECT_EQ(Hand(1)->GetChild(f), Tile(expected[f]));
    EXPECT_LT(T(Tile(0))->localPosition.y, -0.01f);
    // Below 0.999 is just what ExpectFlat would refuse, so the tile is shown to be still turning
    // at this moment.
    EXPECT_LT(std::abs(T(Tile(0))->localRotation.w), 0.999f);
    h.Advance(0.55);
    // Tile 0 is the third of its block, hence 2 * 0.4 = 0.8.
    ExpectLocal(Tile(0), {0.8f, 0, 0});
    ExpectFlat(Tile(0));
    h.Advance(17 * 0.3);
    // 48 tiles in blocks end at 130 + 48 = 178 = 42: dealer 42 and the jump 46, then 43, 44, 45
    EXPECT_EQ(Hand(0)->childCount(), 14);
    for (int s = 1; s < 4; ++s) EXPECT_EQ(Hand(s)->childCount(), 13);
    EXPECT_EQ(Tile(42)->parent(), Hand(0));
    // Twelve tiles from the blocks fill 0 to 4.4. The thirteenth stands at 12 * 0.4 = 4.8 and the
    // dealer's jump tile at 5.2.
    ExpectLocal(Tile(42), {4.8f, 0, 0});
    EXPECT_EQ(Tile(46)->parent(), Hand(0));
    ExpectLocal(Tile(46), {5.2f, 0, 0});
    for (int s = 1; s < 4; ++s) {
        EXPECT_EQ(Tile(42 + s)->parent(), Hand(s));
        ExpectLocal(Tile(42 + s), {4.8f, 0, 0});
    }
    // The name marks the next tile to draw. Tiles 43 to 45 went to the other seats and 46 was the
    // jump tile, so 47 is the first one left.
    EXPECT_EQ(Tile(47)->name(), "firstcard");
    // Tile 47 is in wall 1, which holds tiles 34 to 67.
    EXPECT_EQ(c->lastDirTransform, c->directions[1]);
    EXPECT_TRUE(h.log().Contains("lastDirTransform=======================wall_1"));
    // the own faces follow playerCards
    MaJiangData* data = MaJiangData::_instance;
    ASSERT_NE(data, nullptr);
    // Tile 131 is the second tile of the own hand, so it shows the second entry of playerCards.
    EXPECT_EQ(Tile(131)->GetComponent<MaJiang>()->mrender->materials[2].offset, data->matOffset.at(c->playerCards[1]));
}

TEST_F(Table3D, DealerTwoServesTwoThreeZeroOneAndEndsWith14) {
    c->fromMajiangIndex = 0;
    c->fromPlayerIndex = 2;
    c->Deal();
    std::vector<int> order;
    std::vector<int> seen(4, 0);
    for (int block = 0; block < 12; ++block) {
        for (int s = 0; s < 4; ++s) {
            // A seat whose count has changed since the last look was the one just served. The
            // check comes before the clock moves, because the first block is handed out inside
            // Deal itself.
            if (Hand(s)->childCount() != seen[s]) {
                EXPECT_EQ(Hand(s)->childCount(), seen[s] + 4);
                order.push_back(s);
                seen[s] = Hand(s)->childCount();
            }
        }
        h.Advance(0.3);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    // The remaining 5 of the deal's 17 waits, and time for the last move.
    h.Advance(5 * 0.3 + 0.6);
    EXPECT_EQ(Hand(2)->childCount(), 14);
    for (int s : {3, 0, 1}) EXPECT_EQ(Hand(s)->childCount(), 13);
    // the dealer's blocks are 0-3, 16-19, 32-35; then 48 and the jump tile 52
    std::vector<int> dealer{0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35, 48, 52};
    // One seat's blocks lie 16 apart, because the four seats take four tiles each in turn. The
    // jump tile is four past the dealer's single tile, 48 + 4 = 52, as the three between go to the
    // other seats.
    for (int f = 0; f < 14; ++f) {
        ASSERT_EQ(Hand(2)->GetChild(f), Tile(dealer[f])) << f;
        ExpectLocal(Tile(dealer[f]), {f < 13 ? 0.4f * f : 5.2f, 0, 0});
        ExpectFlat(Tile(dealer[f]));
    }
    // The single tiles go round from the dealer as the blocks did: 48 to seat 2, then 49, 50 and
    // 51 to seats 3, 0 and 1.
    EXPECT_EQ(Tile(49)->parent(), Hand(3));
    EXPECT_EQ(Tile(50)->parent(), Hand(0));
    EXPECT_EQ(Tile(51)->parent(), Hand(1));
    EXPECT_EQ(Tile(53)->name(), "firstcard");
}

TEST_F(Table3D, DrawsTakeTheWallInOrderUntilEveryWallIsEmpty) {
    DealAll(0, 0);
    // firstcard is 53, in wall 1, whose first remaining tile it is
    c->player_getcard = 0;
    // Read before the draw starts, as the first move lifts the tile by 1 in world height.
    float startY = T(Tile(53))->position().y;
    c->PlayerGetCard();
    // The tile changes its parent at once, while its moves still run, and goes behind the fourteen
    // already there.
    EXPECT_EQ(Tile(53)->parent(), Hand(0));
    EXPECT_EQ(Hand(0)->GetChild(14), Tile(53));
    h.Advance(0.55);
    EXPECT_NEAR(T(Tile(53))->position().y, startY + 1.0f, kEps);
    h.Advance(1.5);
    // The drawn tile rests at 15 * 0.4 = 6.0. The hand ends at 5.2, so the place at 5.6 stays
    // empty as a gap.
    ExpectLocal(Tile(53), {0.4f * 15, 0, 0});
    h.Advance(0.55);
    glm::vec3 e = T(Tile(53))->localEuler();
    EXPECT_NEAR(e.x, 1, 0.01f);
    EXPECT_NEAR(e.y, 1, 0.01f);
    // the insert position must lie inside the hand
    c->player_insertIndex = 15;
    // Fifteen tiles have indexes 0 to 14, so 15 is one too far. The refused draw must leave both
    // the hand and the walls as they were; the count of remaining tiles below would show one
    // missing.
    c->PlayerGetCard();
    EXPECT_TRUE(h.log().Contains("插入的位置不对！！插入的长度必须小于childcount的长度"));
    EXPECT_EQ(Hand(0)->childCount(), 15);
    // the rest of the walls: 136 - 54 tiles, then nothing
    int drawn = 0;
    // GetCard detaches the tile it returns and gives null once the walls are empty. The bound on
    // drawn stops the loop if null never comes.
    while (GameObject* t = c->GetCard()) {
        ASSERT_EQ(t->parent(), nullptr);
        ++drawn;
        ASSERT_LE(drawn, 136);
    }
    // The deal used 4 * 13 + 1 = 53 tiles and the one good draw another, which leaves 82.
    EXPECT_EQ(drawn, 136 - 54);
    EXPECT_TRUE(h.log().Contains("牌全部发完，，，，，请检查逻辑！！！！！！！！！！"));
}

TEST_F(Table3D, The33rdDiscardIntoAFullGridStaysPut) {
    PlayerOutGrid* grid = c->outGrid[0];
    ASSERT_EQ(grid->grids.size(), 32u);
    // Eight slots make a row, so index 9 is 1 * 8 + 1, and 32 slots make four rows.
    ExpectLocal(grid->grids[9], {grid->xScale, 0, grid->yScale});  // row 1, column 1
    // The calls follow each other with no time between them, so a slot must count as taken when
    // PlayOut is called, not when the tile lands.
    for (int i = 0; i < 32; ++i) c->PlayOut(grid, Tile(100 + i));
    h.Advance(1.05);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Tile(100 + i)->parent(), grid->grids[i]);
        ExpectLocal(Tile(100 + i), {0, 0, 0});
        ExpectFlat(Tile(100 + i));
    }
    EXPECT_EQ(h.log().Count("PlayOutCard"), 32);
    GameObject* last = Tile(132);
    GameObject* wall = last->parent();
    glm::vec3 before = T(last)->position();
    // With no slot free, the tile must keep its parent and its place, and the log gets no further
    // line.
    c->PlayOut(grid, last);
    h.Advance(1.05);
    EXPECT_EQ(last->parent(), wall);
    glm::vec3 after = T(last)->position();
    EXPECT_NEAR(glm::length(after - before), 0, kEps);
    EXPECT_EQ(h.log().Count("PlayOutCard"), 32);
}

TEST_F(Table3D, TapsPlayOnlyOwnTiles) {
    DealAll(0, 0);
    GameObject* other = Hand(2)->GetChild(5);
    glm::vec3 before = T(other)->position();
    EventSystem::Get().Tap(OnScreen(other));
    // Waits as long as a real discard takes, so that a wrongly played tile would show up in the
    // checks.
    h.Advance(1.1);
    EXPECT_EQ(other->parent(), Hand(2));
    EXPECT_NEAR(glm::length(T(other)->position() - before), 0, kEps);
    EXPECT_FALSE(h.log().Contains("出牌！！！！！！！！！！！！"));

    // an own tile: into the own grid's first slot, and the hand closes up
    GameObject* own = Hand(0)->GetChild(3);
    EventSystem::Get().Tap(OnScreen(own));
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains(own->name() + "====parent======player_0"));
    EXPECT_TRUE(h.log().Contains("出牌！！！！！！！！！！！！"));
    h.Advance(1.05);
    EXPECT_EQ(own->parent(), c->outGrid[0]->grids[0]);
    EXPECT_EQ(Hand(0)->childCount(), 13);
    // The tiles behind the gap move up: the new tile at index 3 stands at 3 * 0.4 = 1.2.
    ExpectLocal(Hand(0)->GetChild(3), {1.2f, 0, 0});

    // while a game runs an own tile only bumps
    GameObject* coreObject = GameObject::Create("GameCore");
    auto* core = coreObject->AddComponent<GameCore>();
    h.Frames(1);
    core->gameState = 1;
    GameObject* bumped = Hand(0)->GetChild(0);
    EventSystem::Get().Tap(OnScreen(bumped));
    // The bump goes 0.2 along z and returns. It is caught here near its far point, and after
    // another quarter second the tile must be back in its place.
    h.Advance(0.21);
    EXPECT_NEAR(T(bumped)->localPosition.z, -0.2f, 0.02f);
    h.Advance(0.25);
    EXPECT_EQ(bumped->parent(), Hand(0));
    ExpectLocal(bumped, {0, 0, 0});
}

TEST_F(Table3D, CameraMovesBetweenItsPoses) {
    CameraController* cam = CameraController::_instance;
    ASSERT_NE(cam, nullptr);
    Transform3D* t = T(cam->mcamera);
    cam->OnGameStart();
    h.Advance(0.25);
    // Halfway through, the height must lie clearly between the two poses, which shows a gradual
    // move and not a jump.
    EXPECT_LT(t->localPosition.y, cam->idlePosution.y - 0.1f);
    EXPECT_GT(t->localPosition.y, cam->onGameStartPosition.y + 0.1f);
    h.Advance(0.3);
    EXPECT_NEAR(glm::length(t->localPosition - cam->onGameStartPosition), 0, kEps);
    // Angles are read back in the range from 0 to 360, so a negative pitch needs 360 added: -40,
    // for example, would read as 320.
    EXPECT_NEAR(t->localEuler().x, 360 + cam->onGameStartRoation.x, 0.01f);
    cam->OnGameOver();
    h.Advance(0.55);
    EXPECT_NEAR(glm::length(t->localPosition - cam->idlePosution), 0, kEps);
}

TEST(MaJiangFaces, DuplicateNamesAreSkippedAndUnknownFacesLeaveTheTile) {
    Harness h;
    GameObject* o = GameObject::Create("data");
    auto* data = o->AddComponent<MaJiangData>();
    // The third entry repeats the name "1" with another offset. The first one wins, so the table
    // has two names and "1" stays at (0, 0).
    data->offsetData = std::make_shared<MaJiangOffset>(MaJiangOffset{{"1", "2", "1"}, {{0, 0}, {0.5f, 0}, {0.9f, 0.9f}}});
    h.Frames(1);
    EXPECT_EQ(data->matOffset.size(), 2u);
    EXPECT_EQ(data->matOffset.at("1"), glm::vec2(0, 0));
    EXPECT_TRUE(h.log().Contains("offsetData有重复的值！！！！！1"));

    GameObject* tile = GameObject::Create("tile");
    auto* box = tile->AddComponent<BoxRenderer3D>();
    // ChangeModel writes to materials[2], so the box needs three materials first.
    box->materials.resize(3);
    auto* m = tile->AddComponent<MaJiang>();
    m->ChangeModel("2");
    EXPECT_EQ(box->materials[2].offset, glm::vec2(0.5f, 0));
    // A name that is not in the table leaves the tile with the face it had, here "2".
    m->ChangeModel("99");
    EXPECT_EQ(box->materials[2].offset, glm::vec2(0.5f, 0));
    // The answer depends on the parent: false while the tile has none, true once it lies under an
    // object named player_0.
    EXPECT_FALSE(m->IsMaster());
    GameObject* hand = GameObject::Create("player_0");
    tile->SetParent(hand, false);
    EXPECT_TRUE(m->IsMaster());
}

TEST_F(Table3D, PictureOfTheDealtWalls) {
    for (auto [width, height, file, playFile] : {std::tuple{1280, 720, "table3d_dealt.png", "table3d_play.png"},
                                                 std::tuple{1024, 768, "table3d_dealt_ipad.png", "table3d_play_ipad.png"}}) {
        // Plain copies are needed because C++17 does not let a lambda capture structured bindings.
        const int w = width, hgt = height;  // lambdas below capture these
        // Made anew in each pass, since each pair of pictures has its own size.
        OffscreenView view(h, w, hgt);
        ASSERT_TRUE(view.ok());
        if (c->majiangList[0]->parent() != c->directions[0]) {
            c->Init();
            GiveSetFaces(*c);
            c->SortMajiang();
        }
        // Dealing from 0 uses tiles 0 to 52. Tile 101 therefore stays in wall 2, on the upper
        // level (68 + 32 + 1), with its back in view.
        DealAll(0, 0);
        ASSERT_TRUE(view.Shoot(file));
        auto bytes = Files::ReadBytes(ShotDir() + "/" + file);
        ASSERT_TRUE(bytes);
        auto shot = Texture::Decode(bytes.value());
        ASSERT_TRUE(shot);
        const Texture& px = *shot.value();
        // the colour where a point above a tile's centre shows
        auto colour = [&](GameObject* o, float up = 0) {
            glm::vec3 top = T(o)->position() + glm::vec3(0, up, 0);
            auto q = Camera3D::Main()->WorldToScreen(top, w, hgt);
            Vec2 p{q.screen.x, hgt - q.screen.y};
            // p.y counts from the bottom and is turned back into a row from the top. At height
            // 720, a projected y of 200 becomes 520 and then row 199.
            return px.GetPixel(static_cast<int>(p.x), hgt - 1 - static_cast<int>(p.y));
        };
        // Bits 8 to 15 hold blue and bits 16 to 23 green. Blue must lead by more than 40: 150
        // against 100 counts, 130 against 100 does not, and neither does a white face, where the
        // two are about equal.
        auto blueish = [](std::uint32_t rgba) { return ((rgba >> 8) & 0xFF) > ((rgba >> 16) & 0xFF) + 40; };
        // a wall and another seat's hand show blue backs; the own hand does not
        EXPECT_TRUE(blueish(colour(Tile(101), 0.13f))) << std::hex << colour(Tile(101), 0.13f);
        EXPECT_TRUE(blueish(colour(Hand(2)->GetChild(4)))) << std::hex << colour(Hand(2)->GetChild(4));
        EXPECT_FALSE(blueish(colour(Hand(0)->GetChild(4))));

        // the playing pose with three discards of each seat and a drawn tile
        for (int seat = 0; seat < 4; ++seat) {
            for (int k = 0; k < 3; ++k) c->PlayOut(c->outGrid[seat], Hand(seat)->GetChild(2 * k));
        }
        c->PlayerGetCard();
        CameraController::_instance->OnGameStart();
        // Long enough for the discards, the draw and the camera's move to end, so that the picture
        // shows a table at rest.
        h.Advance(2.6);
        ASSERT_TRUE(view.Shoot(playFile));
        c->HideAllCard();
        // The next pass takes its first picture in the idle pose, so the camera has to be back
        // there before it starts.
        CameraController::_instance->OnGameOver();
        h.Advance(0.6);
    }
}

}  // namespace
}  // namespace mj::test
