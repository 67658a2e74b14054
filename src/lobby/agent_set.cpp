/*
 * Keeps the room list panel current: showing it or calling CleanRoom starts a load, and a
 * generation number lets only the newest load fill the list. Which rooms are asked for depends on
 * the shared OnlineGameInfo::clickroomway, so that must be set before the panel is shown. The
 * placeholder and the button stay visible until a load brings at least one room.
 */
#include "lobby/agent_set.h"

#include "connection/hooks.h"
#include "lobby/home_message.h"
#include "lobby/home_rows.h"
#include "platform/game_object.h"
#include "platform/http_client.h"
#include "platform/log.h"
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
    // Only the instance that set the hook clears it; otherwise destroying a second one would cut
    // off the first.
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
    // Emptied before the wait, so old rows vanish even if the request then fails.
    ClearRows(agentScroll);
    const std::string url = HomeMessage::NormalRoomsUrl(OnlineGameInfo::clickroomway);
    if (url.empty()) co_return;
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    // Two quick calls run as 1 and 2; when the answer to 1 arrives, gen_ is 2 and it is dropped
    // instead of adding its rows to those of the other.
    if (gen != gen_) {
        Log::Info("stale list answer dropped: " + url);
        co_return;
    }
    if (!request->ok()) co_return;
    const std::string body = request->text();
    Log::Info("房间详情的数据：" + body);
    auto rows = ReadServletRows<JsonRoomItem>(body);
    if (!rows) {
        Log::Warning(rows.error());
        co_return;
    }
    const auto& list = rows.value();
    if (list.empty()) co_return;
    SetShown(EmptyImgqyr, false);
    SetShown(EmptyImgppr, false);
    SetShown(btnOK, false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* row = AddRow(RoomInforPrefab, agentScroll, true);
        Log::Info("详情数据的数组数量：" + std::to_string(list.size()));
        if (!row) continue;
        // Shows the answer back to front: of three rooms, the first row takes list[2].
        const JsonRoomItem& e = list[list.size() - 1 - i];
        if (auto* ui = row->GetComponent<RoomItemUI>()) ui->InitUI(e);
        FillRoomRowChildren(row, e, GameStatusPlaying, GameStatusOver);
    }
}

}  // namespace mj
