/*
 * Builds the table's object trees in code: the seats, the name plate, the turn timer, the dice and
 * the shared view root. LayoutFor turns a display seat and a screen shape into a SeatLayout, from
 * which BuildSeat takes its places, sizes and grid rules. BuildSeat makes the rows, marks and tile
 * templates first, then adds the seat's components and gives them handles to those objects, so
 * several components work on the same rows. Positions are design pixels around the centre with y
 * pointing up, and grids arrange the tiles inside the rows.
 */
#include "table/seats/seat_view.h"

#include <array>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/resources.h"
#include "platform/data/tile_faces.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/sprite_resources.h"
#include "table/base/tap_majiang_2d.h"
#include "table/seats/dice_ani.h"
#include "table/seats/disc_manager.h"
#include "table/seats/fetch_position_set.h"
#include "table/seats/game_core.h"
#include "table/seats/lay_oout_group_player1.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_hand_mj.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"
#include "table/seats/show_anbone.h"
#include "table/seats/table_timer.h"

namespace mj {

namespace {

using ui::TypeScale;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Rgb(0xF4B548);
const Color kIvory = Color::Rgb(0xF7F1E1);

// Switches its object off a while after it was switched on (meld and win effects).
class FxTimeout : public Component {
public:
    float seconds = 1.2f;
    // Starting from OnEnable ties the countdown to the switch-on, so an effect shown again after
    // hiding itself gets a fresh 1.2 seconds.
    void OnEnable() override { StartCoroutine(HideLater()); }

private:
    Task HideLater() {
        co_await WaitForSeconds(seconds);
        gameObject()->SetActive(false);
    }
};

using Corner = GridLayoutGroup::Corner;
using GAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;

// Returns the grid because some rows still need padding set afterwards. The count belongs to the
// constraint: 1 with FixedRowCount is a single row, 1 with FixedColumnCount a single column.
GridLayoutGroup* Grid(GameObject* o, Vec2 cell, Corner corner, GAxis axis, Constraint constraint, int count,
                      TextAnchor align, Vec2 spacing = {0, 0}) {
    auto* g = o->AddComponent<GridLayoutGroup>();
    g->cellSize = cell;
    g->startCorner = corner;
    g->startAxis = axis;
    g->constraint = constraint;
    g->constraintCount = count;
    g->childAlignment = align;
    g->spacing = spacing;
    return g;
}

// A face tile: an empty cell with the face picture as its child.
GameObject* FaceTemplate(GameObject* parent, const std::string& name, Vec2 cell, bool tappable) {
    GameObject* root = ui::Make(name, parent, {0, 0}, cell);
    Image* face = ui::Picture("face", root, {0, 0}, {60, 80}, Resources::LoadSprite("tile_blank"), Image::Type::Simple,
                              tappable);
    // The 60 by 80 face is scaled by width alone, so its proportions hold and the height may miss
    // the cell slightly: a 34 by 46 table cell gives 34 / 60 = 0.567 and a face about 45.3 high.
    // MaJiang_2D gets the same scale below; the two must agree.
    face->gameObject()->SetLocalScale(cell.x / 60.0f);
    auto* mj = root->AddComponent<MaJiang_2D>();
    mj->valueImage = Handle<Image>(face);
    mj->imageLocalScale = cell.x / 60.0f;
    if (tappable) root->AddComponent<TapMajiang_2D>();
    return root;
}

// A face-down tile drawn at its cell's size.
GameObject* BackTemplate(GameObject* parent, const std::string& name, Vec2 cell) {
    GameObject* root = ui::Make(name, parent, {0, 0}, cell);
    // The back is rendered at the cell's own pixel size instead of being stretched, and the size
    // is part of the sprite's name, as in "tile_back_44x26". The casts drop fractions, so cells
    // should have whole sizes.
    auto sprite = Sprite::FromTexture("tile_back_" + std::to_string(static_cast<int>(cell.x)) + "x" +
                                          std::to_string(static_cast<int>(cell.y)),
                                      TileFaces::RenderBack(static_cast<int>(cell.x), static_cast<int>(cell.y)));
    ui::Picture("back", root, {0, 0}, cell, sprite, Image::Type::Simple, false);
    return root;
}

// A flower: cell, a face holder scaled by the discard view, the face.
GameObject* FlowerTemplate(GameObject* parent, Vec2 cell) {
    GameObject* root = ui::Make("flower", parent, {0, 0}, cell);
    // Holder and face are separate objects so that their scales multiply. With the holder at 0.45
    // the face is 60 x 1.5 x 0.45 = 40.5 wide and 54 high, which just fills a flower cell of 41 by
    // 54.
    GameObject* holder = ui::Make("holder", root, {0, 0}, {60, 80});
    Image* face = ui::Picture("face", holder, {0, 0}, {60, 80}, Resources::LoadSprite("tile_blank"), Image::Type::Simple,
                              false);
    auto* mj = root->AddComponent<MaJiang_2D>();
    mj->valueImage = Handle<Image>(face);
    mj->imageLocalScale = 1.5f;  // 0.35 to 0.45 of the holder: 32 to 40 pixels wide
    return root;
}

// Makes a labelled badge that starts hidden. The returned object lets the caller put another
// picture on it; a white bg then leaves that picture's colours unchanged.
GameObject* Mark(GameObject* parent, const std::string& name, Vec2 at, const std::string& text, Color bg) {
    Image* badge = ui::Picture(name, parent, at, {76, 40}, Resources::LoadSprite("ui/badge"), Image::Type::Sliced, false);
    badge->SetColor(bg);
    ui::Label("Text", badge->gameObject(), {0, 0}, {76, 40}, text, TypeScale::kBody, kWhite, true);
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

// Builds an effect that starts hidden. Code that shows it only has to switch it on, as
// PlayerShowHu::ShowHu does with huFX; the FxTimeout added here hides it again.
GameObject* Fx(GameObject* parent, const std::string& name, Vec2 at, const std::string& text, Color color) {
    GameObject* o = ui::Make(name, parent, at, {110, 76});
    Image* bg = o->AddComponent<Image>();
    bg->SetSprite(Resources::LoadSprite("ui/panel"));
    bg->SetType(Image::Type::Sliced);
    bg->raycastTarget = false;
    ui::Label("Text", o, {0, 0}, {110, 76}, text, 52, color, true);
    o->AddComponent<FxTimeout>();
    o->SetActive(false);
    return o;
}

// Where each part of a seat goes; design pixels around the centre.
struct SeatLayout {
    // Hand row: its rectangle's centre and size, the cells and how they fill.
    Vec2 handAt, handSize, handCell;
    Corner handCorner;
    GAxis handAxis;
    TextAnchor handAlign;
    // Set for the own seat alone, where it lifts the tiles 8 pixels off the bottom of a row made 8
    // pixels taller than a tile.
    RectOffset handPadding;
    // Drawn-tile slot and its offset from the hand.
    Vec2 fetchAt;
    // Distance from the centre of the hand's end tile to the centre of the drawn tile, so it
    // includes half of both tiles and the gap between them.
    Vec3 fetchOffset;
    // Meld slots (all start at meldAt), their cells.
    Vec2 meldAt, meldCell;
    float boneWith, boneSpace;
    // Discard rows.
    Vec2 tableAt, tableSize;
    Corner tableCorner;
    GAxis tableAxis;
    Constraint tableConstraint;
    int tableCount;
    TextAnchor tableAlign;
    // For the seat across this is a continuation of the discards; for the other seats it is a
    // wider replacement area used with two players.
    Vec2 table2At, table2Size;  // second row of the seat across / two-player row
    int table2Count;
    Vec2 flowerAt, flowerSize;
    Corner flowerCorner;
    int flowerColumns;
    Vec2 outAt;  // big newest discard
    Vec2 plateAt, readyAt, bubbleAt;
    // End-of-hand rows.
    Vec2 resultAt, resultSize, resultCell;
    Corner resultCorner;
    GAxis resultAxis;
    Constraint resultConstraint;
    int resultCount;
    TextAnchor resultAlign;
    // Starting place of the winning tile's slot; BuildSeat also gives the slot a FetchPositionSet
    // tied to the result row.
    Vec2 resultFetchAt;
};

constexpr Vec2 kOwnTile{56, 76};
constexpr Vec2 kOwnMeld{42, 56};
constexpr Vec2 kTableTile{34, 46};
constexpr Vec2 kBigTile{48, 64};
constexpr Vec2 kAcrossTile{30, 40};
// Wider than tall, since the side players' tiles lie across their column. Fourteen of them take 14
// x 26 = 364 pixels, where upright cells 40 high would need 560.
constexpr Vec2 kSideBack{44, 26};
constexpr Vec2 kSideFace{30, 40};
constexpr Vec2 kFlowerCell{41, 54};

// Display seats are 0 at the bottom, 1 right, 2 across and 3 left; an index other than 0, 1 or 2
// gets the left seat's places. H is 360 on the wide screen and 480 on the square one, so tall is 0
// or 120, and terms with tall spread the parts over the extra height.
SeatLayout LayoutFor(int seat, TableShape shape) {
    const float H = DesignSize(shape).y / 2;
    const float tall = H - 360;  // extra half height of the 4:3 screen
    // The braces zero the record, and the code relies on it: the seats other than 0 never set
    // handPadding and need it to be zero.
    SeatLayout l{};
    switch (seat) {
        case 0: {
            const float y = -H + 50;
            const float left = -470;
            l.handCell = kOwnTile;
            // Room for 14 tiles: 14 x 56 = 784 wide. With the left edge at -470 the centre falls
            // at -78 and the right edge at 314.
            l.handSize = {14 * kOwnTile.x, kOwnTile.y + 8};
            l.handAt = {left + l.handSize.x / 2, y};
            l.handCorner = Corner::UpperLeft;
            l.handAxis = GAxis::Horizontal;
            l.handAlign = TextAnchor::LowerLeft;
            l.handPadding = {0, 0, 0, 8};
            // Thirteen tiles end at -470 + 728 = 258. The 14-pixel gap and half a tile put the
            // drawn tile's centre at 300, which is also the last tile's centre, 230, plus the
            // fetchOffset of 70.
            l.fetchAt = {left + 13 * kOwnTile.x + 14 + kOwnTile.x / 2, y};
            l.fetchOffset = {kOwnTile.x + 14, 0, 0};
            l.meldCell = kOwnMeld;
            // The slot's bottom edge is set on the line the hand tiles stand on: the row's half
            // height of 42 down, then 8 up for the padding. Half of the slot's height of 70 then
            // gives its centre. Changing the hand's height or padding means changing the 42 and
            // the 8 here too.
            l.meldAt = {left + 1.5f * kOwnMeld.x, y - 42 + 8 + (kOwnMeld.y + 14) / 2};
            l.boneWith = kOwnMeld.x;
            l.boneSpace = 10;
            // Two rows of 46 around -196 put the top edge at -150 on the wide screen, mirroring
            // the bottom edge at 150 of the discards across.
            l.tableAt = {0, -196 - tall * 0.4f};
            l.tableSize = {12 * kTableTile.x, 2 * kTableTile.y};
            l.tableCorner = Corner::UpperLeft;
            l.tableAxis = GAxis::Horizontal;
            l.tableConstraint = Constraint::FixedColumnCount;
            l.tableCount = 12;
            l.tableAlign = TextAnchor::UpperLeft;
            l.table2At = l.tableAt;
            l.table2Size = {16 * kTableTile.x, 2 * kTableTile.y};
            l.table2Count = 16;
            // above the left end of the hand, beside the discards (the corners hold the scene's status lines)
            l.flowerAt = {-374 + 2 * kFlowerCell.x, -H + 114 + kFlowerCell.y};
            l.flowerSize = {4 * kFlowerCell.x, 2 * kFlowerCell.y};
            l.flowerCorner = Corner::LowerLeft;
            l.flowerColumns = 4;
            l.outAt = {290, -190 - tall * 0.4f};
            l.plateAt = {-560, -H + 75};
            l.readyAt = {-560, -H + 170};
            l.bubbleAt = {-200, -H + 130};
            l.resultCell = kOwnTile;
            l.resultSize = l.handSize;
            l.resultCorner = Corner::UpperLeft;
            l.resultAxis = GAxis::Horizontal;
            l.resultConstraint = Constraint::FixedRowCount;
            l.resultCount = 1;
            l.resultAlign = TextAnchor::LowerLeft;
            // The shown hand uses the hand's own rectangle, so turning the tiles face up does not
            // shift them.
            l.resultAt = l.handAt;
            l.resultFetchAt = {l.fetchAt.x, y};
            break;
        }
        case 2: {
            const float y = H - 50;
            const float left = -202;
            l.handCell = kAcrossTile;
            l.handSize = {14 * kAcrossTile.x, kAcrossTile.y};
            l.handAt = {left + l.handSize.x / 2, y};
            l.handCorner = Corner::UpperLeft;
            l.handAxis = GAxis::Horizontal;
            l.handAlign = TextAnchor::MiddleLeft;
            // Same rule as for the own seat with smaller numbers: 13 tiles end at -202 + 390 =
            // 188, and a gap of 10 plus half a tile gives 213.
            l.fetchAt = {left + 13 * kAcrossTile.x + 10 + kAcrossTile.x / 2, y};
            l.fetchOffset = {kAcrossTile.x + 10, 0, 0};
            l.meldCell = kAcrossTile;
            l.meldAt = {left + 1.5f * kAcrossTile.x, y + 5};
            l.boneWith = kAcrossTile.x;
            l.boneSpace = 8;
            // The area covers y from 150 to 242 on the wide screen. It fills from the lower right,
            // so the first discards lie nearest the table's centre and run leftward, as they would
            // look from the opposite chair.
            l.tableAt = {0, 150 + kTableTile.y + tall * 0.4f};
            l.tableSize = {13 * kTableTile.x, 2 * kTableTile.y};
            l.tableCorner = Corner::LowerRight;
            l.tableAxis = GAxis::Horizontal;
            l.tableConstraint = Constraint::FixedColumnCount;
            l.tableCount = 13;
            l.tableAlign = TextAnchor::LowerRight;
            // One row centred at 150 + 69 = 219 covers 196 to 242, exactly the upper of the two
            // rows in the main area. A change to tableAt has to be repeated here.
            l.table2At = {0, 150 + 1.5f * kTableTile.y + tall * 0.4f};
            l.table2Size = {13 * kTableTile.x, kTableTile.y};
            l.table2Count = 13;
            // below the plate, clear of the left column and the discards
            l.flowerAt = {-394 + 2 * kFlowerCell.x, 96 + kFlowerCell.y + tall * 0.5f};
            l.flowerSize = {4 * kFlowerCell.x, 2 * kFlowerCell.y};
            l.flowerCorner = Corner::UpperLeft;
            l.flowerColumns = 3;
            l.outAt = {290, 215 + tall * 0.4f};
            l.plateAt = {-265, H - 76};
            l.readyAt = {-265, H - 146};
            l.bubbleAt = {0, H - 105};
            l.resultCell = kAcrossTile;
            l.resultSize = l.handSize;
            l.resultCorner = Corner::UpperLeft;
            l.resultAxis = GAxis::Horizontal;
            l.resultConstraint = Constraint::FixedRowCount;
            l.resultCount = 1;
            l.resultAlign = TextAnchor::MiddleLeft;
            l.resultAt = l.handAt;
            l.resultFetchAt = l.fetchAt;
            break;
        }
        default: {
            const bool right = seat == 1;
            // Mirrors the x coordinates of the two side seats; their vertical places differ and
            // are set separately in the branches below.
            const float sx = right ? 1.0f : -1.0f;
            const float x = 420 * sx;
            const float rightTop = 40 + tall * 0.5f;
            const float plateY = (right ? 210 : 200) + tall * 0.5f;
            l.handCell = kSideBack;
            l.handSize = {kSideBack.x, 14 * kSideBack.y};
            l.handAxis = GAxis::Vertical;
            if (right) {
                // First tile at the top; the drawn tile above it; melds below.
                l.handCorner = Corner::UpperLeft;
                l.handAlign = TextAnchor::UpperCenter;
                // low enough that four melds keep the drawn tile under the corner buttons
                l.handAt = {x, rightTop - l.handSize.y / 2};
                // On the wide screen rightTop is 40, so the hand reaches from 40 down to 40 - 364
                // = -324. The drawn tile is 26 high, and its centre at 61 puts its lower edge at
                // 48, a gap of 8.
                l.fetchAt = {x, rightTop + 21};
                l.fetchOffset = {0, kSideBack.y + 8, 0};
            } else {
                // First tile at the bottom; the drawn tile above the last; melds below.
                l.handCorner = Corner::LowerLeft;
                l.handAlign = TextAnchor::LowerCenter;
                // The column's bottom is pinned at -200. Thirteen tiles reach up to 138, and the
                // drawn tile's centre at 159 again leaves 8 pixels.
                l.handAt = {x, -200 + l.handSize.y / 2};
                l.fetchAt = {x, -200 + 13 * kSideBack.y + 21};
                l.fetchOffset = {0, kSideBack.y + 8, 0};
            }
            l.meldCell = kSideFace;
            l.meldAt = {x, -250 + (kSideFace.y + 6) / 2};
            l.boneWith = 16;
            l.boneSpace = 1;
            l.tableSize = {4 * kTableTile.x, 6 * kTableTile.y};
            // The inner edge is at 80 from the centre, 10 pixels outside the 140-wide timer box.
            // Tiles fill columns of six, and a new column starts on the outer side.
            l.tableAt = {sx * (80 + l.tableSize.x / 2), 0};
            l.tableCorner = right ? Corner::LowerLeft : Corner::UpperRight;
            l.tableAxis = GAxis::Vertical;
            l.tableConstraint = Constraint::FixedRowCount;
            l.tableCount = 6;
            l.tableAlign = right ? TextAnchor::LowerLeft : TextAnchor::UpperRight;
            l.table2Size = {6 * kTableTile.x, 6 * kTableTile.y};
            // Two columns more, but the same inner edge at 80: the area grows outward, to 80 + 204
            // = 284. The big discard at 330 is 48 wide and starts at 306, so it stays clear.
            l.table2At = {sx * (80 + l.table2Size.x / 2), 0};
            l.table2Count = 6;
            l.flowerSize = {3 * kFlowerCell.x, 3 * kFlowerCell.y};
            // The plate's body is 140 high around plateY, so it ends at plateY - 70 and the
            // flowers begin 5 pixels lower. Half of the block's height is subtracted because
            // places refer to centres.
            l.flowerAt = {sx * 560, plateY - 75 - l.flowerSize.y / 2};
            l.flowerCorner = right ? Corner::UpperRight : Corner::UpperLeft;
            l.flowerColumns = 3;
            l.outAt = {sx * 330, 0};
            l.plateAt = {sx * 560, plateY};
            l.readyAt = {sx * 330, 95};
            l.bubbleAt = {sx * 250, 160};
            l.resultCell = kSideFace;
            // Fourteen upright faces do not fit in one column here, so the hand is shown as 2
            // columns by 7 rows, 60 by 280 pixels.
            l.resultSize = {2 * kSideFace.x, 7 * kSideFace.y};
            l.resultAxis = GAxis::Horizontal;
            l.resultConstraint = Constraint::FixedColumnCount;
            l.resultCount = 2;
            if (right) {
                l.resultCorner = Corner::UpperLeft;
                l.resultAlign = TextAnchor::UpperCenter;
                l.resultAt = l.handAt;
                l.resultFetchAt = {x, rightTop + 30};
            } else {
                l.resultCorner = Corner::LowerLeft;
                l.resultAlign = TextAnchor::LowerCenter;
                // Added to the anchor, x becomes -249 - 171 = -420, the centre line of the left
                // hand. The kX of PlayerResult_3 and PlayerShowHu3 is the same -171, so the anchor
                // and those constants must change together.
                l.resultAt = {-171, -95};  // inside its anchor (below)
                l.resultFetchAt = {x + 60, -40};
            }
            break;
        }
    }
    return l;
}

// Anchor of the left seat's end-of-hand column, which its views place at fixed spots.
constexpr Vec2 kLeftResultAnchor{-249, 233};

GameObject* Row(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) { return ui::Make(name, parent, at, size); }

}  // namespace

// Only this exact scene name gives the square table; another name, or an empty one, gives the wide
// one.
TableShape ShapeOfScene(const std::string& sceneName) {
    return sceneName == "game_ipad" ? TableShape::Square : TableShape::Wide;
}

// Both shapes are 1280 wide and differ in height alone, which is why LayoutFor adjusts y values
// but no x value for the shape.
Vec2 DesignSize(TableShape shape) { return shape == TableShape::Square ? Vec2{1280, 960} : Vec2{1280, 720}; }

// Gives the centre of the visible plate. The plate's parent in BuildSeat stands 50 higher, so the
// two points are not interchangeable.
Vec2 PlatePosition(int displayIndex, TableShape shape) { return LayoutFor(displayIndex, shape).plateAt; }

GameObject* BuildTableViews(GameObject* canvas, TableShape /*shape*/) {
    GameObject* views = ui::Make("TableViews", canvas, {0, 0}, {10, 10});
    auto* sprites = views->AddComponent<SpriteResources>();
    sprites->LoadDrawnFaces();
    sprites->Init();
    views->AddComponent<GameCore>();
    auto* disc = views->AddComponent<DiscManager>();
    GameObject* templates = ui::Make("templates", views, {0, 0}, {10, 10});
    // Switching off the parent hides the marker while the marker's own flag stays on, so a copy
    // placed under an active parent is visible at once.
    templates->SetActive(false);
    GameObject* marker = ui::Make("disc", templates, {0, 0}, {20, 18});
    // Its own sorting order lifts the marker above the table's canvas order, whatever its position
    // among its siblings.
    auto* layer = marker->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 5;
    // Lifts the arrow 46 / 2 + 8 = 31 above the marker's origin. The arrow is 18 high, so its
    // lower edge is at 22, just touching the top of a discard centred on that origin.
    ui::Picture("arrow", marker, {0, kTableTile.y / 2 + 8}, {20, 18}, Resources::LoadSprite("tile_marker"),
                Image::Type::Simple, false);
    GameObject* home = ui::Make("disc_root", views, {0, 0}, {10, 10});
    disc->discPrefab = Handle<GameObject>(marker);
    disc->discRoot = Handle<GameObject>(home);
    return views;
}

GameObject* BuildSeat(GameObject* canvas, int displayIndex, TableShape shape) {
    // An index outside 0 to 3 is built as the own seat. The code below uses seatIndex, not
    // displayIndex, so name, layout and component types agree.
    const int seatIndex = displayIndex < 0 || displayIndex > 3 ? 0 : displayIndex;
    const SeatLayout l = LayoutFor(seatIndex, shape);
    const bool own = seatIndex == 0;
    const bool side = seatIndex == 1 || seatIndex == 3;

    GameObject* seat = ui::Make(std::string(PlayerNode::kSeatPrefix) + std::to_string(seatIndex), canvas, {0, 0},
                                DesignSize(shape));
    // Children 0 and 1 are fixed: the hand row and the plate parent.
    GameObject* hand = Row(seat, "hand_root", l.handAt, l.handSize);
    // The constraint follows the axis, so a count of 1 makes one row for a horizontal hand and one
    // column for a vertical one.
    auto* handGrid = Grid(hand, l.handCell, l.handCorner, l.handAxis,
                          l.handAxis == GAxis::Horizontal ? Constraint::FixedRowCount : Constraint::FixedColumnCount, 1,
                          l.handAlign);
    handGrid->padding = l.handPadding;
    hand->AddComponent<PlayerHandMJ>();
    // Must stay the second object made under the seat, because PlayerUIItem::Start reaches the
    // plate through child 1. The 50 added here cancels the 50 by which the plate hangs its body,
    // so a plate at this parent's origin is centred on plateAt.
    GameObject* uiRoot = ui::Make("ui_root", seat, {l.plateAt.x, l.plateAt.y + 50}, {10, 10});

    // Discard rows, flowers and the big discard.
    GameObject* table = Row(seat, "table_root", l.tableAt, l.tableSize);
    GameObject* table2 = Row(seat, seatIndex == 2 ? "table_root2" : "two_player_table_root", l.table2At, l.table2Size);
    // Seat 1 needs its own layout class for the discards. Grid adds a plain GridLayoutGroup, so
    // the fields are set by hand in that branch; a setting added to Grid has to be added here as
    // well.
    auto makeTableGrid = [&](GameObject* row, int count) -> GridLayoutGroup* {
        GridLayoutGroup* g = nullptr;
        if (seatIndex == 1) {
            g = row->AddComponent<LayOoutGroupPlayer1>();
            g->cellSize = kTableTile;
            g->startCorner = l.tableCorner;
            g->startAxis = l.tableAxis;
            g->constraint = l.tableConstraint;
            g->constraintCount = count;
            g->childAlignment = l.tableAlign;
        } else {
            g = Grid(row, kTableTile, l.tableCorner, l.tableAxis, l.tableConstraint, count, l.tableAlign);
        }
        return g;
    };
    makeTableGrid(table, l.tableCount);
    makeTableGrid(table2, seatIndex == 2 ? l.table2Count : (side ? l.table2Count : l.table2Count));
    if (seatIndex == 2) table2->GetComponent<GridLayoutGroup>()->constraint = Constraint::FixedColumnCount;
    GameObject* flowers = Row(seat, "folwer_root", l.flowerAt, l.flowerSize);
    // The alignment has to match the start corner, or an unfilled block would float away from the
    // corner where its first flower belongs. The layouts use three corners; LowerRight would fall
    // through to UpperLeft.
    const TextAnchor flowerAlign = l.flowerCorner == Corner::UpperRight  ? TextAnchor::UpperRight
                                   : l.flowerCorner == Corner::LowerLeft ? TextAnchor::LowerLeft
                                                                         : TextAnchor::UpperLeft;
    Grid(flowers, kFlowerCell, l.flowerCorner, GAxis::Horizontal, Constraint::FixedColumnCount, l.flowerColumns,
         flowerAlign);
    GameObject* flowers2 = nullptr;
    // The seat across has no separate flower row for two players, so flowers2 stays null there,
    // and the wiring further down depends on that. The other seats get it on the same spot as the
    // normal one.
    if (seatIndex != 2) {
        flowers2 = Row(seat, "two_player_folwer_root", l.flowerAt, l.flowerSize);
        Grid(flowers2, kFlowerCell, l.flowerCorner, GAxis::Horizontal, Constraint::FixedColumnCount, l.flowerColumns,
             flowerAlign);
    }
    GameObject* out = Row(seat, "out_root", l.outAt, kBigTile);
    Grid(out, kBigTile, Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 1, TextAnchor::MiddleCenter);

    // Drawn-tile slot.
    GameObject* fetch = Row(seat, "fetch_root", l.fetchAt, own ? Vec2{kOwnTile.x, kOwnTile.y + 8} : l.handCell);
    auto* fetchGrid = Grid(fetch, l.handCell, Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 1,
                           own ? TextAnchor::LowerCenter : TextAnchor::MiddleCenter);
    if (own) fetchGrid->padding = {0, 0, 0, 8};
    FetchPositionSet* fps = nullptr;
    switch (seatIndex) {
        case 0: fps = fetch->AddComponent<FetchPositionSet>(); break;
        case 1: fps = fetch->AddComponent<FetchPositionSet_1>(); break;
        case 2: fps = fetch->AddComponent<FetchPositionSet_2>(); break;
        default: fps = fetch->AddComponent<FetchPositionSet_3>(); break;
    }
    // The slot is positioned relative to this row with the offset, so both must be set; l.fetchAt
    // is only where the slot begins.
    fps->handroot = Handle<GameObject>(hand);
    fps->offset = l.fetchOffset;

    // Meld slots: three cells a row; a kong's fourth tile lands over the middle one.
    std::vector<Handle<GameObject>> slots;
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = Row(seat, "push_root_" + std::to_string(i), l.meldAt,
                               {3 * l.meldCell.x, l.meldCell.y + (own ? 14.0f : 6.0f)});
        // The negative spacing makes rows overlap. For the own seat it is -(56 - 14) = -42, so a
        // second row starts just 14 pixels above the first, and both fit the slot's height of 56 +
        // 14 = 70. On the sides the step is 6 and the slot 46 high.
        Grid(slot, l.meldCell, Corner::LowerLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 3,
             TextAnchor::LowerLeft, {0, -(l.meldCell.y - (own ? 14.0f : side ? 6.0f : 8.0f))});
        slots.emplace_back(slot);
    }

