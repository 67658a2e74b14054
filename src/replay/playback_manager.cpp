/*
 * Drives a replay: Start seats the recorded players from the step queue's board, then Update asks
 * that queue for one step each time the interval has run out. Seating fills the static map from
 * recorded to display seats, which DisplaySeat reads back. The static _instance marks the one
 * controller that may run steps, so Awake must claim it before Update does any work. The marker
 * methods move a single shared marker between tiles and bring it back before a tile goes.
 */
#include "replay/playback_manager.h"

#include <algorithm>
#include <cstdlib>

#include "connection/startup/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "platform/data/wire.h"
#include "replay/play_back_node.h"
#include "replay/replay_records.h"
#include "replay/socket_history_queue.h"
#include "shared/online_game_info.h"
#include "table/base/tile_util.h"
#include "table/seats/disc_manager.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"

namespace mj {

void PlaybackManager::Awake() {
    // The first controller keeps the slot. A second one alive beside it finds it taken, and its
    // Update returns at once, so the two do not both run steps.
    if (!_instance) _instance = this;
    // The replay's controls call these by name.
    RegisterMethod("Pause", [this] { Pause(); });
    RegisterMethod("Resume", [this] { Resume(); });
    RegisterMethod("ChangeSpeed", [this](const std::string& seconds) {
        char* end = nullptr;
        const float v = std::strtof(seconds.c_str(), &end);
        // Takes the value only when strtof used up the whole text: "0.5" sets half a second, "1x"
        // or an empty text leaves the speed alone.
        if (!seconds.empty() && end && *end == '\0') ChangeSpeed(v);
    });
    RegisterMethod("Close", [this] { Close(); });
}

void PlaybackManager::Close() {
    if (!overlay) {
        SceneLoader::LoadLobby();
        return;
    }
    // Climbs to the topmost ancestor, because the controller is only one child of the overlay and
    // destroying it alone would leave the table on screen.
    GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    Destroy(top);
}

void PlaybackManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void PlaybackManager::Start() {
    playerNum = 0;
    for (auto& holder : playerUInodeList) {
        if (GameObject* h = holder.get()) {
            // Removed at once, since SeatPlayers skips a holder that still has a child.
            if (GameObject* first = tiles::FirstChild(h)) DestroyImmediate(first);
        }
    }
    SocketHistoryQueue* queue = SocketHistoryQueue::_instance;
    SeatPlayers(queue ? queue->headInfo : std::string());
    if (queue) queue->skippedSteps = 0;
    tempTime = 0;
}

void PlaybackManager::SeatPlayers(const std::string& board) {
    // The map is static and outlives a controller, so it is cleared before anything can fail; a
    // bad board then leaves -1 everywhere instead of the previous game's seats.
    playerNodes = {-1, -1, -1, -1};
    Log::Info(board);
    auto rows = wire::ParseLenientArray<BoardInfo>(board);
    if (!rows) {
        Log::Warning("replay board not read: " + rows.error());
        return;
    }
    const int n = static_cast<int>(rows.value().size());
    if (n > kMaxRows) {
        Log::Warning("replay board with " + std::to_string(n) + " rows; nobody seated");
        return;
    }
    int j = 0;
    for (int k = 0; k < n; ++k) {
        if (rows.value()[k].uid == OnlineGameInfo::uid.load()) j = k;
    }
    for (int k = 0; k < n; ++k) {
        // Rotates the rows so that the viewer's row j lands on 0. With n = 4 and j = 2, rows 0 to
        // 3 get 2, 3, 0, 1; adding n repairs the negative remainder of k - j.
        playerNodes[k] = ((k - j) % n + n) % n;
        Log::Info("playerNodes[" + std::to_string(k) + "]=" + std::to_string(playerNodes[k]));
    }
    for (int k = 0; k < n; ++k) {
        const int d = playerNodes[k];
        GameObject* holder = d < static_cast<int>(playerUInodeList.size()) ? playerUInodeList[d].get() : nullptr;
        GameObject* prefab = playerInfoPrefab.get();
        if (!holder || !prefab || tiles::FirstChild(holder)) continue;
        GameObject* plate = Instantiate(prefab, holder);
        plate->SetLocalPosition({0, 0, 0});
        plate->SetLocalScale(1.0f);
        plate->SetActive(true);
        const BoardInfo& row = rows.value()[k];
        if (auto* item = plate->GetComponent<PlayerUIItem>()) {
            item->SetInfo(row.nickname.value_or(""), row.score, row.head.value_or(""));
        }
    }
}

int PlaybackManager::DisplaySeat(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(playerNodes.size())) return -1;
    return playerNodes[pos];
}

std::vector<PlayBackNode*> PlaybackManager::Seats() const {
    std::vector<PlayBackNode*> out;
    for (const auto& h : nodeList) {
        PlayerNode* node = h.get();
        // A missing node still adds a null entry, so the index stays the display number; callers
        // must check for null.
        out.push_back(node ? node->gameObject()->GetComponent<PlayBackNode>() : nullptr);
    }
    return out;
}

void PlaybackManager::Update() {
    if (pause || _instance != this) return;
    double now = Time::time();
    if (now > tempTime) {
        tempTime = now + delayTime;
        if (SocketHistoryQueue* queue = SocketHistoryQueue::_instance) {
            queue->Execute();
            if (Text* note = noticeText.get(); note && queue->skippedSteps > 0) {
                note->SetText("回放记录有" + std::to_string(queue->skippedSteps) + "步无法读取，已跳过");
                note->gameObject()->SetActive(true);
            }
        }
    }
}

void PlaybackManager::ChangeSpeed(float seconds) {
    delayTime = std::max(seconds, 0.01f);
    // Drops what is left of the old interval, which would otherwise be waited out before the new
    // speed took effect.
    tempTime = Time::time();
}

void PlaybackManager::SetDisc(GameObject* tile) {
    GameObject* marker = disc.get();
    if (!marker || !tile) return;
    PlaceDiscMarker(marker, tile);
    marker->SetActive(true);
}

void PlaybackManager::TakeDiscOff(GameObject* tile) {
    GameObject* marker = disc.get();
    if (!marker || !tile || (marker != tile && !marker->IsChildOf(tile))) return;
    marker->SetActive(false);
    // Moved off the tile, because a child would be destroyed together with it.
    marker->SetParent(gameObject(), false);
}

void PlaybackManager::SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->SetText(value);
}

}  // namespace mj
