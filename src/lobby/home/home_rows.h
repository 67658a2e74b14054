// Rows of the agent and club home: room, agent-room, room-player, member, battle-report, ranking and join-notice rows.
//
// Each sits on the root of its row template; the scene builder wires the
// fields to the template's texts and pictures, and binds the row's buttons to
// the methods registered by name ("ShowDetail", "ShareWX", "SendRelesaseRoom",
// "ClearRoom", "JoinRoom", "Unbind"). Texts that come from the server are
// shown as plain text. A list reuses a row object for another element by
// calling InitUI again: InitUI sets everything the row shows and acts on.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/records/login_records.h"
#include "lobby/home/lobby_answers.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj {

// Sets `text` on a label shown as plain text; a missing label is skipped.
void SetPlainText(const Handle<Text>& label, const std::string& text);

// The detail fill of a room row from `e`, by the names of the row's direct
// children: "Text_UserNum" playnum, "TextUserMax" maxusers, "Img_Status" the
// playing or over picture, "Text" the room code.
void FillRoomRowChildren(GameObject* row, const JsonRoomItem& e, const std::shared_ptr<Sprite>& playing,
                         const std::shared_ptr<Sprite>& over);

// An agent room ("RoomDataPrefab").
class RoomInfoUI : public Component {
public:
    JsonRoomItem mitem;
    Handle<Text> roomnameText, stateText, maxPlayerText, currentPlayerText, roomCode;

    void Awake() override;
    void InitUI(const JsonRoomItem& item);  // writes the room code only
    // Sends "getRoomInfo" and opens the live home panel's detail of this room.
    void ShowDetail();
};

// A room ("RoomInforPrefab").
class RoomItemUI : public Component {
public:
    Handle<Text> roomname;
    Handle<Text> roomCode, maxPlayer, currentPlayer;  // labels
    Handle<GameObject> inviteFriend, clearRoomHistory;
    Handle<Text> roomcode, way, pay, loc;  // hidden texts the actions read
    JsonRoomItem mitem;

    void Awake() override;
    void InitUI(const JsonRoomItem& item);
    // Copies the room's code, rule, location, length and seats to OnlineGameInfo and shows the share panel.
    void ShareWX();
    void SendRelesaseRoom();  // "responseReleaseRoom" w 0
    void ClearRoom();         // "responseReleaseRoom" w 1
    void JoinRoom();          // "joinRoomByCode", sent directly
    void ShowDetail();        // the room's players in the live home panel
};

// A player in a room ("NormalRoomPlayersPrefab").
class RoomplayerItemUI : public Component {
public:
    JsonRoomDetail mitem;
    Handle<Text> nameText;
    Handle<RawImage> iconImage;

    // The name, then the head picture's download; the picture of an element
    // shown before, and its download, are dropped.
    void InitUI(const JsonRoomDetail& item);

private:
    Task LoadHead(std::string url);
    TaskId load_;
    std::shared_ptr<Texture> placeholder_;  // the template's picture, kept at the first InitUI
    bool placeholderKept_ = false;
};

// A member of the agent ("PlayersPrefab").
class UserItemUI : public Component {
public:
    Handle<Text> id, uname, state, cards;

    void Awake() override;
    void InitUI(const JsonUser& user);
    void Unbind() {}  // members are unbound through the bind panel
};

// A battle report ("HistoryPrefab"): one slot per player.
class ZhanKuangItemUI : public Component {
public:
    std::vector<Handle<GameObject>> players;
    std::vector<Handle<Text>> playersName, playersScore;  // index-aligned with players
    Handle<Text> idText, roomNameText, timeText;

    // Shows result k in slot k; results past the last slot are logged and not shown.
    void InitUI(const JsonZhanKuang& report);
};

// A member's ranking ("RanksPrefab").
class RankItemUI : public Component {
public:
    Handle<Text> nameText, sumText, rankText;
    Handle<Image> ImgRank;
    std::vector<std::shared_ptr<Sprite>> RankSprit;  // medals of ranks 1, 2, 3

    void InitUI(int rank, const JsonRank& item);
};

// A failed-join notice ("MessagesPrefab").
class MessageUI : public Component {
public:
    Handle<Text> text;

    void InitUI(const onJoinRoomOtherUser& item);
    static std::string TextOf(const onJoinRoomOtherUser& item);
};

}  // namespace mj
