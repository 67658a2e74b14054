// The composed table scene with a chat bubble, a thrown item in flight and the distance panel open, at both screen shapes.
#include <gtest/gtest.h>

#include "app/table_scene.h"
#include "connection/records/table_messages.h"
#include "platform/core/scene_manager.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/chat/room_chat_manager.h"
#include "table/controller/ui_manager.h"
#include "table/hud/get_location_ui.h"

namespace mj::test {
namespace {

// Builds the table scene once for each screen shape, fills its four seats through a room-join
// message, and puts three extras on it before a picture is written. The distances go straight to
// the location panel as a parsed record, while the chat text and the thrown item both go through
// the chat manager. The test asserts that the singletons exist and the picture is written, and
// compares no pixels.
TEST(TableExtrasLook, ChatBubbleThrownItemAndDistances) {
    for (bool ipad : {false, true}) {
        SCOPED_TRACE(ipad ? "4:3" : "16:9");
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        Harness h;
        OffscreenView view(h, ipad ? 1024 : 1280, ipad ? 768 : 720);
        ASSERT_TRUE(view.ok());
        // The shape is captured by copy, so the stored builder does not refer to the loop
        // variable.
        h.engine().scenes().Register("t", [ipad] { BuildTableScene(ipad); });
        h.engine().scenes().LoadSceneNow("t");
        h.Frames(1);
        UIManager* table = UIManager::_instance;
        ASSERT_NE(table, nullptr);
        // Set before the join line is handled, so the first of the four members, uid 100 at index
        // 0, is the own player.
        OnlineGameInfo::uid = 100;
        std::string members;
        const char* names[] = {"阿明", "小红", "老王", "丽丽"};
        for (int i = 0; i < 4; ++i) {
            // The comma goes in front of each member but the first, which keeps the list valid
            // JSON.
            members += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(100 + i) + ",\"isready\":false,\"index\":" +
                       std::to_string(i) + ",\"pos\":" + std::to_string(i) + ",\"username\":\"" + names[i] +
                       "\",\"head\":\"\",\"credit\":0,\"isowner\":false}";
        }
        table->HandleLine("{\"method\":\"onRoomJoin\",\"status\":1,\"way\":1,\"dou\":0,\"pay\":1,\"maxusers\":4,\"loc\":2,"
                          "\"playway\":1,\"roomstatus\":0,\"other\":[" + members + "]}");
        h.Frames(1);
        auto where = wire::Parse<onGetRoomLocation>(
            R"({"info":[{"uid":100,"index":0,"location":"30.0=120.0"},{"uid":101,"index":1,"location":"30.001=120.0"},)"
            R"({"uid":102,"index":2,"location":"30.0=120.01"},{"uid":103,"index":3,"location":"30.02=120.02"}],"method":"onGetRoomLocation"})");
        ASSERT_TRUE(where);
        ASSERT_NE(GetLocationUI::_instance, nullptr);
        GetLocationUI::_instance->ShowLocationUI(where.value());
        RoomChatManager* chat = RoomChatManager::_instance;
        ASSERT_NE(chat, nullptr);
        chat->OnReceiveMsg(1, "大家好，快点出牌吧");
        chat->OnReceiveMsg(3, "/ia3a0a2");  // player 3 throws item 2 at the own seat
        h.Advance(0.15);                    // half way
        // The size is part of the file name, so the second shape does not overwrite the first
        // one's picture.
        EXPECT_TRUE(view.Shoot(std::string("table_extras_") + (ipad ? "1024x768" : "1280x720") + ".png"));
    }
}

}  // namespace
}  // namespace mj::test