    // End-of-hand rows.
    GameObject* resultParent = seat;
    // The left seat's row gets an extra parent because its views write fixed local positions into
    // it. Those numbers hold only while the row is a child of this anchor.
    if (seatIndex == 3) resultParent = ui::Make("result_anchor", seat, kLeftResultAnchor, {10, 10});
    GameObject* resultRow = Row(resultParent, "result_root", l.resultAt, l.resultSize);
    auto* resultGrid = Grid(resultRow, l.resultCell, l.resultCorner, l.resultAxis, l.resultConstraint, l.resultCount,
                            l.resultAlign);
    if (own) resultGrid->padding = l.handPadding;
    GameObject* resultFetch = Row(seat, "result_fetch_root", l.resultFetchAt, l.resultCell);
    Grid(resultFetch, l.resultCell, Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 1,
         TextAnchor::MiddleCenter);
    // The shown winning tile keeps beside the shown hand, as the drawn tile beside the hand.
    FetchPositionSet* winPlace = nullptr;
    switch (seatIndex) {
        case 0: winPlace = resultFetch->AddComponent<FetchPositionSet>(); break;
        case 1: winPlace = resultFetch->AddComponent<FetchPositionSet_1>(); break;
        case 2: winPlace = resultFetch->AddComponent<FetchPositionSet_2>(); break;
        default: winPlace = resultFetch->AddComponent<FetchPositionSet_3>(); break;
    }
    winPlace->handroot = Handle<GameObject>(resultRow);
    // Horizontal hands put the winning tile beside the row and side hands above it, by one result
    // cell plus a gap: 56 + 14 = 70 for the own seat, 30 + 14 = 44 across and 40 + 6 = 46 on the
    // sides.
    winPlace->offset = side ? Vec3{0, l.resultCell.y + 6, 0} : Vec3{l.resultCell.x + 14, 0, 0};

