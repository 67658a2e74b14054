/*
 * Drives the home panel: a tab or button picks a list, a coroutine fetches it and the rows fill a
 * container. Three counters guard the containers: rootGen_ for the shared tab list, normalGen_ for
 * the player's own rooms, detailGen_ for the detail list. Each load raises its counter and carries
 * the new value, and an answer whose value no longer matches is dropped. Join notices take another
 * path: a socket hook stores them in a static list, which the detail list shows on tab 2.
 */
#include "lobby/home/home_message.h"

#include <algorithm>
#include <climits>

#include "connection/socket/hooks.h"
#include "connection/socket/test_loom.h"
#include "lobby/home/home_rows.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/net/url.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

// ---- MessagesList ----

std::vector<onJoinRoomOtherUser> MessagesList::messageList;

// The new notice goes in before the size check, so the list holds one above the limit for a moment
// and then loses its front entry. It never stays longer than kMaxMessages.
void MessagesList::SaveMessage(const onJoinRoomOtherUser& item) {
    messageList.push_back(item);
    if (messageList.size() > kMaxMessages) {
        Log::Warning("join notices: more than " + std::to_string(kMaxMessages) + " kept; the oldest (uid " +
                     std::to_string(messageList.front().uid) + ") dropped");
        messageList.erase(messageList.begin());
    }
}

void MessagesList::DelectMessage() { messageList.clear(); }

// ---- rows ----

void ClearRows(const Handle<GameObject>& container) { ClearList(container.get()); }

void ShowRoomDetailRows(const Handle<GameObject>& prefab, const Handle<GameObject>& container,
                        std::vector<JsonRoomItem> list, const std::shared_ptr<Sprite>& playing,
                        const std::shared_ptr<Sprite>& over) {
    Log::Info("详情数据的数组数量：" + std::to_string(list.size()));
    // The lambda keeps its own shared_ptr copies of the two sprites, so filling a row does not
    // depend on the caller's references still being alive.
    const bool shown = ShowListRows(container.get(), prefab.get(), std::move(list),
                                    [playing, over](GameObject* row, const JsonRoomItem& e, std::size_t) {
                                        if (auto* ui = row->GetComponent<RoomItemUI>()) ui->InitUI(e);
                                        FillRoomRowChildren(row, e, playing, over);
                                    });
    if (!shown) Log::Warning("home: a row template or its list is missing");
}

// Fetches one list and reports through out. The url is taken by value because the coroutine
// outlives the call, while owner and out are plain pointers that must stay valid across the wait.
// Example: a load starts with gen 5 and a second tap raises the counter to 6; when the first
// answer arrives, 5 != 6 marks it stale, and neither its body nor its error is passed on.
Task FetchList(std::string url, int gen, const int* owner, ListAnswer* out, Handle<GameObject> container) {
    auto request = HttpClient::GetAsync(url, ListAnswerOptions());
    co_await request->Wait();
    if (gen != *owner) {  // a newer list owns the container
        Log::Info("stale list answer dropped: " + url);
        out->stale = true;
        co_return;
    }
    out->ok = request->ok();
    if (out->ok) {
        out->body = request->text();
    } else {
        out->error = request->error();
        out->tooLarge = TooLargeAnswer(out->error);
    }
    // Reached only by an answer that still owns the container, so the notice cannot replace the
    // rows of a newer list.
    if (out->tooLarge) {
        Log::Warning("list answer too large to keep: " + url + ": " + out->error);
        if (RecycledList* list = ListOf(container)) list->SetNotice(kListTooLargeText);
    }
}

namespace {

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

// A fresh answer's body is logged after `logPrefix`; its rows when it came and reads.
template <class Row>
std::optional<std::vector<Row>> LoggedRows(const ListAnswer& answer, const std::string& logPrefix) {
    // The stale test comes before the log, so a dropped answer leaves no body line. A failed one
    // logs the prefix alone, because FetchList sets the body only on success.
    if (answer.stale) return std::nullopt;
    Log::Info(logPrefix + answer.body);
    if (!answer.ok) return std::nullopt;
    return RowsOrWarn<Row>(answer.body);
}

void Send(const std::string& line) {
    if (TestLoom* loom = TestLoom::_instance) {
        loom->SocketSendMessage(line);
    } else {
        Log::Warning("no socket client; a home request is not sent");
    }
}

}  // namespace

