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

#include "connection/records/login_records.h"
#include "lobby/home/lobby_answers.h"
#include "lobby/widgets/list_rows.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/selectable.h"

namespace mj {

// The process-wide list of failed-join notices, in arrival order; it
// survives scene loads and only DelectMessage empties it.
class MessagesList {
public:
    static constexpr std::size_t kMaxMessages = 200;  // the oldest go beyond this, with a log line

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

// Empties the list of `container` (its row objects go); missing containers are skipped.
void ClearRows(const Handle<GameObject>& container);

// A room's detail rows in answer order: a RoomItemUI with its status pictures.
void ShowRoomDetailRows(const Handle<GameObject>& prefab, const Handle<GameObject>& container,
                        std::vector<JsonRoomItem> list, const std::shared_ptr<Sprite>& playing,
                        const std::shared_ptr<Sprite>& over);

// Shows `rows` in the list of `container`, row object for entry i filled by its UI's InitUI(rows[i]).
template <class UI, class Row>
void ShowFilledRows(const Handle<GameObject>& prefab, const Handle<GameObject>& container, std::vector<Row> rows) {
    if (!ShowListRows(container.get(), prefab.get(), std::move(rows), [](GameObject* row, const Row& e, std::size_t) {
            if (auto* ui = row->GetComponent<UI>()) ui->InitUI(e);
        })) {
        Log::Warning("home: a row template or its list is missing");
    }
}

// A list's servlet answer. `stale`: a newer request took the list over while it came (and it was dropped);
// `body` is empty when the request failed; `tooLarge`: it failed at the list answers' size cap.
struct ListAnswer {
    bool stale = false;
    bool ok = false;
    bool tooLarge = false;
    std::string body;
    std::string error;
};
// Awaited by a list's task: fetches `url` for generation `gen` of the list whose counter is `*owner`.
// An answer too large to keep puts kListTooLargeText on the list of `container` (when given).
Task FetchList(std::string url, int gen, const int* owner, ListAnswer* out, Handle<GameObject> container = {});

// The rows of a servlet answer, all of them; nothing, with a warning, when it does not read.
template <class Row>
std::optional<std::vector<Row>> RowsOrWarn(std::string_view body) {
    auto rows = ReadServletRows<Row>(body);
    if (!rows) {
        Log::Warning(rows.error());
        return std::nullopt;
    }
    return std::move(rows).value();
}

}  // namespace mj