    // Marks, bubbles, badges.
    GameObject* ready = Mark(seat, "ready", l.readyAt, "准备", Color{1, 1, 1, 1});
    ready->GetComponent<Image>()->SetSprite(Resources::LoadSprite("ui/button"));
    GameObject* quit = Mark(seat, "quit", l.readyAt, "离开", Color{1, 1, 1, 1});
    GameObject* talk = Mark(seat, "talk", {l.plateAt.x, l.plateAt.y + 88}, "语音", Color{1, 1, 1, 1});
    talk->GetComponent<Image>()->SetSprite(Resources::LoadSprite("ui/button_blue"));
    Image* emoji = ui::Picture("emoji", seat, l.bubbleAt, {90, 90}, nullptr, Image::Type::Simple, false);
    emoji->gameObject()->SetActive(false);
    Image* quickBg = ui::Picture("quick", seat, l.bubbleAt, {420, 56}, Resources::LoadSprite("ui/panel_light"),
                                 Image::Type::Sliced, false);
    ui::Label("Text", quickBg->gameObject(), {0, 0}, {404, 50}, "", TypeScale::kBody, Color::Rgb(0x1F2A33));
    quickBg->gameObject()->SetActive(false);
    // The seat wind beside the plate, on the side away from the screen edge.
    const float dirSide = (seatIndex == 1 || seatIndex == 2) ? -78.0f : 78.0f;
    Image* dir = ui::Picture("dir", seat, {l.plateAt.x + dirSide, l.plateAt.y + 40}, {34, 46}, nullptr,
                             Image::Type::Simple, false);
    // There is no sprite yet, so the image component is disabled while its object stays active.
    dir->SetEnabled(false);
    // Drawn over the plate but owned by the seat. At 28 below the plate's centre it fills the
    // space between the name at 0 and the buy-mouth line at -56, so moving either of those affects
    // this label.
    Text* score = ui::Label("score", seat, {l.plateAt.x, l.plateAt.y - 28}, {116, 32}, "", TypeScale::kBody, kGold, true);

