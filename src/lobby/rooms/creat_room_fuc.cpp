/*
 * Builds a create-room request from the panel's toggles, or from fixed values, and sends it over
 * the socket client. OnEnable resets the press counter and selects the room kind, Update holds the
 * pay options to that kind, and CreatRoom reads the toggles when pressed.
 */
#include "lobby/rooms/creat_room_fuc.h"

#include <string>

#include "connection/records/login_records.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// Gives null for an index outside the group or a toggle that is gone, so the helpers below also
// work on panels with fewer options.
Toggle* At(const std::vector<CreatRoomFuc::ToggleSelect>& group, int index) {
    if (index < 0 || index >= static_cast<int>(group.size())) return nullptr;
    return group[static_cast<std::size_t>(index)].toggle.get();
}

bool IsOn(const std::vector<CreatRoomFuc::ToggleSelect>& group, int index) {
    Toggle* t = At(group, index);
    return t && t->isOn();
}

void SetOn(const std::vector<CreatRoomFuc::ToggleSelect>& group, int index, bool on) {
    if (Toggle* t = At(group, index)) t->SetIsOn(on);
}

// The name, password and base coin every creation carries.
createRoom Base() {
    createRoom r;
    std::string uid = std::to_string(OnlineGameInfo::uid.load());
    // A uid of 42 gives the name "room_42".
    r.name = "room_" + uid;
    r.password = uid;
    r.basecoin = 1;
    return r;
}

}  // namespace

void CreatRoomFuc::Awake() {
    RegisterMethod("CreatRoom", [this] { CreatRoom(); });
    RegisterMethod("CreatRoomSimple", [this] { CreatRoomSimple(); });
}

void CreatRoomFuc::OnEnable() {
    created = 0;
    int pick = kOrdinaryRoom;
    // The way the panel was reached selects the kind: 3 gives entry 2, 4 gives entry 1, and
    // anything else keeps entry 0.
    switch (OnlineGameInfo::clickroomway.load()) {
        case 3: pick = kFriendRoom; break;
        case 4: pick = kAARoom; break;
        default: break;
    }
    SetOn(roomways, pick, true);
    // The kind toggles may not have joined their group yet; switch the others off here.
    for (int k = kOrdinaryRoom; k <= kFriendRoom; ++k) {
        // The loop stops at kFriendRoom, so later entries of roomways keep their state.
        if (k != pick) SetOn(roomways, k, false);
    }
}

void CreatRoomFuc::Update() {
    const bool aa = IsOn(roomways, kAARoom);
    // The pay options the AA room does not play take no press and look greyed.
    for (int k = 0; k < static_cast<int>(pays.size()); ++k) {
        if (Toggle* t = At(pays, k); t && k != kAAPay) t->SetInteractable(!aa);
    }
    if (!aa) return;
    // Repeated each frame while the AA kind is on, so Chosen(pays) finds the AA option whatever
    // was picked before.
    SetOn(pays, kAAPay, true);
    SetOn(pays, 1, false);
    SetOn(pays, 0, false);
}

int CreatRoomFuc::Chosen(const std::vector<ToggleSelect>& group) {
    int value = 0;
    for (const auto& entry : group) {
        Toggle* t = entry.toggle.get();
        if (t && t->isOn()) value = entry.value;
    }
    return value;
}

void CreatRoomFuc::CreatRoom() {
    // fetch_add returns the count before the press: the first press gets 0 and goes on, the second
    // gets 1 and returns. Being atomic, it works with a reset from the receive thread.
    if (created.fetch_add(1) != 0) return;  // a create is already pending
    createRoom r = Base();
    // Set before sending, because the reply may arrive on another thread at once.
    OnlineGameInfo::creatRoom = *r.name;  // the dispatch compares it with the created room's name
    r.maxUsers = Chosen(maxUsers);
    r.way = Chosen(ways);
    r.pay = Chosen(pays);
    r.loc = Chosen(locs);
    r.play = Chosen(roomways);
    // The request carries a password, so the log gets the redacted text.
    Log::Info(RedactForLog(wire::Write(r)));
    Send(r);
}

void CreatRoomFuc::CreatRoomSimple() {
    createRoom r = Base();
    r.maxUsers = 4;
    r.loc = 1;
    r.way = 3;
    r.dou = 0;
    r.pay = 1;
    r.play = 5;
    Send(r);
}

void CreatRoomFuc::Send(const createRoom& request) {
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("createRoom not sent: no socket client");
        return;
    }
    loom->SocketSendMessage(wire::Line(request));
}

}  // namespace mj
