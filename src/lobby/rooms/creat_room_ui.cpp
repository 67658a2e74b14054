/*
 * Rebuilds the room buttons from the stored room lines each time the panel is enabled. The
 * button's object name carries the room code from OnEnable to MyClick, so a click needs no lookup
 * in the records, and renaming a button would change the room it joins.
 */
#include "lobby/rooms/creat_room_ui.h"

#include <mutex>

#include "connection/records/login_records.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "lobby/rooms/room_info_center.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"

namespace mj {

void CreatRoomUI::OnEnable() {
    GameObject* root = roomroot.get();
    if (!root) return;
    // Old buttons go before the other checks, so without a center or template the container ends
    // up empty instead of showing stale rooms.
    for (GameObject* child : root->Children()) Destroy(child);

    RoomInfoCenter* center = RoomInfoCenter::_instance;
    GameObject* templ = roomBtn.get();
    if (!center || !templ) return;
    // Held for the whole walk, since a change to the list during it could break the iteration.
    std::lock_guard lock(center->mutex);
    for (const std::string& line : center->roomInfoList) {
        auto record = wire::Parse<onCreateRoom>(line);
        if (!record) {
            Log::Warning("room list: " + record.error());
            // One unreadable line costs only its own button; the rest are still built.
            continue;
        }
        std::string code = std::to_string(record.value().roomcode);
        GameObject* button = Instantiate(templ, root);
        button->SetName(code);
        button->SetActive(true);
        if (Text* label = button->GetComponentInChildren<Text>(true)) label->SetText(code);
        auto* trigger = button->GetComponent<EventTrigger>();
        // A trigger already on the template's copy is reused, and one is added only when it has
        // none.
        if (!trigger) trigger = button->AddComponent<EventTrigger>();
        Handle<CreatRoomUI> self(this);
        trigger->AddListener(PointerEventType::PointerClick, [self](PointerEventData& e) {
            if (CreatRoomUI* ui = self.get()) ui->MyClick(e);
        });
    }
}

void CreatRoomUI::MyClick(PointerEventData& e) {
    // The pressed object is preferred; the object under the pointer stands in when no press target
    // was recorded.
    GameObject* button = e.pointerPress ? e.pointerPress : e.pointerCurrentRaycast;
    if (!button) return;
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("joinRoom not sent: no socket client");
        return;
    }
    loom->SocketSendMessage(JoinRoomLine(button->name(), ""));
}

}  // namespace mj