    GameObject* gangFx = Fx(seat, "gang_fx", l.outAt, "杠", kGold);
    GameObject* pengFx = Fx(seat, "peng_fx", l.outAt, "碰", kGold);
    GameObject* tingFx = Fx(seat, "ting_fx", l.outAt, "听", kGold);
    GameObject* huFx = Fx(seat, "hu_fx", l.outAt, "胡", Color::Rgb(0xE53935));
    Image* shadow = ui::Picture("card_shadow", seat, {0, 0}, l.handCell, Resources::LoadSprite("tile_back"),
                                Image::Type::Simple, false);
    shadow->SetColor({0, 0, 0, 0.35f});
    shadow->gameObject()->SetActive(false);

    // Templates.
    GameObject* templates = ui::Make("templates", seat, {0, 0}, {10, 10});
    // The inactive parent keeps the templates off the screen, yet each keeps its own active flag
    // and its copies show up when placed in a live row.
    templates->SetActive(false);
    GameObject* handTile = own ? FaceTemplate(templates, "hand_mj", kOwnTile, true)
                               : BackTemplate(templates, "hand_back", l.handCell);
    // For the own seat the drawn tile uses the hand's template, so it is the same size and as
    // tappable as the tiles beside it. Other seats get backs in both places.
    GameObject* fetchTile = own ? handTile : BackTemplate(templates, "fetch_back", l.handCell);
    GameObject* meldFace = FaceTemplate(templates, "push_mj", l.meldCell, false);
    GameObject* meldBack = BackTemplate(templates, "push_mj_back", l.meldCell);
    GameObject* tableTile = FaceTemplate(templates, "table_mj", kTableTile, false);
    GameObject* bigTile = FaceTemplate(templates, "out_mj", kBigTile, false);
    GameObject* flowerTile = FlowerTemplate(templates, kFlowerCell);
    GameObject* resultTile = FaceTemplate(templates, "result_mj", l.resultCell, false);

