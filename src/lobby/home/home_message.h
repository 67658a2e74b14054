// HomeMessage: the agent and club home panel: five tabs of rooms, members, join notices, battle reports and member ranking fetched from the lobby servlets.
//
// Tabs: 0 rooms (the agent's rooms, or the rooms of the player's agent or the
// AA rooms by OnlineGameInfo::clickroomway), 1 members, 2 join notices,
// 3 battle reports, 4 member ranking. Every list is rebuilt from one servlet
// answer: its rows are destroyed, the GET goes out, and the answer's rows are
// added. Each container keeps a generation: starting a rebuild moves it on,
// and an answer that arrives for an older generation is dropped, so rows of
// two tabs (or two rooms) never mix. The bottom toggles act when they turn on
// only. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connection/login_records.h"
#include "lobby/home/lobby_answers.h"
#include "lobby/widgets/list_rows.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/task.h"
#include "platform/texture.h"
#include "platform/ui/selectable.h"

namespace mj {

// The process-wide list of failed-join notices, in arrival order; it
// survives scene loads and only DelectMessage empties it.
class MessagesList {
public:
    static constexpr std::size_t kMaxMessages = 200;  // the oldest go beyond this

    static std::vector<onJoinRoomOtherUser> messageList;
    static void SaveMessage(const onJoinRoomOtherUser& item);
    static void DelectMessage();
};

class HomeMessage : public Component {
public:
    static HomeMessage* _instance;  // the home panel that woke first; null once it is gone

    std::vector<Handle<Toggle>> bottomTog;  // tab 0 first
    Handle<GameObject> sharePanel;
    Handle<GameObject> roomRootContent;    // agent rooms, members, battle reports, ranking
    Handle<GameObject> roomDetailContent;  // rooms of an agent room, players of a room, join notices
    Handle<GameObject> NomalUserContent;   // the rooms a player who is not an agent sees
    Handle<GameObject> roomDetailPanel;
    Handle<GameObject> RoomDataPrefab, RoomInforPrefab, PlayersPrefab, NormalRoomPlayersPrefab, MessagesPrefab,
        HistoryPrefab, RanksPrefab;
    Handle<GameObject> newMsgRedTag;
    Handle<GameObject> agentObject, nomalObject;
    std::shared_ptr<Sprite> GameStatusPlaying, GameStatusOver;
    Handle<GameObject> CloseBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void BottomShow(int BottomIndex);
    void OpenPanel();
    void InitToggle();
    void ClearnContent();
    void GetMessage();
    void DelectMessage();
    void HideRedTag();
    void ShowShareRoom();
    void GetHomeDetailData(const JsonRoomItem& item);
    void GetRoomPlayers(const std::string& roomcode);
    void BindUser(int UserId, int way);

    // Stores a join notice, live panel or not; marks tab 2 on a live panel.
    static void AddMessage(const onJoinRoomOtherUser& item);
    // Points ConnectionHooks::joinRoomOtherUser at AddMessage (it needs no panel).
    static void InstallJoinNoticeHook();

    // The player's room list URL for `clickroomway`; empty: no request.
    static std::string NormalRoomsUrl(int clickroomway);

private:
    void RaiseOverPanels();
    Task GetNormalUserData(int gen);
    Task GetDelegateData(int gen);
    Task InitRoomInfo(std::string roomcode, int gen);
    Task LoadRoomPlayers(std::string url, int gen);
    Task GetPlayersData(int gen);
    Task GetHistoryData(int gen);
    Task GetRankData(int gen);

    int rootGen_ = 0;
    int detailGen_ = 0;
    int normalGen_ = 0;
};

// Destroys every row under `container`; missing containers are skipped.
void ClearRows(const Handle<GameObject>& container);
// A shown copy of `prefab` under `container` (first or last), scale 1; null when either is missing.
GameObject* AddRow(const Handle<GameObject>& prefab, const Handle<GameObject>& container, bool first = false);

// A shown row as AddRow makes it, filled through its UI's InitUI(args...); null when it could not be made.
template <class UI, class... Args>
GameObject* AddFilledRow(const Handle<GameObject>& prefab, const Handle<GameObject>& container, bool first,
                         const Args&... args) {
    GameObject* row = AddRow(prefab, container, first);
    if (row) {
        if (auto* ui = row->GetComponent<UI>()) ui->InitUI(args...);
    }
    return row;
}

// A room's detail rows, each put first so the list ends with the newest: a RoomItemUI with its status pictures.
void AddRoomDetailRows(const Handle<GameObject>& prefab, const Handle<GameObject>& container,
                       const std::vector<JsonRoomItem>& list, const std::shared_ptr<Sprite>& playing,
                       const std::shared_ptr<Sprite>& over);

// A list's servlet answer. `stale`: a newer request took the list over while it came (and it was dropped);
// `body` is empty when the request failed.
struct ListAnswer {
    bool stale = false;
    bool ok = false;
    std::string body;
    std::string error;
};
// Awaited by a list's task: fetches `url` for generation `gen` of the list whose counter is `*owner`.
Task FetchList(std::string url, int gen, const int* owner, ListAnswer* out);

// The rows of a servlet answer, at most kMaxListRows; nothing, with a warning, when it does not read.
template <class Row>
std::optional<std::vector<Row>> RowsOrWarn(std::string_view body) {
    auto rows = ReadServletRows<Row>(body);
    if (!rows) {
        Log::Warning(rows.error());
        return std::nullopt;
    }
    std::vector<Row> kept = std::move(rows).value();
    KeepListRows(kept, std::string(Row::WireName()));
    return kept;
}

}  // namespace mj
