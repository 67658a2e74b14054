// CreatRoomFuc: the create-room panel's rule choices and its create buttons, sent as "createRoom".
//
// Set by the scene builder (lobby/room_panels_view.h builds them):
//   ways (rule set, "way"), pays (pay way, "pay"; entries 0, 1, 2 are the
//   1 / 2 / 4 choices), maxUsers ("maxUsers"), locs ("loc"), roomways (room
//   kind, "play": entry 0 ordinary, 1 AA, 2 friend room; later entries, such
//   as the open-for-others switch, may follow). Each entry is a toggle and the
//   value it stands for. ways1, dous, ppcodeInput and creatPiPei are carried
//   for the scene and not read.
// Methods bound by name: "CreatRoom", "CreatRoomSimple".
#pragma once

#include <atomic>
#include <vector>

#include "connection/socket/hooks.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace mj {

struct createRoom;

class CreatRoomFuc : public Component {
public:
    struct ToggleSelect {
        Handle<Toggle> toggle;
        int value = 0;  // what the option stands for on the wire
    };

    std::vector<ToggleSelect> ways;
    std::vector<ToggleSelect> pays;
    std::vector<ToggleSelect> maxUsers;
    std::vector<ToggleSelect> locs;
    std::vector<ToggleSelect> roomways;
    std::vector<ToggleSelect> ways1;
    std::vector<ToggleSelect> dous;
    Handle<InputField> ppcodeInput;
    Handle<GameObject> creatPiPei;

    // Create presses since the last reset; only a press that finds 0 sends.
    // The dispatch clears it on "onCreateRoomError" (receive thread).
    static inline std::atomic<int>& created = ConnectionHooks::createRoomCreated;

    // Entries of `roomways` picked by OnlineGameInfo::clickroomway.
    static constexpr int kOrdinaryRoom = 0;
    static constexpr int kAARoom = 1;
    static constexpr int kFriendRoom = 2;
    // The AA room always plays the third pay option.
    static constexpr int kAAPay = 2;

    void Awake() override;
    void OnEnable() override;
    // The AA room: the AA pay option on, the others off and not interactable.
    void Update() override;

    // The create button: the chosen rules, at most once until `created` is reset.
    void CreatRoom();
    // A create button with fixed rules and no guard.
    void CreatRoomSimple();

    // The value of the last entry whose toggle is on; 0 when none is.
    static int Chosen(const std::vector<ToggleSelect>& group);

private:
    static void Send(const createRoom& request);
};

}  // namespace mj