// ---- HomeMessage ----

HomeMessage* HomeMessage::_instance = nullptr;

void HomeMessage::InstallJoinNoticeHook() {
    // The callback captures no panel, so notices are stored even while no home panel exists and
    // can be shown when one opens.
    ConnectionHooks::joinRoomOtherUser.Set([](int uid, const std::string& nick, int roomcode) {
        onJoinRoomOtherUser item;
        item.method = "onJoinRoomOtherUser";
        item.uid = uid;
        item.nick = nick;
        item.roomcode = roomcode;
        AddMessage(item);
    });
}

void HomeMessage::Awake() {
    // The first panel keeps the slot; a later one still registers its methods and tab listeners.
    if (!_instance) _instance = this;
    InstallJoinNoticeHook();
    RegisterMethod("BottomShow", [this](const std::string& index) {
        // Text that is not a number leaves -1, which BottomShow answers by hiding the detail panel
        // and loading nothing.
        int i = -1;
        try {
            i = std::stoi(index);
        } catch (const std::exception&) {
        }
        BottomShow(i);
    });
    RegisterMethod("OpenPanel", [this] { OpenPanel(); });
    RegisterMethod("DelectMessage", [this] { DelectMessage(); });
    RegisterMethod("HideRedTag", [this] { HideRedTag(); });
    RegisterMethod("ShowShareRoom", [this] { ShowShareRoom(); });
    // A tab acts when its toggle turns on; the toggle turning off does nothing.
    Handle<HomeMessage> self(this);
    for (std::size_t i = 0; i < bottomTog.size(); ++i) {
        if (Toggle* t = bottomTog[i].get()) {
            // The listener holds a handle instead of a bare this, and looks the panel up again at
            // each change in case it has gone before its toggle.
            t->onValueChanged.AddListener([self, i](bool on) {
                if (!on) return;
                if (HomeMessage* h = self.get()) h->BottomShow(static_cast<int>(i));
            });
        }
    }
}

void HomeMessage::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Each showing starts again at tab 0. The toggles are set silently first, then OpenPanel loads the
// list once.
void HomeMessage::OnEnable() {
    Log::Info("执行了OnEnable");
    InitToggle();
    OpenPanel();
}

void HomeMessage::InitToggle() {
    Log::Info("执行初始化操作！！！！！");
    for (std::size_t i = 0; i < bottomTog.size(); ++i) {
        // With notification, turning on toggle 0 would run its listener and start a second load
        // besides the one in OnEnable.
        if (Toggle* t = bottomTog[i].get()) t->SetIsOnWithoutNotify(i == 0);
    }
}

// Switches tabs. Tabs 1, 3 and 4 share one container and one counter, so going quickly from 1 to 4
// leaves only the ranking able to fill it. Tab 2 uses the detail list instead, which is why the
// detail panel is hidden first and shown again in that case. An index outside 0 to 4 only hides
// the detail.
void HomeMessage::BottomShow(int BottomIndex) {
    SetShown(roomDetailPanel, false);
    SetShown(CloseBtn, false);
    // The player's half of tab 0 covers the shared list; the other tabs show that list.
    if (BottomIndex >= 1 && BottomIndex <= 4) SetShown(nomalObject, false);
    switch (BottomIndex) {
        case 0: OpenPanel(); break;
        case 1: StartCoroutine(GetPlayersData(++rootGen_)); break;
        case 2:
            GetMessage();
            SetShown(roomDetailPanel, true);
            SetShown(newMsgRedTag, false);
            break;
        case 3: StartCoroutine(GetHistoryData(++rootGen_)); break;
        case 4: StartCoroutine(GetRankData(++rootGen_)); break;
        default: break;
    }
}

void HomeMessage::OpenPanel() {
    Log::Info("用户类型：" + std::to_string(OnlineGameInfo::agentid.load()));
    // An agentid of zero or below means an ordinary player, whose rooms have their own container
    // and counter. An agent's rooms go to the shared list, so that branch raises rootGen_ and
    // overtakes a tab load still on its way.
    if (OnlineGameInfo::agentid <= 0) {
        Log::Info("执行了普通");
        SetShown(agentObject, false);
        SetShown(nomalObject, true);
        StartCoroutine(GetNormalUserData(++normalGen_));
    } else {
        Log::Info("执行了代理");
        SetShown(agentObject, true);
        SetShown(nomalObject, false);
        SetShown(roomDetailPanel, false);
        StartCoroutine(GetDelegateData(++rootGen_));
    }
}

