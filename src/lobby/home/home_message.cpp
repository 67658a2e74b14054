#include "lobby/home/home_message.h"

#include "connection/hooks.h"
#include "connection/test_loom.h"
#include "lobby/home/home_rows.h"
#include "platform/game_object.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/url.h"
#include "platform/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

// ---- MessagesList ----

std::vector<onJoinRoomOtherUser> MessagesList::messageList;

void MessagesList::SaveMessage(const onJoinRoomOtherUser& item) {
    messageList.push_back(item);
    if (messageList.size() > kMaxMessages) messageList.erase(messageList.begin());
}

void MessagesList::DelectMessage() { messageList.clear(); }

// ---- rows ----

void ClearRows(const Handle<GameObject>& container) {
    GameObject* c = container.get();
    if (!c) return;
    for (GameObject* row : c->Children()) Destroy(row);
}

GameObject* AddRow(const Handle<GameObject>& prefab, const Handle<GameObject>& container, bool first) {
    GameObject* p = prefab.get();
    GameObject* c = container.get();
    if (!p || !c) {
        Log::Warning("home: a row template or its container is missing");
        return nullptr;
    }
    GameObject* row = Instantiate(p, c);
    row->SetLocalScale(1.0f);
    if (first) row->SetAsFirstSibling();
    row->SetActive(true);
    return row;
}

void AddRoomDetailRows(const Handle<GameObject>& prefab, const Handle<GameObject>& container,
                       const std::vector<JsonRoomItem>& list, const std::shared_ptr<Sprite>& playing,
                       const std::shared_ptr<Sprite>& over) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* row = AddRow(prefab, container, true);
        Log::Info("详情数据的数组数量：" + std::to_string(list.size()));
        if (!row) continue;
        const JsonRoomItem& e = list[list.size() - 1 - i];
        if (auto* ui = row->GetComponent<RoomItemUI>()) ui->InitUI(e);
        FillRoomRowChildren(row, e, playing, over);
    }
}

Task FetchList(std::string url, int gen, const int* owner, ListAnswer* out) {
    auto request = HttpClient::GetAsync(url);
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
    }
}

namespace {

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

// A fresh answer's body is logged after `logPrefix`; its rows when it came and reads.
template <class Row>
std::optional<std::vector<Row>> LoggedRows(const ListAnswer& answer, const std::string& logPrefix) {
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
    if (!_instance) _instance = this;
    InstallJoinNoticeHook();
    RegisterMethod("BottomShow", [this](const std::string& index) {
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

void HomeMessage::OnEnable() {
    Log::Info("执行了OnEnable");
    InitToggle();
    OpenPanel();
}

void HomeMessage::InitToggle() {
    Log::Info("执行初始化操作！！！！！");
    for (std::size_t i = 0; i < bottomTog.size(); ++i) {
        if (Toggle* t = bottomTog[i].get()) t->SetIsOnWithoutNotify(i == 0);
    }
}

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
    ++rootGen_;
    ClearRows(roomRootContent);
}

void HomeMessage::RaiseOverPanels() {
    // A row of another panel (the room list) opened the detail: the home comes over it.
    if (GameObject* o = gameObject()) o->SetAsLastSibling();
}

std::string HomeMessage::NormalRoomsUrl(int clickroomway) {
    switch (clickroomway) {
        case 3: return ConstInfo::GetAARoomsServlet() + "?a=" + PercentEncode(OnlineGameInfo::reportTo.get());
        case 4: return ConstInfo::GetAARoomsServlet();
        default: return {};
    }
}

Task HomeMessage::GetDelegateData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetMyRoomsServlet() + "&c=0";
    Log::Info("这是代理房间的地址：" + ConstInfo::GetMyRoomsServlet());
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer);
    if (answer.stale) co_return;
    if (!answer.ok) {
        Log::Info("这是代理房间的错误信息：" + answer.error);
        co_return;
    }
    Log::Info("这是代理房间的信息：" + answer.body);
    auto rows = RowsOrWarn<JsonRoomItem>(answer.body);
    if (!rows) co_return;
    for (const JsonRoomItem& e : *rows) AddFilledRow<RoomInfoUI>(RoomDataPrefab, roomRootContent, false, e);
}

Task HomeMessage::GetNormalUserData(int gen) {
    ClearRows(NomalUserContent);
    const std::string url = NormalRoomsUrl(OnlineGameInfo::clickroomway);
    Log::Info("普通玩家房间的地址：" + url);
    if (url.empty()) co_return;
    ListAnswer answer;
    co_await FetchList(url, gen, &normalGen_, &answer);
    auto rows = LoggedRows<JsonRoomItem>(answer, "普通用户的房间信息：");
    if (!rows) co_return;
    for (auto e = rows->rbegin(); e != rows->rend(); ++e) {
        AddFilledRow<RoomItemUI>(RoomInforPrefab, NomalUserContent, false, *e);
    }
}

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
    co_await FetchList(url, gen, &detailGen_, &answer);
    if (answer.stale || !answer.ok) co_return;
    Log::Info("房间详情的数据：" + answer.body);
    auto rows = RowsOrWarn<JsonRoomItem>(answer.body);
    if (!rows) co_return;
    AddRoomDetailRows(RoomInforPrefab, roomDetailContent, *rows, GameStatusPlaying, GameStatusOver);
}

