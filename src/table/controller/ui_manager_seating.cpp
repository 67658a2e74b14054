// Seating, joins and the re-login restore of the table controller.
#include <algorithm>

#include "connection/records/table_messages.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/tile_util.h"
#include "table/controller/ui_manager.h"
#include "table/seats/dice_ani.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_ui_item.h"
#include "table/seats/table_timer.h"

namespace mj {

namespace {

void SetActive(const Handle<GameObject>& h, bool active) {
    if (GameObject* o = h.get()) o->SetActive(active);
}

bool SeatInRange(int pos, const char* what) {
    if (pos >= 0 && pos < 4) return true;
    Log::Warning(std::string(what) + ": seat out of range: " + std::to_string(pos));
    return false;
}

GameObject* UiRoot(PlayerNode* seat) { return seat ? tiles::ChildNamed(seat->gameObject(), "ui_root") : nullptr; }

// A seat's restored discard row: at most a whole tile set; the rest is skipped with one log line.
std::string RestoredDiscards(const std::string& oldBones) {
    if (oldBones.find('=') == std::string::npos) return oldBones;
    std::vector<std::string> entries = tiles::Split(oldBones, '=', false);
    if (entries.size() <= static_cast<std::size_t>(UIManager::kMaxTiles)) return oldBones;
    Log::Warning("onReLogin: " + std::to_string(entries.size() - UIManager::kMaxTiles) +
                 " discards beyond a seat's row skipped");
    std::string kept;
    for (int i = 0; i < UIManager::kMaxTiles; ++i) {
        if (i > 0) kept += '=';
        kept += entries[i];
    }
    return kept;
}

}  // namespace

void UIManager::SetPayWayUI(int way) {
    Log::Info("OnlineGameInfo.maxPlayer" + std::to_string(OnlineGameInfo::maxPlayer.load()));
    const bool four = OnlineGameInfo::maxPlayer.load() == 4;
    const char* label = nullptr;
    switch (way) {
        case 1: label = four ? "1圈" : "4局"; break;
        case 2: label = four ? "2圈" : "8局"; break;
        case 4: label = four ? "1将" : "16局"; break;
        default: break;
    }
    if (label) {
        if (Text* t = payWayText.get()) t->SetText(label);
    }
}

void UIManager::ShowLingDXNB(int circleTimes) {
    if (lingDXNB.empty()) return;
    std::size_t i = circleTimes >= 1 ? static_cast<std::size_t>((circleTimes - 1) % 4) : 0;
    if (i >= lingDXNB.size()) i = 0;
    if (Text* t = ling.get()) t->SetText(lingDXNB[i]);
}

void UIManager::ShowDir() {
    const int n = static_cast<int>(nodeList.size());
    for (int j = 0; j < n; ++j) {
        PlayerNode* dealer = nodeList[j].get();
        if (!dealer || dealer->index != OnlineGameInfo::zjidx.load()) continue;
        for (int k = 0; k < 4 && k < static_cast<int>(directions.size()); ++k) {
            if (PlayerNode* seat = nodeList[(j + k) % n].get()) seat->SetDirUI(directions[k]);
        }
    }
}

void UIManager::ShowDiceOnce() {
    SetActive(dice_1, true);
    SetActive(dice_2, true);
    if (GameObject* d = dice_1.get()) {
        if (DiceAni* a = d->GetComponent<DiceAni>()) a->PlayAni(std::to_string(OnlineGameInfo::onedice.load()));
    }
    if (GameObject* d = dice_2.get()) {
        if (DiceAni* a = d->GetComponent<DiceAni>()) a->PlayAni(std::to_string(OnlineGameInfo::twodice.load()));
    }
}

void UIManager::ShowDiceTwice() {
    SetActive(dice_1, true);
    SetActive(dice_2, true);
    if (GameObject* d = dice_1.get()) {
        if (DiceAni* a = d->GetComponent<DiceAni>()) a->PlayAni(std::to_string(OnlineGameInfo::threedice.load()));
    }
    if (GameObject* d = dice_2.get()) {
        if (DiceAni* a = d->GetComponent<DiceAni>()) a->PlayAni(std::to_string(OnlineGameInfo::fourdice.load()));
    }
}

void UIManager::HideDice() {
    SetActive(dice_1, false);
    SetActive(dice_2, false);
}

void UIManager::ShowShareToFriend() {
    if (OnlineGameInfo::playway.load() <= 4) SetActive(shareBtn, true);
}

void UIManager::HideShareToFriend() { SetActive(shareBtn, false); }

void UIManager::showSharePanel() { SetActive(sharePanel, true); }

void UIManager::RotateSeats(int ownPos) {
    // index and idx turn with the seats: view i names server seat (i + own seat) mod 4 by both.
    for (PlayerNode* seat : Seats()) {
        seat->index = (seat->index + ownPos + 4) % 4;
        seat->idx = (seat->idx + ownPos + 4) % 4;
        seat->pos = (seat->pos + ownPos + 4) % 4;
        Log::Info(seat->gameObject()->name() + ":" + std::to_string(seat->index) + ":" + std::to_string(seat->idx) +
                  ":" + std::to_string(seat->pos));
    }
    if (TableTimer* timer = TableTimer::_instance) timer->offset = 4 - ownPos;
}

void UIManager::RebuildPlateParents() {
    playerUInodeList.clear();
    for (int k = 0; k < 4; ++k) playerUInodeList.push_back(Handle<GameObject>(UiRoot(SeatByPos(k))));
}

GameObject* UIManager::NewPlate(GameObject* parent, const std::string& name, int credit, const std::string& head) {
    GameObject* prefab = playerInfoPrefab.get();
    if (!parent || !prefab) return nullptr;
    GameObject* plate = Instantiate(prefab, parent);
    plate->SetActive(true);
    plate->SetLocalPosition({0, 0, 0});
    plate->SetLocalScale(1.0f);
    if (PlayerUIItem* item = plate->GetComponent<PlayerUIItem>()) item->SetInfo(name, credit, head);
    return plate;
}

// The room join of both record kinds; `rejoin` for "onReJoinRoom".
template <class Item>
void UIManager::JoinMembers(const std::vector<Item>& members, bool rejoin) {
    UIManager& m = *this;
    const int count = static_cast<int>(members.size());
    const int max = OnlineGameInfo::maxPlayer.load();
    if (GameObject* b = m.earlyReadyBtn.get()) b->SetActive(count > 1 && count < max);
    if (count == max) m.HideShareToFriend();
    else m.ShowShareToFriend();

    std::vector<PlayerNode*> seats = m.Seats();
    for (std::size_t i = 0; i < m.nodeList.size(); ++i) {
        if (PlayerNode* s = m.nodeList[i].get()) s->index = s->idx = s->pos = static_cast<int>(i);
    }
    for (PlayerNode* seat : seats) {
        GameObject* root = UiRoot(seat);
        if (root && root->childCount() > 0) DestroyImmediate(root->GetChild(0));
    }
    for (const Item& member : members) {
        if (member.isowner) OnlineGameInfo::creatRoom = "room_" + std::to_string(member.uid);
        if (member.uid != OnlineGameInfo::uid.load()) continue;
        if (!SeatInRange(member.pos, "room join") || !SeatInRange(member.index, "room join")) continue;
        OnlineGameInfo::pos = member.pos;
        OnlineGameInfo::index = member.index;
        m.RotateSeats(member.pos);
    }
    for (const Item& member : members) {
        if (PlayerNode* seat = m.SeatByPos(member.pos)) seat->uid = member.uid;
    }
    m.RebuildPlateParents();
    std::size_t beyond = 0;
    for (const Item& member : members) {
        if (member.pos < 0) continue;
        if (member.pos > 3) {
            ++beyond;
            continue;
        }
        GameObject* parent = m.playerUInodeList[member.pos].get();
        if (!parent || parent->childCount() > 0) continue;
        m.NewPlate(parent, member.username.value_or(""), member.credit, member.head.value_or(""));
        if (PlayerNode* seat = m.SeatByPos(member.pos)) {
            seat->isReady = member.isready;
            seat->uid = member.uid;
            seat->uname = member.username.value_or("");
            seat->credit = member.credit;
            if (rejoin) {
                seat->iszhuang = false;
                if (member.uid == OnlineGameInfo::uid.load()) OnlineGameInfo::isMaster = member.isowner;
            }
        }
    }
    if (beyond > 0) Log::Warning("room join: " + std::to_string(beyond) + " members beyond the four seats skipped");
    for (PlayerNode* seat : seats) seat->uid = 0;
    for (const Item& member : members) {
        if (PlayerNode* seat = m.SeatByPos(member.pos)) seat->uid = member.uid;
    }
}

void UIManager::RoomJoin(const OnRoomJoin& join) {
    JoinMembers(join.other.value_or(std::vector<onRoomJoinItem>{}), false);
}

void UIManager::RoomJoin(const onReJoinRoom& join) {
    JoinMembers(join.other.value_or(std::vector<JoinOtherItem>{}), true);
}

void UIManager::UserJoin(const OnUserJoin& join) {
    if (join.pos == 3) HideShareToFriend();
    else ShowShareToFriend();
    if (!SeatInRange(join.pos, "onUserJoin")) return;
    if (static_cast<std::size_t>(join.pos) >= playerUInodeList.size()) return;
    GameObject* parent = playerUInodeList[join.pos].get();
    if (!parent || parent->childCount() > 0) return;
    NewPlate(parent, join.uname.value_or(""), join.credit, std::to_string(join.head));
    // Everyone already seated counts the newcomer, so the room reads full for all;
    // a full room has nothing to start early.
    ++currentNum;
    if (currentNum >= OnlineGameInfo::maxPlayer.load()) SetActive(earlyReadyBtn, false);
    if (PlayerNode* seat = SeatByPos(join.pos)) {
        seat->uid = join.uid;
        seat->uname = join.uname.value_or("");
        seat->credit = join.credit;
    }
}

void UIManager::Relogin(const OnReLogin& login) {
    OnlineGameInfo::uid = login.uid;
    OnlineGameInfo::isReady = true;
    OnlineGameInfo::head = login.head.value_or("");
    OnlineGameInfo::name = login.username.value_or("");
    OnlineGameInfo::zjidx = login.zjidx;
    OnlineGameInfo::onedice = login.onedice;
    OnlineGameInfo::twodice = login.twodice;
    OnlineGameInfo::sideidx = login.sideIdx;
    OnlineGameInfo::leaveNum = login.leaveNum;
    OnlineGameInfo::roomcode = login.roomcode;
    OnlineGameInfo::ip = login.ip.value_or("");
    OnlineGameInfo::token = login.token.value_or("");
    OnlineGameInfo::gold = login.gold.value_or("");
    OnlineGameInfo::circleTimes = login.circleTimes;
    OnlineGameInfo::card = std::to_string(login.card);
    OnlineGameInfo::reportTo = std::to_string(login.reportTo);
    OnlineGameInfo::anbone = login.anbones.value_or("");
    OnlineGameInfo::maxPlayer = login.maxusers;
    OnlineGameInfo::gamecode = login.gamecode;
    OnlineGameInfo::creatRoom = login.roomname.value_or("");

    ShowLingDXNB(login.circleTimes);
    SetPayWayUI(login.pay);
    if (Text* t = gameCodeText.get()) t->SetText(std::to_string(login.gamecode) + "（点击局号刷新）");
    if (Text* t = boardNumText.get()) t->SetText(std::to_string(login.boardNum));
    if (Text* t = roomCodeText.get()) t->SetText(std::to_string(login.roomcode));

    for (std::size_t i = 0; i < nodeList.size(); ++i) {
        if (PlayerNode* s = nodeList[i].get()) s->index = s->idx = s->pos = static_cast<int>(i);
    }
    OnlineGameInfo::isMaster = login.roomname.value_or("") == "room_" + std::to_string(login.uid);
    ShowLeftCount(login.left, "onReLogin");

    const std::vector<OtherItem> entries = login.other.value_or(std::vector<OtherItem>{});
    // One entry per real seat takes part, the first; the others are skipped with one log line.
    std::vector<const OtherItem*> valid;
    bool seated[4] = {false, false, false, false};
    std::size_t skipped = 0;
    for (const OtherItem& e : entries) {
        if (e.pos < 0 || e.pos > 3 || seated[e.pos]) {
            ++skipped;
            continue;
        }
        seated[e.pos] = true;
        valid.push_back(&e);
    }
    if (skipped > 0) Log::Warning("onReLogin: " + std::to_string(skipped) + " entries beyond the four seats skipped");
    // The seated players count for the buy-mouth rule after a restore too.
    currentNum = std::max(currentNum, static_cast<int>(valid.size()));
    for (const OtherItem* e : valid) {
        if (e->uid != login.uid) continue;
        if (!SeatInRange(e->index, "onReLogin")) continue;
        OnlineGameInfo::pos = e->pos;
        OnlineGameInfo::index = e->index;
        RotateSeats(e->pos);
        if (e->readyrun) {
            SetActive(readyBtn, false);
        } else {
            // The room's seat count stays the one of this message; the member
            // count of a room join in this scene is not a seat count.
            if (login.roomstatus == 0) {
                SetActive(readyBtn, true);
                ShowMaiZuiPanel();
            }
            Log::Info("readyBtn1");
        }
    }
    for (const OtherItem* e : valid) {
        if (PlayerNode* seat = SeatByPos(e->pos)) {
            seat->uid = e->uid;
            seat->uname = e->username.value_or("");
            seat->iszhuang = e->iszhuang == 1;
        }
    }
    RebuildPlateParents();
    for (const OtherItem* e : valid) {
        GameObject* parent = playerUInodeList[e->pos].get();
        if (!parent) continue;
        if (parent->childCount() > 0) DestroyImmediate(parent->GetChild(0));
        if (GameObject* plate = NewPlate(parent, e->username.value_or(""), e->credit, e->head.value_or(""))) {
            if (PlayerUIItem* item = plate->GetComponent<PlayerUIItem>()) item->SetZhuangIcon(e->index == login.zjidx);
        }
        ShowDir();
    }
    for (const OtherItem* e : valid) {
        PlayerNode* seat = SeatByPos(e->pos);
        if (!seat) continue;
        // Ready marks belong to the wait before a hand; a dealt hand shows none.
        if (e->readyrun && login.roomstatus == 0) seat->ShowReady();
        else seat->HideReady();
        if (e->readydismiss) seat->ShowQuit();
        else seat->HideQuit();
        if (e->isready) seat->ShowTingIcon();
        else seat->HideTingIcon();
        if (e->uid == login.uid && e->isready) seat->ReloginTingHand(login.bones.value_or(""));
    }

    PlayerNode* own = SeatByPos(OnlineGameInfo::pos.load());
    for (PlayerNode* seat : Seats()) seat->ResetAllRootPosition();
    if (own) own->InitHandCardImmediate(login.bones.value_or(""));

    if (TableTimer* timer = TableTimer::_instance) {
        OnShowTime t;
        t.pos = login.curpos;
        t.count = 0;
        timer->timer = t;
        timer->ShowTimeCount();
    }
    for (const OtherItem* e : valid) {
        if (e->uid == login.uid) continue;
        if (PlayerNode* seat = SeatByPos(e->pos)) seat->InitCardOther(e->bonelen);
    }
    if (login.roomstatus != 0) {
        ShowUserGrabCanOper grab;
        grab.hu = login.canhu;
        grab.peng = login.canpeng;
        grab.gang = login.cangang;
        ShowGrabOperRelogin(grab, login.curbone);
    }
    for (const OtherItem* e : valid) {
        PlayerNode* seat = SeatByPos(e->pos);
        if (!seat) continue;
        if (PlayerOutBone* out = seat->outBone.get()) out->InitTableBones(RestoredDiscards(e->oldbones.value_or("")));
    }
    if (login.roomstatus != 0 && login.curbone != 0) {
        if (PlayerNode* seat = SeatByPos(login.curpos)) {
            if (PlayerOutBone* out = seat->outBone.get()) {
                out->bone = login.curbone;
                out->OutCard();
            }
        } else {
            SeatInRange(login.curpos, "onReLogin curpos");
        }
    }
    for (const OtherItem* e : valid) {
        PlayerNode* seat = SeatByPos(e->pos);
        if (!seat) continue;
        if (Text* score = seat->scoreText.get()) score->SetText(std::to_string(e->sum));
        PlayerPG* pg = seat->pgCard.get();
        for (const tiles::Meld& meld : tiles::Melds(e->doorsinfo.value_or(""), "onReLogin meld")) {
            if (!pg) continue;
            if (meld.kind == 1) {
                pg->ReloginPeng(meld.tile);
            } else if (meld.kind == 4) {
                pg->ReloginAnGang(meld.tile);
                seat->anboneList.push_back(*tiles::ParseInt(meld.tile));
            } else if (meld.kind == 3 || meld.kind == 5) {
                pg->ReloginZiMoGang(meld.tile);
            }
        }
    }
    if (login.hasting) ShowTingBtn();
    else HideTingBtn();
}

}  // namespace mj