void HomeMessage::ClearnContent() {
    // Raising the counter makes an answer still on its way stale; without it, that answer would
    // refill the list just cleared.
    ++rootGen_;
    ClearRows(roomRootContent);
}

void HomeMessage::RaiseOverPanels() {
    // A row of another panel (the room list) opened the detail: the home comes over it.
    if (GameObject* o = gameObject()) o->SetAsLastSibling();
}

// Builds the room list address for an ordinary player, also used by AgentSet. Way 3 adds reportTo,
// percent-encoded so that its characters cannot break the query; way 4 asks without a filter.
// Callers must treat an empty result as nothing to fetch.
std::string HomeMessage::NormalRoomsUrl(int clickroomway) {
    switch (clickroomway) {
        case 3: return ConstInfo::GetAARoomsServlet() + "?a=" + PercentEncode(OnlineGameInfo::reportTo.get());
        case 4: return ConstInfo::GetAARoomsServlet();
        default: return {};
    }
}

Task HomeMessage::GetDelegateData(int gen) {
    ClearRows(roomRootContent);
    // The parameter is joined with an ampersand, so the servlet address must already carry a
    // query. InitRoomInfo uses the same address with a room code in place of 0.
    const std::string url = ConstInfo::GetMyRoomsServlet() + "&c=0";
    Log::Info("这是代理房间的地址：" + ConstInfo::GetMyRoomsServlet());
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer, roomRootContent);
    if (answer.stale) co_return;
    if (!answer.ok) {
        Log::Info("这是代理房间的错误信息：" + answer.error);
        co_return;
    }
    Log::Info("这是代理房间的信息：" + answer.body);
    auto rows = RowsOrWarn<JsonRoomItem>(answer.body);
    if (!rows) co_return;
    ShowFilledRows<RoomInfoUI>(RoomDataPrefab, roomRootContent, std::move(*rows));
}

Task HomeMessage::GetNormalUserData(int gen) {
    ClearRows(NomalUserContent);
    const std::string url = NormalRoomsUrl(OnlineGameInfo::clickroomway);
    Log::Info("普通玩家房间的地址：" + url);
    if (url.empty()) co_return;
    ListAnswer answer;
    co_await FetchList(url, gen, &normalGen_, &answer, NomalUserContent);
    auto rows = LoggedRows<JsonRoomItem>(answer, "普通用户的房间信息：");
    if (!rows) co_return;
    std::reverse(rows->begin(), rows->end());  // the newest room first
    ShowFilledRows<RoomItemUI>(RoomInforPrefab, NomalUserContent, std::move(*rows));
}

// Opens the detail of one room from its row. The old rows are cleared before the request, so the
// previous room's detail is not shown under the new one while waiting. Room code 123456 is
// requested as c=123456.
void HomeMessage::GetHomeDetailData(const JsonRoomItem& item) {
    RaiseOverPanels();
    SetShown(CloseBtn, true);
    SetShown(nomalObject, false);
    SetShown(roomDetailPanel, true);
    ClearRows(roomDetailContent);
    StartCoroutine(InitRoomInfo(std::to_string(item.roomcode), ++detailGen_));
}

