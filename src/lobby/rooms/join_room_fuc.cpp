/*
 * Collects a room code one key at a time and sends the join request when the last box is filled.
 * The boxes' own texts are the state: typing looks for the first empty box, deleting for the last
 * filled one, and sending joins them in order. Awake registers the key handlers under the names
 * the keypad's buttons call.
 */
#include "lobby/rooms/join_room_fuc.h"

#include <charconv>

#include "connection/records/login_records.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {

void JoinRoomFuc::Awake() {
    // Boxes already set by the builder win; the search by name runs only for an empty list.
    if (codeTexts.empty() && gameObject()) {
        if (GameObject* boxes = gameObject()->FindDeep("codeTexts")) {
            for (GameObject* box : boxes->Children()) {
                if (Text* t = box->GetComponentInChildren<Text>(true)) codeTexts.emplace_back(t);
            }
        }
    }
    RegisterMethod("OnInputCode", [this](const std::string& code) { OnInputCode(code); });
    RegisterMethod("DeleteLastCode", [this] { DeleteLastCode(); });
    RegisterMethod("ClearAllCode", [this] { ClearAllCode(); });
}

std::optional<int> JoinRoomFuc::ReadCode(const std::string& joined) {
    if (joined.empty()) return std::nullopt;
    // Rejects a sign before parsing, since from_chars would accept "-5".
    for (char c : joined) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(joined.data(), joined.data() + joined.size(), value);
    // Digits beyond int, such as "99999999999", fail here. Leading zeros are dropped: "0042" gives
    // 42.
    if (ec != std::errc{} || end != joined.data() + joined.size()) return std::nullopt;
    return value;
}

void JoinRoomFuc::OnInputCode(const std::string& code) {
    int box = -1;
    for (std::size_t i = 0; i < codeTexts.size(); ++i) {
        Text* t = codeTexts[i].get();
        if (t && t->text().empty()) {
            box = static_cast<int>(i);
            break;
        }
    }
    if (box < 0) return;  // every box is filled
    codeTexts[static_cast<std::size_t>(box)]->SetText(code);
    // With four boxes, keys one to three stop here and the fourth goes on to send.
    if (box != static_cast<int>(codeTexts.size()) - 1) return;

    std::string joined;
    for (const auto& h : codeTexts) {
        if (Text* t = h.get()) joined += t->text();
    }
    auto value = ReadCode(joined);
    if (!value) {
        Log::Warning("room code is not a number: " + joined);
        return;
    }
    OnlineGameInfo::roomcode = *value;
    joinRoomByCode request;
    request.code = *value;
    if (TestLoom* loom = TestLoom::_instance) {
        loom->SocketSendMessage(wire::Line(request));
    } else {
        Log::Warning("joinRoomByCode not sent: no socket client");
    }
    // Clears the boxes even when no socket client took the request, so the next key starts a new
    // code.
    ClearAllCode();
}

void JoinRoomFuc::DeleteLastCode() {
    for (auto it = codeTexts.rbegin(); it != codeTexts.rend(); ++it) {
        Text* t = it->get();
        if (t && !t->text().empty()) {
            t->SetText("");
            return;
        }
    }
}

void JoinRoomFuc::ClearAllCode() {
    for (const auto& h : codeTexts) {
        if (Text* t = h.get()) t->SetText("");
    }
}

}  // namespace mj
