#include "replay/replay_scene.h"

#include <optional>
#include <string>
#include <vector>

#include "connection/popups/hide_loading_panel.h"
#include "connection/startup/scene_init.h"
#include "connection/startup/scene_loader.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "replay/play_back_node.h"
#include "replay/playback_manager.h"
#include "replay/socket_history_queue.h"
#include "table/hud/wall_count_label.h"
#include "table/seats/fetch_position_set.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kGold = Color::Rgb(0xF4B548);
const Color kHint = Color{0.85f, 0.9f, 0.86f, 1};
const Color kDark = Color::Rgb(0x3A2A0A);
// Step buttons stay 44 px high on screen when a 4:3 table shrinks to a wide screen (by 3/4).
constexpr float kControlHeight = 60;

// Gap between a side seat's open hand and its meld slots, and between its drawn tile and the hand.
constexpr float kSideGap = 4;

// A side seat's open hand: faces at their own size in two columns from the top, the drawn tile above the
// first. The meld slots fill upward from below; the hand starts high enough that the tallest hand beside
// one meld (11 tiles, 6 rows) clears it, and each further meld takes less height than the tiles it takes.
void LaySideHandOpen(PlayerNode* node, PlayBackNode* pb, PlayerFetchCard* fetch) {
    GameObject* hand = node->handCardRoot.get();
    GameObject* face = pb->meldCardPrefab.get();
    GameObject* slot = pb->pgRoots.empty() ? nullptr : pb->pgRoots[0].get();
    auto* grid = hand ? hand->GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid || !face || !slot) return;
    const Vec2 cell = face->size();
    grid->cellSize = cell;
    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->startAxis = GridLayoutGroup::Axis::Horizontal;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperCenter;
    const float meldStep = 3 * pb->boneWith + pb->boneSpace;
    const float slotTop = slot->localPosition().y + slot->size().y / 2;
    const float top = slotTop + meldStep + 6 * cell.y + kSideGap;
    hand->SetSize({2 * cell.x, 7 * cell.y});
    const Vec3 at = hand->localPosition();
    hand->SetLocalPosition({at.x, top - hand->size().y / 2, at.z});
    GameObject* drawn = fetch ? fetch->fetchRoot.get() : nullptr;
    if (!drawn) return;
    drawn->SetSize(cell);
    if (auto* g = drawn->GetComponent<GridLayoutGroup>()) g->cellSize = cell;
    if (auto* old = drawn->GetComponent<FetchPositionSet>()) DestroyImmediate(old);
    auto* place = drawn->AddComponent<FetchPositionSet_1>();
    place->handroot = Handle<GameObject>(hand);
    place->offset = {0, cell.y + kSideGap, 0};
}

// The replay view beside a seat built like the live table's.
void AddReplaySeat(PlayerNode* node, PlaybackManager* manager) {
    GameObject* seat = node->gameObject();
    auto* pb = seat->AddComponent<PlayBackNode>();
    auto* out = seat->GetComponent<PlayerOutBone>();
    auto* fetch = seat->GetComponent<PlayerFetchCard>();
    auto* pg = seat->GetComponent<PlayerPG>();
    pb->manager = Handle<PlaybackManager>(manager);
    pb->handCardRoot = node->handCardRoot;
    pb->outRoot = node->outRoot;
    // Every hand shows its faces: the own seat its large hand tiles, the others their meld faces.
    const Handle<GameObject> meldFace = pg ? pg->cardPrefab : Handle<GameObject>();
    const bool own = node->pos == 0;
    const bool side = node->pos == 1 || node->pos == 3;
    pb->handCardPrefab = own ? node->handCardPrefab : meldFace;
    pb->cardPrefab = own && fetch ? fetch->cardPrefab : meldFace;
    pb->meldCardPrefab = meldFace;
    if (fetch) {
        pb->fetchRoot = fetch->fetchRoot;
        pb->cardShadow = fetch->cardShadow;
    }
    if (out) {
        pb->outCardPrefab = out->outCardPrefab;
        pb->tableCardPrefab = out->tableCardPrefab;
        pb->tableRoot1 = out->tableRoot;
        pb->flowerRoot1 = out->flowerRoot;
        if (auto* across = dynamic_cast<PlayerOutBone2*>(out)) {
            pb->tableRoot2 = across->tableRoot2;
        } else {
            pb->tableRoot2 = out->twoPlayerTableRoot;
            pb->flowerRoot2 = out->twoPlayerFlowerRoot;
        }
        if (!pb->flowerRoot2) pb->flowerRoot2 = out->flowerRoot;
    }
    if (pg) {
        pb->pgRoots = pg->pgRoots;
        pb->cardbackPrefab = pg->cardbackPrefab;
        pb->gangFX = pg->gangFX;
        pb->pengFX = pg->chiFX;
        pb->hufx = pg->huFX;
        // Melds step from slot to slot as on the live table: the own seat and the seat across along x, the
        // hand moving aside; the side seats one meld row above the other, under their open hands.
        pb->boneWith = pg->boneWith;
        pb->boneSpace = side ? 0 : pg->boneSpace;
        pb->doublePos = !side;
        pb->moveHandRoot = !side;
        if (side) LaySideHandOpen(node, pb, fetch);
    }
}

