/*
 * Fills list rows from servlet records and turns their button presses into socket lines or calls
 * on the live home panel. InitUI writes a record into the row's labels; a room row's actions later
 * read the code, rule, seats and name back from those texts, while an agent room's action uses its
 * stored record. InitUI therefore has to run before an action has anything to work on. Requests
 * leave through one helper that needs the socket client, and head pictures arrive later through a
 * coroutine on the player row.
 */
#include "lobby/home/home_rows.h"

#include <charconv>

#include "connection/startup/head_picture.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "lobby/home/home_message.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/controller/ui_manager.h"

namespace mj {

namespace {

// The integer of a text, or 0 when it is not one (as the rows' hidden texts are read).
int IntOf(const Handle<Text>& label) {
    const Text* t = label.get();
    if (!t) return 0;
    const std::string& s = t->text();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be consumed: "12" gives 12, while "12a", an empty text or a number too
    // large for int is logged and gives 0.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        Log::Warning("room row: not a number: " + s);
        return 0;
    }
    return value;
}

std::string TextOf(const Handle<Text>& label) {
    const Text* t = label.get();
    return t ? t->text() : std::string();
}

// Without a socket client the line is dropped, not queued; the log shows it up to its first line
// break.
void Send(const std::string& line) {
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("no socket client; not sent: " + line.substr(0, line.find("\r\n")));
        return;
    }
    loom->SocketSendMessage(line);
}

}  // namespace

void SetPlainText(const Handle<Text>& label, const std::string& text) {
    Text* t = label.get();
    if (!t) return;
    // With rich text off, markup inside a player or room name is shown as typed instead of being
    // applied.
    t->SetSupportRichText(false);
    t->SetText(text);
}

void FillRoomRowChildren(GameObject* row, const JsonRoomItem& e, const std::shared_ptr<Sprite>& playing,
                         const std::shared_ptr<Sprite>& over) {
    if (!row) return;
    // Only direct children are looked at, so a label nested deeper keeps its old text.
    for (GameObject* child : row->Children()) {
        const std::string& n = child->name();
        if (n == "Text_UserNum" || n == "TextUserMax" || n == "Text") {
            int value = n == "Text_UserNum" ? e.playnum : n == "TextUserMax" ? e.maxusers : e.roomcode;
            if (Text* t = child->GetComponent<Text>()) t->SetText(std::to_string(value));
        } else if (n == "Img_Status") {
            if (Image* img = child->GetComponent<Image>()) {
                img->SetSprite(e.status != 0 ? playing : over);
                img->SetColor({1, 1, 1, 1});
            }
        }
    }
}

// ---- RoomInfoUI ----

void RoomInfoUI::Awake() { RegisterMethod("ShowDetail", [this] { ShowDetail(); }); }

void RoomInfoUI::InitUI(const JsonRoomItem& item) {
    // The whole record is kept because ShowDetail sends its name and hands the record itself to
    // the panel.
    mitem = item;
    SetPlainText(roomCode, std::to_string(item.roomcode));
}

void RoomInfoUI::ShowDetail() {
    getRoomInfo request;
    request.roomName = mitem.name.value_or("");
    Send(wire::Line(request));
    // The request above goes out even when no panel is live; only the detail view is skipped then.
    if (HomeMessage* home = HomeMessage::_instance) home->GetHomeDetailData(mitem);
}

// ---- RoomItemUI ----

void RoomItemUI::Awake() {
    RegisterMethod("ShareWX", [this] { ShareWX(); });
    RegisterMethod("SendRelesaseRoom", [this] { SendRelesaseRoom(); });
    RegisterMethod("ClearRoom", [this] { ClearRoom(); });
    RegisterMethod("JoinRoom", [this] { JoinRoom(); });
    RegisterMethod("ShowDetail", [this] { ShowDetail(); });
}

void RoomItemUI::InitUI(const JsonRoomItem& item) {
    mitem = item;
    SetPlainText(roomcode, std::to_string(item.roomcode));
    SetPlainText(way, std::to_string(item.roomway));
    SetPlainText(pay, std::to_string(item.payway));
    SetPlainText(loc, std::to_string(item.loc));
    SetPlainText(roomname, item.name.value_or(""));
    SetPlainText(currentPlayer, std::to_string(item.playnum));
    SetPlainText(maxPlayer, std::to_string(item.maxusers));
    // The code goes into two labels: this one is on show, the hidden one is what JoinRoom reads.
    SetPlainText(roomCode, std::to_string(item.roomcode));
}

void RoomItemUI::ShareWX() {
    // Refreshes the hidden code from the visible label, since the next line parses the hidden one.
    SetPlainText(roomcode, TextOf(roomCode));
    OnlineGameInfo::roomcode = IntOf(roomcode);
    OnlineGameInfo::way = IntOf(way);
    // Checked as the join's "loc" is; out of range the location way stays.
    const int location = IntOf(loc);
    if (location >= 0 && location <= UIManager::kMaxTiles) {
        // One lower than the row's value: loc 1 (no location) becomes 0 and loc 2 becomes 1.
        OnlineGameInfo::locway = location - 1;
    } else {
        Log::Warning("room row: loc out of range: " + std::to_string(location));
    }
    OnlineGameInfo::pay = IntOf(pay);
    // The invitation's length text counts circles for four seats: it follows the shared room.
    OnlineGameInfo::maxPlayer = IntOf(maxPlayer);
    // Comes last so that the panel opens with this room's values already in OnlineGameInfo.
    if (HomeMessage* home = HomeMessage::_instance) home->ShowShareRoom();
}