    // Components.
    auto* node = seat->AddComponent<PlayerNode>();
    node->scoreText = Handle<Text>(score);
    node->handCardRoot = Handle<GameObject>(hand);
    node->handRoot = Handle<GameObject>(hand);
    node->handCardPrefab = Handle<GameObject>(handTile);
    node->pushRoots = slots;
    // Sized together with pushRoots so that one index serves both lists.
    node->pushRootsOldPosition.resize(slots.size());
    node->outRoot = Handle<GameObject>(out);
    node->fetchRoot = Handle<GameObject>(fetch);
    node->folwerRoot = Handle<GameObject>(flowers);
    node->tableRoots = {Handle<GameObject>(table), Handle<GameObject>(table2)};
    // The two-player flower row becomes the third entry after the two discard rows. The seat
    // across has no such row, so its list ends at two; code that uses index 2 must check the size.
    if (flowers2) node->tableRoots.emplace_back(flowers2);
    node->readyUI = Handle<GameObject>(ready);
    node->quitUI = Handle<GameObject>(quit);
    node->emojiChat = Handle<Image>(emoji);
    node->quickChat = Handle<GameObject>(quickBg->gameObject());
    node->dirImage = Handle<Image>(dir);
    node->talkUI = Handle<GameObject>(talk);

    PlayerOutBone* outBone = nullptr;
    if (seatIndex == 1) outBone = seat->AddComponent<PlayerOutBone1>();
    else if (seatIndex == 2) outBone = seat->AddComponent<PlayerOutBone2>();
    else outBone = seat->AddComponent<PlayerOutBone>();
    outBone->handRoot = Handle<GameObject>(hand);
    outBone->flowerCardPrefab = Handle<GameObject>(flowerTile);
    outBone->outCardPrefab = Handle<GameObject>(bigTile);
    outBone->tableCardPrefab = Handle<GameObject>(tableTile);
    outBone->outRoot = Handle<GameObject>(out);
    outBone->tableRoot = Handle<GameObject>(table);
    outBone->flowerRoot = Handle<GameObject>(flowers);
    if (seatIndex == 2) {
        // The cast relies on seat 2 having been given a PlayerOutBone2 above, so the two
        // conditions must change together. Only the other seats have two-player rows to hand over.
        static_cast<PlayerOutBone2*>(outBone)->tableRoot2 = Handle<GameObject>(table2);
    } else {
        outBone->twoPlayerTableRoot = Handle<GameObject>(table2);
        outBone->twoPlayerFlowerRoot = Handle<GameObject>(flowers2);
    }