Task HomeMessage::InitRoomInfo(std::string roomcode, int gen) {
    const std::string url = ConstInfo::GetMyRoomsServlet() + "&c=" + PercentEncode(roomcode);
    Log::Info("房间详情的地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &detailGen_, &answer, roomDetailContent);
    if (answer.stale || !answer.ok) co_return;
    Log::Info("房间详情的数据：" + answer.body);
    auto rows = RowsOrWarn<JsonRoomItem>(answer.body);
    if (!rows) co_return;
    ShowRoomDetailRows(RoomInforPrefab, roomDetailContent, std::move(*rows), GameStatusPlaying, GameStatusOver);
}

// Lists a room's players in the same container as the room detail. Both raise detailGen_, so
// whichever was asked for last fills it, even if the earlier answer arrives later.
void HomeMessage::GetRoomPlayers(const std::string& roomcode) {
    RaiseOverPanels();
    SetShown(CloseBtn, true);
    SetShown(roomDetailPanel, true);
    ClearRows(roomDetailContent);
    StartCoroutine(LoadRoomPlayers(ConstInfo::GetRoomPlayersServlet(PercentEncode(roomcode)), ++detailGen_));
}

Task HomeMessage::LoadRoomPlayers(std::string url, int gen) {
    ListAnswer answer;
    co_await FetchList(url, gen, &detailGen_, &answer, roomDetailContent);
    auto rows = LoggedRows<JsonRoomDetail>(answer, "普通用户的房间" + url + "信息：");
    if (!rows) co_return;
    for (const JsonRoomDetail& player : *rows) Log::Info(player.username.value_or(""));
    ShowFilledRows<RoomplayerItemUI>(NormalRoomPlayersPrefab, roomDetailContent, std::move(*rows));
}

Task HomeMessage::GetPlayersData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetMyUsersServlet();
    Log::Info("这是成员地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer, roomRootContent);
    if (answer.stale) co_return;
    Log::Info("这是成员信息：" + answer.body);
    if (!answer.ok) {
        Log::Info("成员信息获取失败：" + answer.error);
        co_return;
    }
    auto rows = RowsOrWarn<JsonUser>(answer.body);
    if (!rows) co_return;
    ShowFilledRows<UserItemUI>(PlayersPrefab, roomRootContent, std::move(*rows));
}

Task HomeMessage::GetHistoryData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetDkRoomResultServlet();
    Log::Info("战况地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer, roomRootContent);
    auto rows = LoggedRows<JsonZhanKuang>(answer, "战况列表的数据：");
    if (!rows) co_return;
    // Entries without results are removed before the rows are built, so they take up no place in
    // the list.
    std::erase_if(*rows, [](const JsonZhanKuang& e) { return !HasResults(e); });
    ShowFilledRows<ZhanKuangItemUI>(HistoryPrefab, roomRootContent, std::move(*rows));
}

Task HomeMessage::GetRankData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetRankServlet();
    Log::Info("排行地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer, roomRootContent);
    auto rows = LoggedRows<JsonRank>(answer, "排行榜的数据：");
    if (!rows) co_return;
    // Calls ShowListRows directly because a rank row needs its position as well as its data.
    const bool shown = ShowListRows(roomRootContent.get(), RanksPrefab.get(), std::move(*rows),
                                    [](GameObject* row, const JsonRank& e, std::size_t i) {
                                        if (auto* ui = row->GetComponent<RankItemUI>()) {
                                            // The index counts from 0 and the rank from 1, so the
                                            // first row gets 1. The clamp comes before the cast,
                                            // keeping the value within int.
                                            ui->InitUI(static_cast<int>(std::min<std::size_t>(i + 1, INT_MAX)), e);
                                        }
                                    });
    if (!shown) Log::Warning("home: a row template or its list is missing");
}

// ---- join notices ----

void HomeMessage::AddMessage(const onJoinRoomOtherUser& item) {
    // Storing does not depend on a panel; only the red tag needs a live one.
    MessagesList::SaveMessage(item);
    if (HomeMessage* home = _instance) SetShown(home->newMsgRedTag, true);
}

void HomeMessage::GetMessage() {
    // No request is made here, yet the counter still rises: a room detail answer on its way would
    // otherwise replace the notices with its own rows.
    ++detailGen_;
    ClearRows(roomDetailContent);
    ShowFilledRows<MessageUI>(MessagesPrefab, roomDetailContent, MessagesList::messageList);
}

void HomeMessage::DelectMessage() {
    // Empties the stored notices only; rows already on screen are not touched here.
    if (!MessagesList::messageList.empty()) MessagesList::DelectMessage();
}

void HomeMessage::HideRedTag() { SetShown(newMsgRedTag, false); }

void HomeMessage::ShowShareRoom() {
    if (GameObject* panel = sharePanel.get()) panel->SetAsLastSibling();  // over whichever list asked
    SetShown(sharePanel, true);
}

// Sends one request line over the socket and returns without waiting for a reply. BindPanel passes
// way 1 to bind and 2 to unbind; with no socket client, Send logs a warning and the request is
// lost.
void HomeMessage::BindUser(int UserId, int way) {
    ResponseAgentUser request;
    request.id = UserId;
    request.way = way;
    Send(wire::Line(request));
}

}  // namespace mj
