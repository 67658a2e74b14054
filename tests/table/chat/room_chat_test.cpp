// Table chat over the real socket client: each kind of chat line at the speaker's seat, one per frame, and its hide times.
#include <gtest/gtest.h>

#include "connection/socket/queue_holders.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_builder.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"
#include "table/chat/player_play_item_ani.h"
#include "table/chat/room_chat_manager.h"
#include "table/chat/send_chat_message.h"
#include "table/chat/send_chat_msg_btn.h"
#include "table/chat/send_item_ani.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

// Four seats: display seat i shows server seat (i + 1) mod 4 and player index (i + 2) mod 4.
class RoomChat : public ::testing::Test {
protected:
    // Order matters here: the statics are cleared first, the seats and pictures are built next,
    // and the connection comes last, so no chat line can arrive before there is a seat to show it.
    RoomChat() {
        // These values are static and outlive a test, so each test starts by clearing what the one
        // before it left.
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        TableHooks::ResetForTests();
        SocketMessageChat::hasReader = false;
        // Stands in for the phrase table with numbers 0 to 2. "/q2" finds the last phrase, while
        // "/q3" gets nullopt and so reaches the branch that logs a missing resource.
        TableHooks::quickChatPhrase.Set([](int n) -> std::optional<std::string> {
            static const std::vector<std::string> phrases{"快点啊", "你好", "再见"};
            if (n < 0 || n >= static_cast<int>(phrases.size())) return std::nullopt;
            return phrases[n];
        });
        // Must be set before Connect() below, because the port is known only once the scripted
        // server is running.
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        chatQueue = root->AddComponent<SocketMessageChat>();

        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            GameObject* seatObject = ui::Make(PlayerNode::kSeatPrefix + std::to_string(i), canvas,
                                              {i == 1 ? 500.f : i == 3 ? -500.f : 0.f, i == 0 ? -250.f : i == 2 ? 250.f : 0.f},
                                              {100, 100});
            PlayerNode* seat = seatObject->AddComponent<PlayerNode>();
            // The three numberings differ at every seat, so code that mixes them up hits the wrong
            // one: display seat 0 has pos 1 and index 2, display seat 2 has pos 3 and index 0.
            seat->pos = (i + 1) % 4;
            seat->index = (i + 2) % 4;
            seat->uid = 100 + i;
            Image* emoji = ui::Picture("emoji", seatObject, {0, 60}, {60, 60}, Resources::LoadSprite("ui/circle"),
                                       Image::Type::Simple, false);
            auto* animator = emoji->gameObject()->AddComponent<Animator>();
            animator->image = emoji;
            // The only state is "3", the number the tests send as "/e3".
            animator->states.push_back({"3", {Resources::LoadSprite("ui/circle")}, 0.1f, true});
            // Picture and bubble start hidden, so finding one active later means a chat line
            // showed it.
            emoji->gameObject()->SetActive(false);
            seat->emojiChat = emoji;
            GameObject* bubble = ui::Make("quick", seatObject, {0, 90}, {200, 40});
            ui::Label("Text", bubble, {0, 0}, {200, 40}, "", 20, Color::Rgb(0x000000));
            bubble->SetActive(false);
            seat->quickChat = bubble;
            GameObject* items = ui::Make("items", seatObject, {0, 0}, {10, 10});
            auto* ani = items->AddComponent<PlayerPlayItemAni>();
            ani->startPos = ui::Make("start", items, {0, 0}, {10, 10});
            seats.push_back(seat);
            anis.push_back(ani);
        }
        // Flying pictures, one per target seat, shared by every seat's item player.
        for (int i = 0; i < 4; ++i) {
            Image* fly = ui::Picture("fly" + std::to_string(i), canvas, {0, 0}, {40, 40},
                                     Resources::LoadSprite("ui/circle"), Image::Type::Simple, false);
            fly->gameObject()->SetActive(false);
            flying.push_back(fly);
        }
        // The throw test looks for the copy by this name with "(Clone)" added. The template itself
        // stays inactive.
        GameObject* effect = ui::Make("itemAni4", canvas, {0, 0}, {80, 80});
        effect->SetActive(false);
        // Runs after both loops above because every seat's item player needs all four pictures.
        // Six sprites cover item 4 of the throw test, but not item 9 of the wrong-shape test.
        for (auto* ani : anis) {
            for (auto* f : flying) ani->aniImages.push_back(Handle<Image>(f));
            for (int k = 0; k < 6; ++k) ani->sprites.push_back(Resources::LoadSprite("ui/circle"));
            ani->effectTemplates.push_back(Handle<GameObject>(effect));
        }
        manager = GameObject::Create("chat")->AddComponent<RoomChatManager>();
        h.Frames(1);
        // EXPECT, since the ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(loom->Connect());
        EXPECT_TRUE(server.WaitForConnections(1));
    }
    // The phrase hook is static too, so it would otherwise stay set for the next test in this
    // process.
    ~RoomChat() override { TableHooks::ResetForTests(); }

    // Sends the lines and waits (clock held, the chat not drawing from its
    // queue meanwhile) until they are all in the chat queue.
    void Receive(const std::vector<std::string>& lines) {
        // Counted before sending, so lines already waiting are not mistaken for the new ones. With
        // the manager disabled nothing is taken out, and the queue can only grow to the awaited
        // size.
        std::size_t before = chatQueue->messageQueue->Count();
        manager->SetEnabled(false);
        for (const auto& l : lines) ASSERT_TRUE(server.SendLine(l));
        ASSERT_TRUE(h.Await([&] { return chatQueue->messageQueue->Count() >= before + lines.size(); }));
        manager->SetEnabled(true);
    }
    // The words go into the JSON unescaped, so callers must not pass quotes or backslashes.
    static std::string Words(int index, const std::string& words) {
        return "{\"method\":\"onShowWords\",\"index\":" + std::to_string(index) + ",\"words\":\"" + words + "\"}";
    }
    // Undoes index = (i + 2) mod 4. Adding 2 twice makes a full turn, so the same sum works both
    // ways: index 1 gives display seat 3, and (3 + 2) mod 4 is 1 again.
    PlayerNode* SeatOfIndex(int index) { return seats[(index + 2) % 4]; }
    // The true argument also finds the label of a hidden bubble.
    std::string BubbleText(PlayerNode* seat) { return seat->quickChat->GetComponentInChildren<Text>(true)->text(); }
    bool BubbleShown(PlayerNode* seat) { return seat->quickChat->activeSelf(); }

    // Declared before the harness and therefore destroyed after it, so the server outlives the
    // client side.
    ScriptedGameServer server;
    Harness h;
    TestLoom* loom = nullptr;
    SocketMessageChat* chatQueue = nullptr;
    GameObject* canvas = nullptr;
    std::vector<PlayerNode*> seats;
    std::vector<PlayerPlayItemAni*> anis;
    std::vector<Image*> flying;
    RoomChatManager* manager = nullptr;
};

