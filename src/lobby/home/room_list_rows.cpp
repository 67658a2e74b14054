/*
 * Fills list rows from records and turns a click on a room row into a join request. The list code
 * sets a RoomItem's item and isPersonal and then calls UpdateInfo, while the history rows take
 * their whole record through Init.
 */
#include "lobby/home/room_list_rows.h"

#include "connection/socket/test_loom.h"
#include "lobby/home/home_rows.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {

void RoomItem::UpdateInfo(const std::string& roomNametem, const std::string& peopleNumtem, const std::string& users) {
    SetPlainText(roomName, roomNametem);
    SetPlainText(peopleNum, peopleNumtem + "/" + users);
    if (Button* b = btn.get()) {
        // A row object can be filled many times as the list reuses it. Without removing the
        // previous listener, one click would call ButtonClick once per fill.
        if (clickListener_) b->onClick.RemoveListener(clickListener_);
        Handle<RoomItem> self(this);
        clickListener_ = b->onClick.AddListener([self] {
            if (RoomItem* r = self.get()) r->ButtonClick();
        });
    }
}

void RoomItem::ButtonClick() {
    const Text* shown = roomName.get();
    Log::Info("当前点击的房间是：" + (shown ? shown->text() : std::string()));
    if (isPersonal) return;
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("no socket client; the room is not joined");
        return;
    }
    // The name comes from item at click time, not from the label, so a reused row joins the room
    // it holds now.
    loom->JoinRoom(item.roomname.value_or(""), "");
}

void MHistroyItem::Init(const HistroyItem& histroy) {
    mhistroy = histroy;
    SetPlainText(timeLabel, histroy.startTimeT.value_or(""));
    SetPlainText(winloseILabel, std::to_string(histroy.winloseI));
}

void MHistroyDetailItem::Init(const HistroyDetailItem& histroy) {
    mhistroy = histroy;
    SetPlainText(uname, histroy.usernameC.value_or(""));
    SetPlainText(winloseILabel, std::to_string(histroy.winloseI));
}

}  // namespace mj
