/*
 * Turns queued server lines into changes of the seats, buttons, panels and the shared
 * OnlineGameInfo. Update takes at most one line per frame through Execute; HandleLine drops an
 * immediate repeat and reads the method name, and Dispatch parses the matching record and drives
 * the seats. Seats are looked up by pos or by index, and onStartProcess writes the index onto the
 * seat with the matching pos. The ready and sky-hu displays come through delayed calls, with
 * handsStarted_ telling a late ready coroutine that a new hand has begun. Outside callers reach
 * the live instance through hooks set in Awake and cleared in OnDestroy.
 */
#include "table/controller/ui_manager.h"

#include <exception>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/startup/scene_loader.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/controller/click_ui_action.h"
#include "table/hud/get_location_ui.h"
#include "table/seats/game_core.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"
#include "table/seats/show_anbone.h"
#include "table/seats/table_timer.h"
#include "table/sounds/game_audio_effect.h"
#include "table/sounds/pg_audio_effect.h"

namespace mj {

namespace {

// An empty handle is a no-op, so callers may switch a panel or button the scene does not have.
void SetActive(const Handle<GameObject>& h, bool active) {
    if (GameObject* o = h.get()) o->SetActive(active);
}

void Popup(const std::string& text) {
    if (PopupMessage* popup = PopupMessage::_instance) popup->ShowMessage(text);
    else Log::Warning("popup missing: " + text);
}

// The record of `line`, or nothing (logged as the line's failure).
template <class R>
std::optional<R> Read(const std::string& line) {
    auto parsed = wire::Parse<R>(line);
    if (!parsed) {
        Log::Error("table line unreadable: " + parsed.error());
        return std::nullopt;
    }
    return std::move(parsed).value();
}

// True when `pos` is the local player's seat; the answer depends on OnlineGameInfo::pos, which
// onUserJoin and onStartProcess set.
bool Own(int pos) { return pos == OnlineGameInfo::pos.load(); }

}  // namespace

// The first instance wins. A second one returns before it registers anything, so the hooks and
// method names belong to one manager.
void UIManager::Awake() {
    if (!_instance) _instance = this;
    if (_instance != this) return;
    // The hooks look up _instance on each call instead of capturing `this`, so a call after the
    // manager is gone does nothing.
    ConnectionHooks::tableClearOldInfo.Set([] {
        if (UIManager* m = _instance) m->OnClose();
    });
    TableHooks::startShowGang.Set([] {
        if (UIManager* m = _instance) m->StartShowGang();
    });
    TableHooks::hideReadyButton.Set([] {
        if (UIManager* m = _instance) SetActive(m->readyBtn, false);
    });
    TableHooks::showDir.Set([] {
        if (UIManager* m = _instance) m->ShowDir();
    });
    // Invoke finds these by text, so the names must stay equal to the strings used in
    // DelayShowReadyBtn and OnStartGameLine.
    RegisterMethod("ShowReadyBtn", [this] { ShowReadyBtn(); });
    RegisterMethod("ShowSkyHu", [this] { ShowSkyHu(); });
    RegisterMethod("showSharePanel", [this] { showSharePanel(); });
}

void UIManager::OnDestroy() {
    // A duplicate that lost in Awake must not clear the hooks of the manager that is still
    // working.
    if (_instance != this) return;
    _instance = nullptr;
    ConnectionHooks::tableClearOldInfo.Clear();
    TableHooks::startShowGang.Clear();
    TableHooks::hideReadyButton.Clear();
    TableHooks::showDir.Clear();
}

void UIManager::Start() {
    // Sample plates of the scene go.
    for (const Handle<GameObject>& parent : playerUInodeList) {
        // Only the first child of each root goes; the count is checked because GetChild(0) needs a
        // child to be there.
        GameObject* p = parent.get();
        if (p && p->childCount() > 0) DestroyImmediate(p->GetChild(0));
    }
}

void UIManager::OnApplicationFocus(bool focused) {
    // Coming back to the front tries the panel again; ShowMaiZuiPanel itself decides whether it is
    // due.
    if (focused) ShowMaiZuiPanel();
}

void UIManager::Update() {
    // Click cool-down: while canClick is false, timeOut falls by the frame time. Once it drops
    // below zero, clicks are allowed again and timeOut is refilled, so whoever clears canClick
    // next need not reset it.
    if (!canClick) {
        Log::Info("update");
        timeOut -= Time::deltaTime();
        if (timeOut < 0) {
            canClick = true;
            timeOut = kCoolDown;
            Log::Info("又可以点了true");
        }
    }
    // One line per frame: the immediate effects of a message are in place before the next one is
    // read.
    if (SocketMessageUI::_instance) Execute();
}

// Forgets the last line, so that the same text arriving on a new connection is handled and not
// dropped as a repeat.
void UIManager::OnClose() { oldInfo.clear(); }

// Shows one less than the server's count: a left of 50 is displayed as 49. `what` only names the
// calling message in the warning, and a count out of range leaves the old text in place.
void UIManager::ShowLeftCount(int left, const char* what) {
    // The wall never holds more than a tile set; anything else is no count.
    if (left < 0 || left > kMaxTiles) {
        Log::Warning(std::string(what) + ": left out of range: " + std::to_string(left));
        return;
    }
    if (Text* t = leftNumText.get()) t->SetText(std::to_string(left - 1));
}

// Gives up on the waiting lines and starts over from a fresh login. Closing the connection empties
// the message queue, so this must be called without holding the queue's lock.
void UIManager::Backlog() {
    Log::Info("因为长时间后台导致后台消息过多，断开重连");
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
    // The saved login connects again and signs in; its answer restores the table.
    MenuUIManager::AutoLogin();
}

void UIManager::Execute() {
    SocketMessageUI* holder = SocketMessageUI::_instance;
    if (!holder) return;
    // The copied shared pointer keeps the queue, and the lock taken on it, alive for the whole
    // call even if the holder lets go of it meanwhile.
    std::shared_ptr<MessageQueue> queue = holder->messageQueue;
    std::optional<std::string> line;
    {
        // Only the taking out is locked: the handler may close the connection,
        // which empties this queue, and the receive thread only appends.
        MessageQueue::Lock lock = queue->Acquire();
        std::size_t waiting = queue->Count();
        if (waiting == 0) return;
        // At the limit nothing is popped. The lock is released first because Backlog closes the
        // connection, and that touches this same queue.
        if (waiting >= kBacklogLimit) {
            lock.unlock();
            Backlog();
            return;
        }
        line = queue->Pop();
    }
    if (line) HandleLine(*line);
}

void UIManager::HandleLine(const std::string& line) {
    // Compares the whole text with the previous line only: A, A drops the second, while A, B, A
    // handles all three. Handlers that must react to an identical line again have to clear
    // oldInfo.
    if (line == oldInfo) {
        Log::Error("与上一次接受的消息一样！！！！！！！！！！！！！！！！");
        return;
    }
    // Stored before parsing, so an unreadable line sent twice is reported as unreadable once and
    // then as a repeat.
    oldInfo = line;
    // Listeners get the raw text before any check, so they may see lines that are rejected below.
    OnExecuteEvent.Invoke(line);
    auto tree = wire::ParseTree(line);
    if (!tree || !tree.value().is_object()) {
        Log::Error("table line is not a JSON object: " + LogQuote(line));
        return;
    }
    auto it = tree.value().find("method");
    if (it == tree.value().end() || !it->is_string()) {
        Log::Error("table line without a method: " + LogQuote(line));
        return;
    }
    try {
        // An exception from a handler ends this line only and the next frame goes on with the
        // queue. Changes made before the throw are not rolled back.
        Dispatch(it->get<std::string>(), line);
    } catch (const std::exception& e) {
        Log::Error(std::string("table line failed: ") + e.what());
    }
}

// Returns the first live seat at `pos`, or null when there is none, so callers must check the
// result.
PlayerNode* UIManager::SeatByPos(int pos) const {
    for (const Handle<PlayerNode>& h : nodeList) {
        if (PlayerNode* s = h.get(); s && s->pos == pos) return s;
    }
    return nullptr;
}

// Same search by index. An index is meaningful only after onStartProcess has assigned it, whereas
// pos is what that message itself matches on.
PlayerNode* UIManager::SeatByIndex(int index) const {
    for (const Handle<PlayerNode>& h : nodeList) {
        if (PlayerNode* s = h.get(); s && s->index == index) return s;
    }
    return nullptr;
}

// A snapshot of the live seats as plain pointers. Use it within the current call and do not keep
// it across a coroutine wait, since a seat may be destroyed in between.
std::vector<PlayerNode*> UIManager::Seats() const {
    std::vector<PlayerNode*> out;
    for (const Handle<PlayerNode>& h : nodeList) {
        if (PlayerNode* s = h.get()) out.push_back(s);
    }
    return out;
}

// Branches that read a record do so before changing anything, so an unreadable record leaves the
// table as it was. A method name that matches no branch is ignored without a log entry.
void UIManager::Dispatch(const std::string& method, const std::string& line) {
    if (method == "ShowUserOutBone") {
        auto r = Read<ShowUserOutBone>(line);
        if (!r) return;
        // The local player's own discard has come back from the server, so the choices offered for
        // that turn are withdrawn.
        if (Own(r->pos)) {
            HideFetchBtn();
            HideGrabOper();
            TapMajiang_2D::DiscardShown();
        }
        // Each seat takes one of two roles: the discarding seat plays the new tile, and the others
        // move a discard they still show onto the table.
        for (PlayerNode* seat : Seats()) {
            PlayerOutBone* out = seat->outBone.get();
            if (seat->pos == r->pos) {
                // The local hand removes a particular tile, named by its number as text (bone 25
                // becomes "25"). Another seat's removal is given no tile value.
                if (Own(r->pos)) {
                    seat->destoryCardStr = std::to_string(r->bone);
                    seat->DestroyHandCard();
                } else {
                    seat->DestroyHandCardOther();
                }
                // The tile data goes in before PlayOutCard is called, so the play works with this
                // discard and not the previous one.
                if (out) {
                    out->bone = r->bone;
                    out->bonelen = r->bonelen;
                    out->grab = r->grab;
                }
                seat->PlayOutCard();
            } else if (out) {
                out->OutToTable();
            }
        }
    } else if (method == "ShowUserFetchCanOper") {
        auto r = Read<ShowUserFetchCanOper>(line);
        if (!r) return;
        HideFetchBtn();
        HideGrabOper();
        // A missing list is stored as empty text, which wipes the choices left from an earlier
        // fetch.
        OnlineGameInfo::anbone = r->anbones.value_or("");
        Log::Info("anboone:" + OnlineGameInfo::anbone.get());
        if (Own(r->pos)) HideTingBtn();
        OnUserFetch(*r);
        ShowLeftCount(r->left, "ShowUserFetchCanOper");
        // All seats put their shown discard on the table before the fetching seat receives its new
        // tile.
        for (PlayerNode* seat : Seats()) {
            if (PlayerOutBone* out = seat->outBone.get()) out->OutToTable();
        }
        if (PlayerNode* seat = SeatByPos(r->pos)) {
            if (PlayerFetchCard* fetch = seat->fetchCard.get()) fetch->FetchCard(r->boneVal);
        }
    } else if (method == "ShowUserPG") {
        auto r = Read<ShowUserPG>(line);
        if (!r) return;
        HideFetchBtn();
        HideGrabOper();
        if (r->way == 5) Log::Info("自摸杠");
        if (PlayerNode* seat = SeatByPos(r->pos)) {
            // Only way 4 is remembered in the seat's anboneList, and only with a tile number of at
            // least 1. PGAction runs for any way.
            if (r->way == 4 && r->boneVal >= 1) seat->anboneList.push_back(r->boneVal);
            if (PlayerPG* pg = seat->pgCard.get()) pg->PGAction(*r);
        }
    } else if (method == "onGameEnd") {
        auto r = Read<OnGameEnd>(line);
        if (r) OnGameEndLine(*r);
    } else if (method == "ShowUserHu") {
        auto r = Read<ShowUserHu>(line);
        if (!r) return;
        // The winner takes the winning discard first, whatever the seat order;
        // only then do the other seats move their shown discards into the rows.
        for (PlayerNode* seat : Seats()) {
            if (seat->pos != r->pos) continue;
            if (PlayerShowHu* hu = seat->showhu.get()) hu->ShowHu(*r);
        }
        for (PlayerNode* seat : Seats()) {
            if (seat->pos == r->pos) continue;
            if (PlayerOutBone* out = seat->outBone.get()) out->OutToTable();
        }
        if (Own(r->pos)) {
            HideFetchBtn();
            HideGrabOper();
        }
    } else if (method == "onShowReady") {
        auto r = Read<onShowReady>(line);
        if (!r) return;
        // This message identifies the seat by index, not by pos.
        for (PlayerNode* seat : Seats()) {
            if (seat->index == r->index) seat->ShowReady();
        }
    } else if (method == "onGetRoomLocation") {
        Log::Info("这是显示位置的方法：onGetRoomLocation");
        auto r = Read<onGetRoomLocation>(line);
        if (!r) return;
        if (GetLocationUI* loc = GetLocationUI::_instance) loc->ShowLocationUI(*r);
    } else if (method == "onShowBuy") {
        auto r = Read<onShowBuy>(line);
        if (!r) return;
        if (PlayerNode* seat = SeatByIndex(r->index)) {
            // The choice is kept on the seat as well as drawn on its plate, so it is not lost when
            // the seat has no plate.
            seat->mouth = r->mouths.value_or("");
            if (PlayerUIItem* plate = seat->plate()) plate->MaiZui(seat->mouth);
        }
        // The panel closes once the server confirms the local player's own choice; another
        // player's choice leaves it open.
        if (r->index == OnlineGameInfo::index.load()) HideMaiZuiPanel();
    } else if (method == "onStartProcess") {
        auto r = Read<OnStartProcess>(line);
        if (!r) return;
        if (GetLocationUI* loc = GetLocationUI::_instance) loc->RequestLocation();
        ShowMaiZuiPanel();
        const std::vector<PlayersItem> players = r->players.value_or(std::vector<PlayersItem>{});
        for (PlayerNode* seat : Seats()) {
            // Ties each player to the seat with the same pos. The entry carrying the local uid
            // also sets the global index and pos, which Own and the index comparisons in other
            // branches rely on. Without a player list nothing changes.
            for (const PlayersItem& p : players) {
                if (p.pos != seat->pos) continue;
                seat->uid = p.uid;
                seat->index = p.index;
                if (p.uid == OnlineGameInfo::uid.load()) {
                    OnlineGameInfo::index = seat->index;
                    OnlineGameInfo::pos = seat->pos;
                }
            }
        }
        // Runs after the loop above, so the seats already carry their uid and index when the game
        // core starts.
        if (GameCore* core = GameCore::_instance) core->OnGameStrat();
        StartCoroutine(DelayToShowReady());
    } else if (method == "ShowUserGrabCanOper") {
        auto r = Read<ShowUserGrabCanOper>(line);
        if (!r) return;
        ShowGrabOper(*r);
        HideTingBtn();
    } else if (method == "onShowTime") {
        auto r = Read<OnShowTime>(line);
        if (!r) return;
        if (TableTimer* timer = TableTimer::_instance) {
            timer->timer = *r;
            timer->ShowTimeCount();
        }
    } else if (method == "onContinueGame") {
        SetActive(circleEndPanel, false);
        SetActive(continuePanel, false);
    } else if (method == "onContinueGameError") {
        Log::Info("房卡不足，续房失败");
        // A second refusal has the same text; without this it would be dropped as a repeat and the
        // player would see no message.
        oldInfo.clear();
        Popup("房卡不足，续房失败");
    } else if (method == "onRoomCircleEnd") {
        StartCoroutine(ShowCircleEnd());
    } else if (method == "onStartGame") {
        auto r = Read<OnStartGame>(line);
        if (r) OnStartGameLine(*r);
    } else if (method == "onUserJoin") {
        auto r = Read<OnUserJoin>(line);
        if (!r) return;
        // The local player's own join only records the position; other players go through
        // UserJoin.
        if (r->uid == OnlineGameInfo::uid.load()) {
            OnlineGameInfo::pos = r->pos;
        } else {
            UserJoin(*r);
        }
    } else if (method == "onRoomLeave") {
        ClickUIAction::ClearQuit();
        SceneLoader::LoadLobby();
    } else if (method == "onRoomClear") {
        if (Engine* e = Engine::Current()) e->scenes().LoadScene(0);
    } else if (method == "ShowUserCanTing") {
        // The record is read only to check that the line is well formed; none of its fields is
        // used.
        if (!Read<ShowUserCanTing>(line)) return;
        ShowTingBtn();
    } else if (method == "onUserLeave") {
        auto r = Read<onUserLeave>(line);
        if (!r) return;
        for (PlayerNode* seat : Seats()) {
            if (seat->pos != r->pos) continue;
            GameObject* root = tiles::ChildNamed(seat->gameObject(), "ui_root");
            // The count drops only when a plate was really removed, so a repeated leave for an
            // empty seat does not lower currentNum twice.
            if (root && root->childCount() > 0) {
                DestroyImmediate(root->GetChild(0));
                if (currentNum > 0) --currentNum;
            }
            // The seat is empty now: nothing may take it for a seated player.
            seat->uid = 0;
            seat->uname.clear();
            seat->isReady = false;
            seat->HideReady();
        }
    } else if (method == "onShowDismiss") {
        auto r = Read<onShowDismiss>(line);
        if (!r) return;
        for (PlayerNode* seat : Seats()) {
            if (seat->index == r->index) seat->ShowQuit();
        }
    } else if (method == "onStartRoomAtOnce") {
        // HandleLine has already parsed this same text as an object, so the tree is present here.
        // A maxUsers of 3 sets maxPlayer to 3; 5 is logged and the old value stays, as it does
        // when the field is missing.
        auto tree = wire::ParseTree(line);
        auto it = tree.value().find("maxUsers");
        if (it != tree.value().end() && it->is_number_integer()) {
            int n = it->get<int>();
            if (n >= 1 && n <= 4) OnlineGameInfo::maxPlayer = n;
            else Log::Warning("onStartRoomAtOnce: maxUsers out of range: " + std::to_string(n));
        }
        SetActive(shareBtn, false);
        SetActive(earlyReadyBtn, false);
        SetActive(readyBtn, true);
        Log::Info("readyBtn3");
    } else if (method == "ShowUserTing") {
        auto r = Read<ShowUserTing>(line);
        if (!r) return;
        // The sound plays whichever seat declared; the button and the seat's Ting call concern the
        // local player only.
        if (PGAudioEffect* fx = PGAudioEffect::_instance) fx->PlayTing();
        if (Own(r->pos)) HideTingBtn();
        if (PlayerNode* seat = SeatByPos(r->pos)) {
            seat->ShowTingIcon();
            if (Own(r->pos)) seat->Ting();
        }
    } else if (method == "onRoomJoin") {
        auto r = Read<OnRoomJoin>(line);
        if (!r) return;
        Log::Info("进入其它人的房间！！");
        ClickUIAction::ClearQuit();
        OnlineGameInfo::way = r->way;
        OnlineGameInfo::dou = r->dou;
        OnlineGameInfo::pay = r->pay;
        OnlineGameInfo::maxPlayer = r->maxusers;
        OnlineGameInfo::playway = r->playway;
        // locway is stored as one less than the message's loc: 1 becomes 0, and 0 becomes -1. An
        // out-of-range value keeps the earlier setting and does not call the hook.
        if (r->loc >= 0 && r->loc <= kMaxTiles) {
            OnlineGameInfo::locway = r->loc - 1;
            TableHooks::roomLocationSetting.CallIfSet(OnlineGameInfo::locway.load());
        } else {
            Log::Warning("onRoomJoin: loc out of range: " + std::to_string(r->loc));
        }
        // The count starts from the list of other players, zero when it is absent. ShowMaiZuiPanel
        // compares it with maxPlayer.
        currentNum = r->other ? static_cast<int>(r->other->size()) : 0;
        Log::Info("currentNum:" + std::to_string(currentNum));
        Log::Info("是否是代开房：" + std::to_string(r->playway));
        SetPayWayUI(r->pay);
        RoomJoin(*r);
    } else if (method == "doubtTheGame") {
        auto r = Read<doubtTheGame>(line);
        if (!r) return;
        Popup(r->username.value_or("") + "怀疑本局作弊并提交");
    } else if (method == "selfError") {
        Popup("您已经操作过本手牌，估计是放弃了。请不要尝试重连操作！");
    } else if (method == "onReJoinRoom") {
        auto r = Read<onReJoinRoom>(line);
        if (!r) return;
        Log::Info("onReJoinRoom");
        // A rejoin restores the account as well as the room. These globals are filled before
        // RoomJoin is called with the same record, so it finds the new uid and player limit in
        // place.
        OnlineGameInfo::uid = r->uid;
        OnlineGameInfo::head = r->head.value_or("");
        OnlineGameInfo::token = r->token.value_or("");
        OnlineGameInfo::gold = r->gold.value_or("");
        OnlineGameInfo::name = r->username.value_or("");
        OnlineGameInfo::roomcode = r->roomcode;
        OnlineGameInfo::way = r->roomway;
        OnlineGameInfo::pay = r->payway;
        OnlineGameInfo::ip = r->ip.value_or("");
        OnlineGameInfo::card = std::to_string(r->card);
        OnlineGameInfo::reportTo = std::to_string(r->reportTo);
        OnlineGameInfo::maxPlayer = r->maxusers;
        if (Text* t = roomCodeText.get()) t->SetText(std::to_string(r->roomcode));
        SetPayWayUI(r->payway);
        if (PopupMessage* popup = PopupMessage::_instance) {
            popup->HideMessagePanel();
            popup->HideOtherLoginPanel();
        }
        ConnectionHooks::applyAudioSwitches.CallIfSet();
        RoomJoin(*r);
    } else if (method == "onReLogin") {
        auto r = Read<OnReLogin>(line);
        if (!r) return;
        Log::Info("重新登陆后重新实例化界面");
        if (PopupMessage* popup = PopupMessage::_instance) popup->HideOtherLoginPanel();
        Relogin(*r);
    } else if (method == "ForceOutTheGame") {
        Log::Info("ForceOutTheGame");
        TestLoom* loom = TestLoom::_instance;
        // The old connection is closed before a new one is opened. With a stored cookie the player
        // is signed in again; without one the scene changes to number 0.
        if (loom) loom->CloseConnect();
        if (loom) {
            if (CookieHelper::HasCookie()) {
                loom->ConnectToServer();
                loom->Login(CookieHelper::Getusername(), CookieHelper::GetfinalStr(), CookieHelper::GetTimeStamp());
            } else {
                OnlineGameInfo::isConnectServe = false;
                if (PopupMessage* popup = PopupMessage::_instance) popup->HideOtherLoginPanel();
                if (Engine* e = Engine::Current()) e->scenes().LoadScene(0);
            }
        }
    } else if (method == "ReadyForceOutTheGame") {
        // The panel is skipped when a quit is already pending.
        if (!ClickUIAction::QuitPending()) SetActive(quitPanel, true);
    }
}

// Works in two passes over the seats: the first hands out every result and score, the second shows
// them. Seats are matched to results by pos, and a seat without a result is left alone.
void UIManager::OnGameEndLine(const OnGameEnd& end) {
    Log::Info("游戏结束！！！！！！！！！！！！！！！！！！！！！");
    OnlineGameInfo::roomway = end.roomway;
    const std::vector<ResultItem> results = end.result.value_or(std::vector<ResultItem>{});
    for (PlayerNode* seat : Seats()) {
        for (const ResultItem& item : results) {
            if (item.pos != seat->pos) continue;
            std::vector<int> tiles;
            for (const tiles::Meld& meld : tiles::Melds(item.doorsinfo.value_or(""), "onGameEnd meld")) {
                // Only melds of kind 4 are gathered, and they go to ShowAnBone together after the
                // result and score are stored.
                if (meld.kind == 4) {
                    Log::Info("出现杠了！！！");
                    tiles.push_back(*tiles::ParseInt(meld.tile));
                }
            }
            if (PlayerResult* res = seat->result.get()) res->result = item;
            if (Text* score = seat->scoreText.get()) score->SetText(std::to_string(item.sum));
            if (!tiles.empty()) {
                if (ShowAnbone* show = seat->gameObject()->GetComponent<ShowAnbone>()) show->ShowAnBone(tiles);
            }
        }
    }
    // Starts only after the first pass has finished, so no seat is shown while another still holds
    // the last hand's result.
    for (PlayerNode* seat : Seats()) {
        for (const ResultItem& item : results) {
            if (item.pos != seat->pos) continue;
            if (PlayerResult* res = seat->result.get()) res->ShowResult();
        }
    }
    if (TableTimer* timer = TableTimer::_instance) timer->ResetTimer();
    // The button comes after two waits in a row: kReadyAfterEnd here, then kReadyDelay inside
    // DelayToShowReady.
    DelayShowReadyBtn();
    HideFetchBtn();
    HideGrabOper();
    HideTingBtn();
    // A missing or empty score list means a drawn hand: the result panel stays away and the draw
    // sound plays instead.
    if (end.score && !end.score->empty()) {
        StartCoroutine(ShowResultPanel(end));
    } else {
        Log::Info("流局不显示分数界面");
        if (GameAudioEffect* fx = GameAudioEffect::_instance) fx->GameEndHuangPai();
    }
    if (ConstInfo::writeLog.load()) TableHooks::saveClientLog.CallIfSet();
    if (GetLocationUI* loc = GetLocationUI::_instance) loc->RequestLocation();
}

// Sets up a new hand in a fixed order: the global hand data first, then buttons and labels, then
// clearing the seats, and dealing last.
void UIManager::OnStartGameLine(const OnStartGame& start) {
    Log::Info("***********************************startgame");
    OnlineGameInfo::isOnRoomCircleEnd = false;
    if (GetLocationUI* loc = GetLocationUI::_instance) loc->HideALL();
    OnlineGameInfo::isSkyhu = start.isSkyhu;
    OnlineGameInfo::BoardNumb = start.BoardNumb.value_or("");
    OnlineGameInfo::colors = start.colors.value_or("");
    OnlineGameInfo::hu = start.hu;
    OnlineGameInfo::zjidx = start.zjidx;
    OnlineGameInfo::onedice = start.onedice;
    OnlineGameInfo::twodice = start.twodice;
    OnlineGameInfo::sideidx = start.sideIdx;
    OnlineGameInfo::threedice = start.threedice;
    OnlineGameInfo::fourdice = start.fourdice;
    OnlineGameInfo::leaveNum = start.leaveNum;
    OnlineGameInfo::circleTimes = start.circleTimes;
    OnlineGameInfo::anbone = start.anbones.value_or("");
    OnlineGameInfo::gamecode = start.gamecode;

    SetActive(resultToggleBtn, false);
    HideMaiZuiPanel();
    ShowLingDXNB(start.circleTimes);
    if (Text* t = gameCodeText.get()) t->SetText(std::to_string(start.gamecode) + "（点击局号刷新）");
    if (Text* t = boardNumText.get()) t->SetText(std::to_string(start.boardNum));
    if (Text* t = leftNumText.get()) t->SetText(std::to_string(start.left));
    SetActive(readyBtn, false);
    // Makes any DelayToShowReady that is still waiting stale, so the ready button hidden above
    // does not come back during the hand.
    ++handsStarted_;
    // The hand is on: starting early is no longer a choice.
    SetActive(earlyReadyBtn, false);

    for (PlayerNode* seat : Seats()) {
        // Only the local seat receives the tile text from this message; the other seats' bones are
        // not written here.
        if (Own(seat->pos)) seat->bones = start.bones.value_or("");
        seat->HideReady();
        seat->HideQuit();
        seat->HideTingIcon();
        seat->ClearAllCard();
        seat->ResetAllRootPosition();
    }
    // Dealing must follow the loop above, or clearing the seats would remove the freshly dealt
    // tiles.
    if (GameCore* core = GameCore::_instance) core->SendCard();
    // Both flags are needed. The call is delayed by kSkyHuDelay after the deal has been started.
    if (start.hu && start.isSkyhu) Invoke("ShowSkyHu", kSkyHuDelay);
    // A static count shared by all PlayerOutBone objects, taken afresh for each hand because
    // players may have joined or left since the last one.
    PlayerOutBone::playerNum = PlayerOutBone::CountSeatedPlayers();
}

void UIManager::DelayShowReadyBtn() { Invoke("ShowReadyBtn", kReadyAfterEnd); }

void UIManager::ShowReadyBtn() { StartCoroutine(DelayToShowReady()); }

// Remembers the hand number, waits, and shows the button only if no hand has started meanwhile.
// With 3 hands started at the call, an onStartGame during the wait makes it 4 and the coroutine
// ends without touching the button.
Task UIManager::DelayToShowReady() {
    const int hands = handsStarted_;
    co_await WaitForSeconds(kReadyDelay);
    if (hands != handsStarted_) co_return;  // dealt meanwhile: the hand is on
    SetActive(readyBtn, true);
    Log::Info("readyBtn2");
}

// Only ways 2 and 3 use this panel; for any other way the call hides it.
void UIManager::ShowMaiZuiPanel() {
    const int way = OnlineGameInfo::way;
    if (way != 2 && way != 3) {
        SetActive(maizuiPanel, false);
        return;
    }
    // Opens only when the table is full: with maxPlayer 4, a currentNum of 3 does nothing.
    // isMaiZuiShow keeps a later call, such as the one on regained focus, from reopening a panel
    // the player has already answered.
    if (!isMaiZuiShow && currentNum == OnlineGameInfo::maxPlayer.load()) {
        SetActive(maizuiPanel, true);
        isMaiZuiShow = true;
    }
}

// Leaves isMaiZuiShow as it is, so hiding the panel does not by itself allow it to open again.
void UIManager::HideMaiZuiPanel() { SetActive(maizuiPanel, false); }

}  // namespace mj