// While no replay is loaded (no board and no steps) the room texts give way to a line saying so.
class EmptyReplayNotice : public Component {
public:
    Handle<GameObject> notice;
    std::vector<Handle<GameObject>> roomTexts;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh() {
        SocketHistoryQueue* queue = SocketHistoryQueue::_instance;
        const bool empty = !queue || (queue->headInfo.empty() && queue->messageQueue->Empty());
        if (GameObject* n = notice.get(); n && n->activeSelf() != empty) n->SetActive(empty);
        for (const auto& h : roomTexts) {
            if (GameObject* o = h.get(); o && o->activeSelf() == empty) o->SetActive(!empty);
        }
    }
};

Text* Info(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& text, int size,
           Color color, bool bold = false) {
    return ui::Label(name, parent, at, {width, 34}, text, size, color, bold);
}

}  // namespace

GameObject* BuildReplayTable(GameObject* parent, TableShape shape, bool overlay) {
    const Vec2 design = DesignSize(shape);
    const float W = design.x / 2, H = design.y / 2;
    GameObject* root = ui::Make("PlaybackTable", parent, {0, 0}, design);
    // Over the live table its tile services serve the replay too.
    if (!overlay) BuildTableViews(root, shape);
    std::vector<PlayerNode*> seats;
    for (int i = 0; i < 4; ++i) seats.push_back(BuildSeat(root, i, shape)->GetComponent<PlayerNode>());
    GameObject* templates = ui::Make("templates", root, {0, 0}, {10, 10});
    GameObject* plate = BuildPlateTemplate(templates, shape);

    GameObject* managerObject = ui::Make("PlaybackManager", root, {0, 0}, {10, 10});
    auto* m = managerObject->AddComponent<PlaybackManager>();
    m->playerInfoPrefab = Handle<GameObject>(plate);
    for (int i = 0; i < 4; ++i) {
        PlayerNode* node = seats[i];
        if (!node) continue;
        node->pos = i;  // the display number
        m->nodeList.emplace_back(node);
        m->playerUInodeList.emplace_back(node->gameObject()->Find("ui_root"));
        AddReplaySeat(node, m);
    }
    // The replay's own newest-discard marker: a holder on the tile, its arrow beside the tile.
    GameObject* marker = ui::Make("replayDisc", templates, {0, 0}, {20, 18});
    ui::Picture("arrow", marker, {0, 0}, {20, 18}, Resources::LoadSprite("tile_marker"), Image::Type::Simple, false);
    marker->SetActive(false);
    m->disc = Handle<GameObject>(marker);

    // Room texts in the top-left corner; tiles left under the centre.
    GameObject* info = ui::Make("roomInfo", root, {-W + 128, H - 46}, {240, 80});
    Image* back = info->AddComponent<Image>();
    back->SetSprite(Resources::LoadSprite("ui/panel"));
    back->SetType(Image::Type::Sliced);
    Info("roomCaption", info, {-70, 18}, 70, "房号", ui::TypeScale::kSmall, kHint);
    m->roomCodeText = Info("roomCodeText", info, {30, 18}, 140, "", ui::TypeScale::kBody, kGold, true);
    Info("boardCaption", info, {-70, -18}, 70, "局数", ui::TypeScale::kSmall, kHint);
    m->boardNumText = Info("boardNumText", info, {30, -18}, 140, "", ui::TypeScale::kBody, kIvory, true);
    // The game number in the top-right corner, above the right seat's plate and clear of every tile.
    m->gameCodeText = Info("gameCodeText", root, {W - 170, H - 36}, 300, "", ui::TypeScale::kSmall, kHint);
    m->leftNumText = BuildWallCount(root, {0, -96});
    Text* notice = Info("noticeText", root, {0, H - 40}, 560, "", ui::TypeScale::kSmall, kGold);
    notice->gameObject()->SetActive(false);
    m->noticeText = notice;

    GameObject* none = ui::Make("noReplay", root, {0, 40}, {520, 150});
    Image* noneBack = none->AddComponent<Image>();
    noneBack->SetSprite(Resources::LoadSprite("ui/panel"));
    noneBack->SetType(Image::Type::Sliced);
    Info("noReplayTitle", none, {0, 28}, 480, "没有载入回放", ui::TypeScale::kTitle, kIvory, true);
    Info("noReplayHint", none, {0, -26}, 480, "在战绩里选一局，就能在这里回放", ui::TypeScale::kBody, kHint);
    none->SetActive(false);
    auto* emptyNotice = root->AddComponent<EmptyReplayNotice>();
    emptyNotice->notice = Handle<GameObject>(none);
    emptyNotice->roomTexts = {Handle<GameObject>(info), Handle<GameObject>(m->leftNumText->gameObject()->parent()), Handle<GameObject>(m->gameCodeText.get()->gameObject())};

    // Step controls in the bottom-right corner, clear of the right seat and the own hand. They call the
    // controller by name, so the copies of the overlay template call their own copy.
    GameObject* controls = ui::Make("controls", root, {W - 84, -H + 196}, {140, 340});
    m->overlay = overlay;
    struct Control {
        const char* name;
        const char* label;
        const char* method;
        const char* argument;
    };
    const Control buttons[] = {
        {"pauseBtn", "暂停", "Pause", nullptr},
        {"resumeBtn", "继续", "Resume", nullptr},
        {"fastBtn", "快进", "ChangeSpeed", "0.5"},
        {"normalBtn", "常速", "ChangeSpeed", "1"},
    };
    float y = 120;
    for (const Control& c : buttons) {
        Button* b = ui::MakeButton(c.name, controls, {0, y}, {128, kControlHeight}, "ui/button_blue", c.label, ui::TypeScale::kBody,
                                   kIvory);
        b->onClick.AddPersistentCall(m, c.method, c.argument ? std::optional<std::string>(c.argument) : std::nullopt);
        y -= kControlHeight + 6;
    }
    Button* close = ui::MakeButton("closeBtn", controls, {0, y - 6}, {128, kControlHeight}, "ui/button", overlay ? "关闭" : "返回大厅",
                                   ui::TypeScale::kBody, kDark);
    close->onClick.AddPersistentCall(m, "Close");
    return root;
}