void HomeMessage::GetRoomPlayers(const std::string& roomcode) {
    RaiseOverPanels();
    SetShown(CloseBtn, true);
    SetShown(roomDetailPanel, true);
    ClearRows(roomDetailContent);
    StartCoroutine(LoadRoomPlayers(ConstInfo::GetRoomPlayersServlet(PercentEncode(roomcode)), ++detailGen_));
}

Task HomeMessage::LoadRoomPlayers(std::string url, int gen) {
    ListAnswer answer;
    co_await FetchList(url, gen, &detailGen_, &answer);
    auto rows = LoggedRows<JsonRoomDetail>(answer, "普通用户的房间" + url + "信息：");
    if (!rows) co_return;
    const auto& list = *rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Log::Info(list[i].username.value_or(""));
        AddFilledRow<RoomplayerItemUI>(NormalRoomPlayersPrefab, roomDetailContent, true, list[list.size() - 1 - i]);
    }
}

Task HomeMessage::GetPlayersData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetMyUsersServlet();
    Log::Info("这是成员地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer);
    if (answer.stale) co_return;
    Log::Info("这是成员信息：" + answer.body);
    if (!answer.ok) {
        Log::Info("成员信息获取失败：" + answer.error);
        co_return;
    }
    auto rows = RowsOrWarn<JsonUser>(answer.body);
    if (!rows) co_return;
    for (const JsonUser& e : *rows) AddFilledRow<UserItemUI>(PlayersPrefab, roomRootContent, false, e);
}

Task HomeMessage::GetHistoryData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetDkRoomResultServlet();
    Log::Info("战况地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer);
    auto rows = LoggedRows<JsonZhanKuang>(answer, "战况列表的数据：");
    if (!rows) co_return;
    for (const JsonZhanKuang& e : *rows) {
        if (HasResults(e)) AddFilledRow<ZhanKuangItemUI>(HistoryPrefab, roomRootContent, false, e);
    }
}

Task HomeMessage::GetRankData(int gen) {
    ClearRows(roomRootContent);
    const std::string url = ConstInfo::GetRankServlet();
    Log::Info("排行地址：" + url);
    ListAnswer answer;
    co_await FetchList(url, gen, &rootGen_, &answer);
    auto rows = LoggedRows<JsonRank>(answer, "排行榜的数据：");
    if (!rows) co_return;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        AddFilledRow<RankItemUI>(RanksPrefab, roomRootContent, false, static_cast<int>(i) + 1, (*rows)[i]);
    }
}

// ---- join notices ----

void HomeMessage::AddMessage(const onJoinRoomOtherUser& item) {
    MessagesList::SaveMessage(item);
    if (HomeMessage* home = _instance) SetShown(home->newMsgRedTag, true);
}

void HomeMessage::GetMessage() {
    ++detailGen_;
    ClearRows(roomDetailContent);
    std::vector<onJoinRoomOtherUser> notices = MessagesList::messageList;
    KeepListRows(notices, "join notices");
    for (const onJoinRoomOtherUser& notice : notices) {
        AddFilledRow<MessageUI>(MessagesPrefab, roomDetailContent, false, notice);
    }
}

void HomeMessage::DelectMessage() {
    if (!MessagesList::messageList.empty()) MessagesList::DelectMessage();
}

void HomeMessage::HideRedTag() { SetShown(newMsgRedTag, false); }

void HomeMessage::ShowShareRoom() {
    if (GameObject* panel = sharePanel.get()) panel->SetAsLastSibling();  // over whichever list asked
    SetShown(sharePanel, true);
}

void HomeMessage::BindUser(int UserId, int way) {
    ResponseAgentUser request;
    request.id = UserId;
    request.way = way;
    Send(wire::Line(request));
}

}  // namespace mj
