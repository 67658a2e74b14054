// UIBuilder: the older room-list lobby: rooms in three groups by base stake, the personal rooms kept by room added and deleted lines, and the match-history lists.
//
// Nothing in the lobby fills its inputs: `roomList` is a JSON text the scene
// sets, the personal-room queue (SocketMessagePersonalRoom) has no sender,
// and the history texts come from whoever calls InitHistroyList. A text that
// does not parse is logged and changes nothing. Each list keeps all its
// records and builds rows only for those in view. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/data/wire.h"

namespace mj {

// A room of `roomList`.
struct RoomlistItem {
    int roomid = 0;
    wire::Text roomname;
    int players = 0;
    int users = 0;
    int basecoin = 0;  // base stake: 1 and 5 have groups of their own
    MJ_WIRE(RoomlistItem, roomid, roomname, players, users, basecoin)
};

// One game of the history list.
struct HistroyItem {
    int winloseI = 0;
    wire::Text cardtypeC;
    int doubleI = 0;
    wire::Text cardsC;  // tile codes joined by "="
    wire::Text startTimeT;
    int iszjI = 0;  // dealer
    int betI = 0;
    wire::Text boardNumC;
    MJ_WIRE(HistroyItem, winloseI, cardtypeC, doubleI, cardsC, startTimeT, iszjI, betI, boardNumC)
};

// One player of a game.
struct HistroyDetailItem {
    int winloseI = 0;
    wire::Text cardtypeC;
    int doubleI = 0;
    wire::Text cardsC;
    wire::Text startTimeT;
    int iszjI = 0;
    int betI = 0;
    int uidI = 0;
    wire::Text usernameC;
    MJ_WIRE(HistroyDetailItem, winloseI, cardtypeC, doubleI, cardsC, startTimeT, iszjI, betI, uidI, usernameC)
};

// A JSON array of `Row` objects (keys the record does not declare are skipped).
template <class Row>
Result<std::vector<Row>> ReadRows(std::string_view text);

class UIBuilder : public Component {
public:
    static UIBuilder* _instance;

    Handle<GameObject> roomItem;                // room row template (RoomItem)
    std::vector<Handle<GameObject>> roomNode;   // list contents: 0 base stake 1, 1 base stake 5, 2 personal
    std::string roomList = "[]";
    Handle<GameObject> histroyItemPrefab, histroyRoot;
    Handle<GameObject> histroyDetaiPrefab, histroyDetaiRoot;

    void Awake() override;
    void OnDestroy() override;

    void InitRoomList();
    void UpdatePersonalRoom();
    void UpdatePersonalRoomLoom() { UpdatePersonalRoom(); }
    void InitHistroyList(const std::string& jsonTxt);
    void InitHistroyDetailList(const std::string& jsonTxt);
    void ClearHistroyRootChildren();
    void ClearDetailRootChildren();
    void ResetScrollView();

    // The rooms of a group, in the order shown.
    const std::vector<RoomlistItem>& Rooms(int group) const;

private:
    void ShowGroup(int group);

    std::vector<RoomlistItem> rooms_[3];
};

}  // namespace mj
