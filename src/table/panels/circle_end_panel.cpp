/*
 * Fills the end-of-room panel largely from what the table already shows: round texts, room code
 * and running totals are read from other text components, the rest from OnlineGameInfo. ShowPanel
 * makes two passes over the rows, because the best total is known only once every total has been
 * read. Leave marks come separately, through the hook that Awake installs for the first panel to
 * wake.
 */
#include "table/panels/circle_end_panel.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/base/tile_util.h"
#include "table/panels/result_seats.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"

namespace mj {

namespace {
CircleEndPanel* gLive = nullptr;
}

void CircleEndPanel::Awake() {
    if (gLive) return;
    gLive = this;
    TableHooks::circleEndShowQuit.Set([](const std::string& name) {
        if (gLive) gLive->ShowQuit(name);
    });
}

void CircleEndPanel::OnDestroy() {
    // A panel that never claimed gLive must not clear the hook, or the live panel would stop
    // receiving leave marks.
    if (gLive != this) return;
    gLive = nullptr;
    TableHooks::circleEndShowQuit.Clear();
}

std::string CircleEndPanel::PayText(int pay, int maxPlayer) {
    bool four = maxPlayer == 4;
    switch (pay) {
        // The seat count picks the wording: pay 2 gives 玩二圈 with four seats and 玩8局 with any other
        // number.
        case 1: return four ? "玩一圈" : "玩4局";
        case 2: return four ? "玩二圈" : "玩8局";
        case 4: return four ? "玩一将" : "玩16局";
        default: return "";
    }
}

std::string CircleEndPanel::WayText(int w) const {
    if (w < 0 || w >= static_cast<int>(wayStr.size())) {
        Log::Warning("rule set without a name: " + std::to_string(w));
        return "";
    }
    return wayStr[w];
}

PlayerNode* CircleEndPanel::SeatAbove(const Text* scoreText) {
    if (!scoreText) return nullptr;
    GameObject* o = scoreText->gameObject();
    return o ? o->GetComponentInParent<PlayerNode>() : nullptr;
}

void CircleEndPanel::ShowPanel() {
    if (OnlineGameInfo::playway.load() == 2) {
        if (Button* b = continuebtn.get()) b->gameObject()->SetActive(false);
    }
    auto copy = [](const Handle<Text>& to, const Handle<Text>& from) {
        if (Text* t = to.get()) t->SetText(from.get() ? from->text() : std::string());
    };
    copy(ju, juTarget);
    copy(quan, quanTarget);
    copy(room, targetRoom);
    if (Text* t = pay.get()) t->SetText(PayText(OnlineGameInfo::pay.load(), OnlineGameInfo::maxPlayer.load()));
    if (Text* t = way.get()) t->SetText(WayText(OnlineGameInfo::way.load()));

    // Rows of empty seats are hidden and take no part in the winner.
    std::vector<std::optional<int>> totals(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        PlayerEndItem& row = players[i];
        if (GameObject* w = row.win.get()) w->SetActive(false);
        // The seat is found by walking up from the score text, so targetScore alone ties a row to
        // its seat.
        PlayerNode* seat = SeatAbove(row.targetScore.get());
        PlayerUIItem* plate = seat ? seat->plate() : nullptr;
        // The row's own object is reached as the parent of the leave mark; without that mark the
        // row is neither hidden nor shown here.
        GameObject* rowObject = row.quit.get() ? row.quit->parent() : nullptr;
        if (!plate) {
            if (rowObject) rowObject->SetActive(false);
            continue;
        }
        if (rowObject) rowObject->SetActive(true);
        result_seats::ShowPlate(*seat, row.head.get(), row.name.get());
        std::string total = row.targetScore.get() ? row.targetScore->text() : std::string();
        if (Text* t = row.score.get()) t->SetText(total);
        if (GameObject* c = row.creatorImg.get()) {
            c->SetActive(seat->uid == OnlineGameInfo::MasterUid.load() && OnlineGameInfo::playway.load() != 2);
        }
        totals[i] = tiles::ParseInt(total);
        if (!totals[i]) Log::Warning("circle end: total is not a number: " + total);
    }
    std::optional<int> best;
    for (const auto& t : totals) {
        if (t && (!best || *t > *best)) best = t;
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Ties share the win: totals 30, -10, 30, -20 mark rows 0 and 2. A row without a readable
        // total is empty and cannot equal `best`, and with no readable total at all nobody is
        // marked.
        if (GameObject* w = players[i].win.get()) w->SetActive(best && totals[i] == best);
    }
}

void CircleEndPanel::ShowQuit(const std::string& name) {
    for (PlayerEndItem& row : players) {
        Text* n = row.name.get();
        // Compares with the name the row shows at that moment, so ShowPanel has to fill the names
        // first; players with equal names are all marked.
        if (n && n->text() == name) {
            if (GameObject* q = row.quit.get()) q->SetActive(true);
        }
    }
}

}  // namespace mj
