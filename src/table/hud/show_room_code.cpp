#include "table/hud/show_room_code.h"

#include <string>

#include "shared/online_game_info.h"

namespace mj {

void ShowRoomCode::Start() {
    if (Text* text = roomcode.get()) text->SetText(std::to_string(OnlineGameInfo::roomcode.load()));
}

}  // namespace mj