GameObject* BuildPlaybackScene(bool ipad) {
    const TableShape shape = ipad ? TableShape::Square : TableShape::Wide;
    const Vec2 design = DesignSize(shape);
    SocketHistoryQueue::Get();
    GameObject* canvas = GameObject::Create("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    // The whole design stays on screen: a 4:3 table on a wide screen shrinks instead of losing its edges.
    c->referenceResolution = design;
    c->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    ui::Picture("bg", canvas, {0, 0}, {design.x + 400, design.y + 200}, Resources::LoadSprite("ui/felt"),
                Image::Type::Simple, false);
    BuildReplayTable(canvas, shape, false);
    // The scene's start-up: the audio controller and the end of the loading panel.
    GameObject::Create("SceneInit")->AddComponent<SceneInit>();
    GameObject::Create("HideLoadingPanel")->AddComponent<HideLoadingPanel>();
    return canvas;
}

GameObject* BuildReplayOverlayTemplate(GameObject* parent, TableShape shape) {
    const Vec2 design = DesignSize(shape);
    GameObject* overlay = ui::Make("playerbackCanver", parent, {0, 0}, design);
    auto* c = overlay->AddComponent<Canvas>();
    c->referenceResolution = {1280, 720};
    c->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    // Canvases with a lower sorting order are drawn beneath this one.
    c->sortingOrder = 50;
    ui::Picture("bg", overlay, {0, 0}, {design.x + 400, design.y + 200}, Resources::LoadSprite("ui/felt"),
                Image::Type::Simple, true);
    BuildReplayTable(overlay, shape, true);
    // The template stays off for good: PlayerBackCurrentGame copies it and activates the copy, so
    // each opening begins from an unplayed table.
    overlay->SetActive(false);
    return overlay;
}

}  // namespace mj
