/*
 * Fills the room list chosen by clickroomway. Showing the panel, or a clean-up push while it is
 * active, starts a new fetch under a higher gen_, and an answer carrying an older number is
 * dropped. The empty-state pictures and btnOK go up before the fetch and come down only once at
 * least one row has been read.
 */
#include "lobby/home/agent_set.h"

#include "connection/socket/hooks.h"
#include "lobby/home/home_message.h"
#include "lobby/home/home_rows.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

AgentSet* AgentSet::_instance = nullptr;

namespace {
void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

void AgentSet::Awake() {
    if (_instance) return;
    _instance = this;
    RegisterMethod("CleanRoom", [this] { CleanRoom(); });
    ConnectionHooks::cleanAgentRooms.Set([] {
        if (AgentSet* live = AgentSet::_instance) live->CleanRoom();
    });
}

void AgentSet::OnDestroy() {
    // Only the instance that claimed the slot clears the hook; destroying a duplicate leaves the
    // live panel's push working.
    if (_instance != this) return;
    _instance = nullptr;
    ConnectionHooks::cleanAgentRooms.Clear();
}

void AgentSet::OnEnable() {
    const bool friends = OnlineGameInfo::clickroomway == 3;
    SetShown(EmptyImgqyr, friends);
    SetShown(EmptyImgppr, !friends);
    SetShown(btnOK, true);
    StartCoroutine(InitRoomInfo(++gen_));
}

void AgentSet::CleanRoom() {
    if (!isActiveAndEnabled()) return;  // a hidden panel reloads when it is shown again
    StartCoroutine(InitRoomInfo(++gen_));
}

Task AgentSet::InitRoomInfo(int gen) {
    ClearRows(agentScroll);
    const std::string url = HomeMessage::NormalRoomsUrl(OnlineGameInfo::clickroomway);
    // With a value such as 5 the URL is empty, so the list stays cleared and nothing is requested.
    if (url.empty()) co_return;
    ListAnswer answer;
    co_await FetchList(url, gen, &gen_, &answer, agentScroll);
    if (answer.stale || !answer.ok) co_return;
    Log::Info("房间详情的数据：" + answer.body);
    auto rows = RowsOrWarn<JsonRoomItem>(answer.body);
    if (!rows || rows->empty()) co_return;
    SetShown(EmptyImgqyr, false);
    SetShown(EmptyImgppr, false);
    SetShown(btnOK, false);
    ShowRoomDetailRows(RoomInforPrefab, agentScroll, std::move(*rows), GameStatusPlaying, GameStatusOver);
}

}  // namespace mj