TEST_F(RoomChat, EachKindShowsAtTheSpeakersSeatAndHidesAfterItsTime) {
    // All three lines are queued before the first frame, so each Frames(1) below shows exactly the
    // next one.
    Receive({Words(1, "<b>hi</b>"), Words(2, "/q2"), Words(3, "/q3")});
    h.Frames(1);
    PlayerNode* typed = SeatOfIndex(1);
    EXPECT_TRUE(BubbleShown(typed));
    EXPECT_EQ(BubbleText(typed), "<b>hi</b>");
    EXPECT_FALSE(typed->quickChat->GetComponentInChildren<Text>(true)->supportRichText());  // shown as typed
    h.Frames(1);
    EXPECT_EQ(BubbleText(SeatOfIndex(2)), "再见");
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("没有资源！！！！！！！！！"));
    EXPECT_FALSE(BubbleShown(SeatOfIndex(3)));

    // The two checks bracket the hide time: still shown after 3.9 s, gone 0.2 s later, so it lies
    // near four seconds.
    h.Advance(3.9);
    EXPECT_TRUE(BubbleShown(typed));
    h.Advance(0.2);
    EXPECT_FALSE(BubbleShown(typed));
}

TEST_F(RoomChat, AnEmojiMarkerAnywhereWinsAndANewEmojiRestartsItsTime) {
    PlayerNode* seat = SeatOfIndex(0);
    Receive({Words(0, "look /e3")});
    h.Frames(1);
    // The argument is the first non-empty piece split at the marker.
    EXPECT_TRUE(seat->emojiChat->gameObject()->activeSelf());
    EXPECT_FALSE(BubbleShown(seat));
    // The second emoji comes 1.0 s after the first. After 1.9 s more the first is 2.9 s old, past
    // its two seconds, so a picture still showing proves the time was restarted. It goes 2.1 s
    // after the second.
    h.Advance(1.0);
    Receive({Words(0, "/e3")});
    h.Frames(1);
    h.Advance(1.9);
    EXPECT_TRUE(seat->emojiChat->gameObject()->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(seat->emojiChat->gameObject()->activeSelf());
}

TEST_F(RoomChat, MarkersWithoutANumberAreIgnored) {
    Receive({Words(0, "/q"), Words(1, "/qx"), Words(2, "/i"), Words(3, "/e")});
    h.Frames(4);
    for (PlayerNode* seat : seats) {
        EXPECT_FALSE(BubbleShown(seat));
        EXPECT_FALSE(seat->emojiChat->gameObject()->activeSelf());
    }
    // "/q", "/i" and "/e" have nothing after the marker, which makes three. "/qx" has an argument
    // that is no number and is counted by the next check.
    EXPECT_EQ(h.log().Count("without its argument; ignored"), 3);
    EXPECT_EQ(h.log().Count("quick phrase that is not a number; ignored"), 1);
}

TEST_F(RoomChat, TenLinesTakeTenFrames) {
    std::vector<std::string> lines;
    // All ten go to one speaker and overwrite the same bubble, so a frame that took two lines
    // would skip a text and fail the loop below.
    for (int i = 0; i < 10; ++i) lines.push_back(Words(0, "m" + std::to_string(i)));
    Receive(lines);
    for (int i = 0; i < 10; ++i) {
        h.Frames(1);
        EXPECT_EQ(BubbleText(SeatOfIndex(0)), "m" + std::to_string(i));
    }
    EXPECT_TRUE(chatQueue->messageQueue->Empty());
}

TEST_F(RoomChat, AThrownItemFliesToTheTargetSeatAndBurstsThereForOneSecond) {
    // Sender: player index 0 (display seat 2, server seat 3); target: server seat 2 (display seat 1).
    Receive({Words(0, "/ia3a2a4")});
    h.Frames(1);
    const int target = 1;  // display seat 1 shows server seat 2
    Image* picture = flying[target];
    EXPECT_TRUE(picture->gameObject()->activeSelf());
    // Sender and target are laid out at x 0 and x 500, so x alone tells the two ends of the flight
    // apart.
    EXPECT_NEAR(picture->gameObject()->position().x, anis[2]->startPos->position().x, 1.0f);  // leaves the sender
    // The flight is over within this time: the picture is hidden again, resting at the target, and
    // the burst has replaced it.
    h.Advance(0.32);
    EXPECT_FALSE(picture->gameObject()->activeSelf());
    EXPECT_NEAR(picture->gameObject()->position().x, anis[target]->startPos->position().x, 0.5f);
    GameObject* burst = canvas->Find("itemAni4(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->position().x, anis[target]->startPos->position().x, 0.5f);
    h.Advance(1.05);
    EXPECT_EQ(canvas->Find("itemAni4(Clone)"), nullptr);
}

TEST_F(RoomChat, AThrowToOneselfOrOfTheWrongShapeShowsNothing) {
    // The first has the same seat as sender and target, the second lacks the item, and the third
    // names an item beyond the six sprites.
    Receive({Words(0, "/ia1a1a4"), Words(0, "/ia1a2"), Words(0, "/ia1a2a9")});
    h.Frames(3);
    for (Image* f : flying) EXPECT_FALSE(f->gameObject()->activeSelf());
}

TEST_F(RoomChat, SendingPathsWriteTheirRequests) {
    // Our own server seat, which becomes the sender number in the item request: "/ia1a3a4".
    OnlineGameInfo::pos = 1;
    // Preset panel button.
    GameObject* presetPanel = ui::Make("chatPanel", canvas, {0, 0}, {10, 10});
    auto* preset = presetPanel->AddComponent<SendChatMessage>();
    preset->chatPanel = presetPanel;
    // Typing panel.
    GameObject* typing = ui::Make("typing", canvas, {0, 0}, {10, 10});
    auto* field = ui::Make("input", typing, {0, 0}, {200, 40})->AddComponent<InputField>();
    auto* send = typing->AddComponent<SendChatMsgBtn>();
    send->input = field;
    send->panel = typing;
    // Item button above display seat 2 (server seat 3).
    auto* item = ui::Make("item", seats[2]->gameObject(), {0, 0}, {40, 40})->AddComponent<SendItemAni>();
    h.Frames(1);

    preset->SendChatMsg("/q1");
    EXPECT_FALSE(presetPanel->activeSelf());
    // Writes nothing to the server, which the exact list of three requests below confirms.
    send->SendMessage();  // empty: refused
    EXPECT_TRUE(h.log().Contains("input值为空"));
    field->SetText("你好 \"朋友\"");
    send->SendMessage();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(typing->activeSelf());
    item->SendAniJson(4);
    // The requests cross a real socket, so they must be awaited before the list is read.
    ASSERT_TRUE(server.WaitForLines(3));
    EXPECT_EQ(server.Lines(), (std::vector<std::string>{
                                  R"({"method":"responseTalk","directTo":"main","words":"/q1"})",
                                  R"({"method":"responseTalk","directTo":"main","words":"\u4F60\u597D \"\u670B\u53CB\""})",
                                  R"({"method":"responseTalk","directTo":"main","words":"/ia1a3a4"})"}));
}

TEST_F(RoomChat, LinesWaitOnlyWhileTheChatLives) {
    EXPECT_TRUE(SocketMessageChat::hasReader.load());
    // Receive() runs no frame after enabling the manager again, so "a" is still unread when the
    // chat is destroyed.
    Receive({Words(0, "a")});
    // Destroys at once rather than at the end of a frame, so the flag and the emptied queue can be
    // checked on the next lines.
    DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(SocketMessageChat::hasReader.load());
    EXPECT_TRUE(chatQueue->messageQueue->Empty());
}

}  // namespace
}  // namespace mj::test