void RoomItemUI::SendRelesaseRoom() {
    ResponseReleaseRoom request;
    // The room is identified by its name text here, not by its code.
    request.name = TextOf(roomname);
    request.w = 0;
    Send(wire::Line(request));
}

void RoomItemUI::ClearRoom() {
    ResponseReleaseRoom request;
    request.name = TextOf(roomname);
    request.w = 1;
    Send(wire::Line(request));
}

void RoomItemUI::JoinRoom() {
    Log::Info("roomcode:" + TextOf(roomcode));
    int code = IntOf(roomcode);
    // Set before sending, and kept even if no socket client takes the request.
    OnlineGameInfo::roomcode = code;
    joinRoomByCode request;
    request.code = code;
    Send(wire::Line(request));
}

void RoomItemUI::ShowDetail() {
    SetPlainText(roomcode, TextOf(roomCode));
    if (HomeMessage* home = HomeMessage::_instance) home->GetRoomPlayers(TextOf(roomcode));
}

// ---- RoomplayerItemUI ----

void RoomplayerItemUI::InitUI(const JsonRoomDetail& item) {
    mitem = item;
    SetPlainText(nameText, item.username.value_or(""));
    RawImage* icon = iconImage.get();
    // The first call saves the template's picture; later calls put it back, so a reused row does
    // not keep the previous player's head while the new one loads or when it fails.
    if (!placeholderKept_) {
        placeholderKept_ = true;
        if (icon) placeholder_ = icon->texture();
    } else if (icon) {
        icon->SetTexture(placeholder_);
    }
    // A download still running for the previous player would otherwise finish later and overwrite
    // this player's picture.
    if (load_) StopCoroutine(load_);
    load_ = StartCoroutine(LoadHead(item.head.value_or("")));
}

// The URL is taken by value because the coroutine outlives the call that started it.
Task RoomplayerItemUI::LoadHead(std::string url) {
    if (url.empty()) {
        Log::Warning("头像问题：fail to download head image");
        co_return;
    }
    // Starts as an error, so a fetch that ends without storing a texture counts as failed.
    Result<std::shared_ptr<Texture>> texture = Error{};
    co_await FetchHeadPicture(std::move(url), &texture);
    if (!texture) {
        Log::Warning("头像问题：fail to download head image");
        co_return;
    }
    // The icon is looked up again after the wait, as it may have gone meanwhile.
    if (RawImage* icon = iconImage.get()) icon->SetTexture(texture.value());
}

// ---- UserItemUI ----

void UserItemUI::Awake() { RegisterMethod("Unbind", [this] { Unbind(); }); }

void UserItemUI::InitUI(const JsonUser& user) {
    SetPlainText(id, std::to_string(user.uid));
    SetPlainText(uname, user.name.value_or(""));
    SetPlainText(state, user.online != 0 ? "在线" : "离线");
    SetPlainText(cards, std::to_string(user.cards));
}

// ---- ZhanKuangItemUI ----

void ZhanKuangItemUI::InitUI(const JsonZhanKuang& report) {
    // Hides each slot first: a row reused from four results to two would otherwise still show the
    // last two players.
    for (auto& slot : players) {
        if (GameObject* o = slot.get()) o->SetActive(false);
    }
    const std::size_t count = report.result ? report.result->size() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        // With five results and four slots, k 0 to 3 are filled, then k 4 logs once and ends the
        // loop.
        if (k >= players.size()) {
            Log::Warning("battle report " + std::to_string(report.id) + ": " + std::to_string(count) +
                         " results for " + std::to_string(players.size()) + " slots; the rest are not shown");
            break;
        }
        const JsonZhanKuangResultItem& r = (*report.result)[k];
        if (GameObject* o = players[k].get()) o->SetActive(true);
        // The name and score lists may be shorter than the slot list, so each is checked by
        // itself.
        if (k < playersName.size()) SetPlainText(playersName[k], r.nick.value_or(""));
        if (k < playersScore.size()) SetPlainText(playersScore[k], std::to_string(r.sum));
    }
    SetPlainText(idText, std::to_string(report.id));
    SetPlainText(roomNameText, report.name.value_or(""));
    SetPlainText(timeText, report.startTimeT.value_or(""));
}

// ---- RankItemUI ----

void RankItemUI::InitUI(int rank, const JsonRank& item) {
    Log::Info("人数：：：：：：：：" + std::to_string(rank));
    if (Image* medal = ImgRank.get()) {
        // Ranks count from 1 and pictures from 0: rank 3 uses picture 2, and needs at least three
        // pictures. Rank 4 hides the medal.
        const bool hasMedal = rank >= 1 && rank <= 3 && static_cast<std::size_t>(rank) <= RankSprit.size();
        if (hasMedal) {
            // Needed for a reused row whose medal an earlier, lower rank had hidden.
            medal->gameObject()->SetActive(true);
            medal->SetSprite(RankSprit[static_cast<std::size_t>(rank - 1)]);
        } else {
            medal->gameObject()->SetActive(false);
        }
    }
    SetPlainText(nameText, item.name.value_or(""));
    SetPlainText(sumText, std::to_string(item.sum));
    SetPlainText(rankText, std::to_string(rank));
}

// ---- MessageUI ----

std::string MessageUI::TextOf(const onJoinRoomOtherUser& item) {
    // Nick "A" with uid 7 gives "微信用户A(7)申请加入不成功"; a missing nick leaves just the uid in brackets.
    return "微信用户" + item.nick.value_or("") + "(" + std::to_string(item.uid) + ")申请加入不成功";
}

void MessageUI::InitUI(const onJoinRoomOtherUser& item) { SetPlainText(text, TextOf(item)); }

}  // namespace mj