    auto* fetchCard = seat->AddComponent<PlayerFetchCard>();
    fetchCard->cardPrefab = Handle<GameObject>(fetchTile);
    fetchCard->fetchRoot = Handle<GameObject>(fetch);
    fetchCard->cardShadow = Handle<GameObject>(shadow->gameObject());

    PlayerPG* pg = nullptr;
    if (seatIndex == 1) pg = seat->AddComponent<PlayerPG_1>();
    else if (seatIndex == 3) pg = seat->AddComponent<PlayerPG_3>();
    else pg = seat->AddComponent<PlayerPG>();
    pg->gangFX = Handle<GameObject>(gangFx);
    // The effect labelled 碰 goes into the field named chiFX.
    pg->chiFX = Handle<GameObject>(pengFx);
    pg->tingFX = Handle<GameObject>(tingFx);
    pg->huFX = Handle<GameObject>(huFx);
    pg->pgRoots = slots;
    pg->handRoot = Handle<GameObject>(hand);
    pg->cardPrefab = Handle<GameObject>(meldFace);
    pg->cardbackPrefab = Handle<GameObject>(meldBack);
    pg->fetchRoot = Handle<GameObject>(fetch);
    pg->boneWith = l.boneWith;
    pg->boneSpace = l.boneSpace;
    // The side variants need the vertical distance of the drawn tile, 26 + 8 = 34. The casts give
    // null for the other seats, whose class has no such field.
    if (auto* pg1 = dynamic_cast<PlayerPG_1*>(pg)) pg1->fetchRootOffset = l.fetchOffset.y;
    if (auto* pg3 = dynamic_cast<PlayerPG_3*>(pg)) {
        pg3->fetchRootOffset = l.fetchOffset.y;
        pg3->handBoneWith = 0;  // the left column grows from its bottom: removals need no move
    }

