// AgentSet: the friend-room and AA-room list panel, refreshed by the server's room-clean push.
//
// The list follows OnlineGameInfo::clickroomway (3 the rooms of the player's
// agent, 4 the AA rooms; other values fetch nothing). While it lives it
// installs ConnectionHooks::cleanAgentRooms, so an "onRoomDkClean" push
// reloads the live panel and does nothing once it is gone. A stale answer
// (one overtaken by a newer reload) is dropped. Main thread only.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"

namespace mj {

class AgentSet : public Component {
public:
    static AgentSet* _instance;

    Handle<GameObject> agentScroll;     // row container
    Handle<GameObject> RoomInforPrefab; // RoomItemUI template
    std::shared_ptr<Sprite> GameStatusPlaying, GameStatusOver;
    Handle<GameObject> EmptyImgqyr;  // no friend rooms
    Handle<GameObject> EmptyImgppr;  // no AA rooms
    Handle<GameObject> btnOK;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Reloads the list; the empty-state pictures keep their state.
    void CleanRoom();

private:
    Task InitRoomInfo(int gen);
    int gen_ = 0;
};

}  // namespace mj