    PlayerResult* result = seatIndex == 3 ? seat->AddComponent<PlayerResult_3>() : seat->AddComponent<PlayerResult>();
    PlayerShowHu* showHu = seatIndex == 3 ? seat->AddComponent<PlayerShowHu3>() : seat->AddComponent<PlayerShowHu>();
    for (PlayerResult* r : {result}) {
        r->cardPrefab = Handle<GameObject>(resultTile);
        r->handRoot = Handle<GameObject>(hand);
        r->resultRoot = Handle<GameObject>(resultRow);
        r->fetchRoot = Handle<GameObject>(fetch);
        r->resultfetchRoot = Handle<GameObject>(resultFetch);
    }
    // Result and showHu share the template and the rows, so tiles put down by one are cleared or
    // replaced by the other. Giving one of them a different row would leave the first hand on the
    // table under the second.
    showHu->cardPrefab = Handle<GameObject>(resultTile);
    showHu->handRoot = Handle<GameObject>(hand);
    showHu->resultRoot = Handle<GameObject>(resultRow);
    showHu->fetchRoot = Handle<GameObject>(fetch);
    showHu->resultfetchRoot = Handle<GameObject>(resultFetch);
    // The left seat's row is placed by the number of filled meld slots, so these views need the
    // same slots that PlayerPG fills.
    if (auto* r3 = dynamic_cast<PlayerResult_3*>(result)) r3->pushList = slots;
    if (auto* h3 = dynamic_cast<PlayerShowHu3*>(showHu)) h3->pushList = slots;

    auto* anbone = seat->AddComponent<ShowAnbone>();
    anbone->pgRoots = slots;
    // Uses the face template, so the tiles of this component match the open melds in size.
    anbone->bonePrefab = Handle<GameObject>(meldFace);

    (void)uiRoot;
    // The plate parent is not handed back separately; it is found as the seat's child 1.
    return seat;
}

GameObject* BuildPlateTemplate(GameObject* parent, TableShape /*shape*/) {
    GameObject* plate = ui::Make("PlayerUIItem", parent, {0, 0}, {120, 140});
    // The plate itself is switched off, unlike the tile templates, so a copy starts hidden too and
    // has to be switched on.
    plate->SetActive(false);
    // Everything sits in the first child, placed 50 below the plate's origin.
    GameObject* body = ui::Make("body", plate, {0, -50}, {120, 140});
    // The panel belongs to the body, not to the plate's root, so the background moves with the
    // contents when PlayerUIItem::Start sets the body's y to -50.
    Image* panel = body->AddComponent<Image>();
    panel->SetSprite(Resources::LoadSprite("ui/panel"));
    panel->SetType(Image::Type::Sliced);
    panel->raycastTarget = false;
    auto* head = ui::Make("head", body, {0, 38}, {52, 52})->AddComponent<RawImage>();
    // A blank picture fills the slot until PlayerUIItem::ShowHead is called. The slot is 52 high,
    // below the limit of 56 there, so the avatar's initial gets the body font size.
    head->SetTexture(TileFaces::RenderBlank(52, 52));
    head->raycastTarget = false;
    Text* name = ui::Label("name", body, {0, 0}, {116, 26}, "", TypeScale::kSmall, kWhite);
    name->SetSupportRichText(false);
    // A name wider than 116 pixels runs past the box on one line instead of wrapping into the
    // score below.
    name->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Text* nameP = ui::Label("nameP", body, {0, 0}, {116, 26}, "", TypeScale::kSmall, kWhite);
    nameP->SetSupportRichText(false);
    // Takes the same rectangle as the first name label, so showing both would print the name twice
    // on one spot.
    nameP->gameObject()->SetActive(false);
    Image* zhuang = ui::Picture("zhuang", body, {-42, 48}, {30, 30}, Resources::LoadSprite("ui/badge"),
                                Image::Type::Sliced, false);
    ui::Label("Text", zhuang->gameObject(), {0, 0}, {30, 30}, "庄", TypeScale::kSmall, kWhite, true);
    zhuang->gameObject()->SetActive(false);
    Image* ting = ui::Picture("ting", body, {42, 48}, {30, 30}, Resources::LoadSprite("ui/button_blue"),
                              Image::Type::Sliced, false);
    ui::Label("Text", ting->gameObject(), {0, 0}, {30, 30}, "听", TypeScale::kSmall, kWhite, true);
    ting->gameObject()->SetActive(false);
    Text* maizuiTitle = ui::Label("maizui_title", body, {-40, -56}, {40, 22}, "", 16, kGold, true);
    Text* allMaizui = ui::Label("maizui", body, {18, -56}, {80, 22}, "", 16, kIvory, false, TextAnchor::MiddleLeft);
    allMaizui->SetHorizontalOverflow(HorizontalWrapMode::Overflow);

    auto* item = plate->AddComponent<PlayerUIItem>();
    item->playerName = Handle<Text>(name);
    item->playerNameP = Handle<Text>(nameP);
    // playerHeadP is left empty on this plate; ShowHead returns at once for a null image, so
    // SetInfo and LoadHead still work.
    item->playerHead = Handle<RawImage>(head);
    item->zhuangIcon = Handle<GameObject>(zhuang->gameObject());
    item->tingIcon = Handle<GameObject>(ting->gameObject());
    item->maizuiTitle = Handle<Text>(maizuiTitle);
    item->allMaizui = Handle<Text>(allMaizui);
    return plate;
}

GameObject* BuildTurnTimer(GameObject* canvas, TableShape /*shape*/) {
    GameObject* root = ui::Make("TableTimer", canvas, {0, 0}, {140, 140});
    Image* box = root->AddComponent<Image>();
    box->SetSprite(Resources::LoadSprite("ui/panel"));
    box->SetType(Image::Type::Sliced);
    box->raycastTarget = false;
    // Arrows by display seat: bottom, right, top, left.
    const std::array<Vec2, 4> at{Vec2{0, -52}, Vec2{52, 0}, Vec2{0, 52}, Vec2{-52, 0}};
    const std::array<Vec2, 4> size{Vec2{70, 20}, Vec2{20, 70}, Vec2{70, 20}, Vec2{20, 70}};
    std::vector<Handle<GameObject>> arrows;
    // The order matters: an arrow's index in posDirs is its display seat. The bars are centred 52
    // from the middle and 20 thick, so they end at 62, inside the box's half width of 70.
    for (int i = 0; i < 4; ++i) {
        Image* arrow = ui::Picture("dir_" + std::to_string(i), root, at[i], size[i], Resources::LoadSprite("ui/white"),
                                   Image::Type::Simple, false);
        arrow->SetColor(kGold);
        arrow->gameObject()->SetActive(false);
        arrows.emplace_back(arrow->gameObject());
    }
    Text* count = ui::Label("count", root, {0, 0}, {80, 60}, "", TypeScale::kNumber, kWhite, true);
    auto* timer = root->AddComponent<TableTimer>();
    timer->timeText = Handle<Text>(count);
    timer->posDirs = arrows;
    // A short tick of our own: 60 ms of a soft 1 kHz tone.
    std::vector<float> samples(2646);
    // Here env falls in a straight line from 1 to nearly 0, so the tick ends without a click.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float env = 1.0f - static_cast<float>(i) / static_cast<float>(samples.size());
        // The integer division i / 22 flips the sign every 22 samples, so a full wave takes 44 and
        // the pitch is 44100 / 44, about 1002 Hz. The factor 0.3 bounds the samples to -0.3 and
        // 0.3.
        samples[i] = 0.3f * env * (static_cast<float>((i / 22) % 2) * 2.0f - 1.0f);  // a square wave, fading
    }
    auto tick = AudioClip::FromSamples("countdown_tick", std::move(samples), 1, 44100);
    // If the clip cannot be made, the timer is still returned and simply has no sound assigned.
    if (tick) timer->countDownClip = tick.value();
    return root;
}

std::vector<GameObject*> BuildDice(GameObject* canvas, TableShape /*shape*/) {
    std::vector<GameObject*> dice;
    for (int d = 0; d < 2; ++d) {
        // The dice are 44 wide and centred at -26 and 26, which leaves 8 pixels between them.
        Image* image = ui::Picture("dice_" + std::to_string(d), canvas, {d == 0 ? -26.0f : 26.0f, 105}, {44, 44},
                                   Resources::LoadSprite("dice_1"), Image::Type::Simple, false);
        auto* ani = image->gameObject()->AddComponent<DiceAni>();
        ani->mimage = Handle<Image>(image);
        for (int value = 1; value <= 6; ++value) {
            // One animation per result, named by its digit. Adding 5 modulo 6 steps one face back
            // each time: for value 1 the eight frames show 2, 1, 6, 5, 4, 3, 2, 1. The last of
            // them is already the value, so the frame added after the loop holds it for a second
            // frame.
            SpriteAni a;
            a.name = std::to_string(value);
            // A short tumble through the other faces, then the value.
            for (int k = 0; k < 8; ++k) a.frames.push_back(Resources::LoadSprite("dice_" + std::to_string((value + k * 5) % 6 + 1)));
            a.frames.push_back(Resources::LoadSprite("dice_" + std::to_string(value)));
            ani->anis.push_back(std::move(a));
        }
        // Hidden until a throw; the returned objects are in the order left, right.
        image->gameObject()->SetActive(false);
        dice.push_back(image->gameObject());
    }
    return dice;
}

}  // namespace mj
