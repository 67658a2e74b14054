// The chat panel in the whole table scene against the scripted server, at 1280x720 and 1024x768: panels opened
// over it and a claim offer take the taps, its phrase buttons say what their numbers show, its item rows show
// exactly while it is open, and the emoji are drawn faces clear of the hands and plates.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/screen_shot.h"
#include "table/base/ma_jiang_2d.h"
#include "table/whole_table.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"
#include "table/sounds/quick_chat_effect.h"

namespace mj::test {
namespace {

class ChatPanel : public WholeTable, public ::testing::WithParamInterface<bool> {
protected:
    ChatPanel() : WholeTable(GetParam()) {
        server.AnswerWhen("responseNoDismiss", R"({"method":"heartbeat"})");
        chat = Object("chatPanel");
        EXPECT_NE(chat, nullptr);
        lines = LoadRecording("four_player_hand.txt");
    }

    std::size_t Find(const std::string& method) { return WholeTable::Find(lines, method); }
    // The recorded hand up to (not including) the pung offer: seated, dealt, discards on the table.
    void PlayToTheOffer() { Play(lines, 0, Find("ShowUserGrabCanOper")); }

    void OpenChat() {
        if (!chat->activeSelf()) {
            ASSERT_TRUE(EventSystem::Get().TapObject(Object("chatBtn")));
        }
        h.Frames(1);
        ASSERT_TRUE(chat->activeInHierarchy());
    }

    // The object a tap at the centre of `o` lands on is `o` or one of its children.
    static void ExpectTopTarget(const GameObject* o) {
        GameObject* top = EventSystem::Get().Raycast(WorldBounds(o).center());
        EXPECT_TRUE(Under(top, o)) << o->Path() << " is under " << (top ? top->Path() : "nothing");
    }
    // Every shown button of the panel is the top target at its centre.
    void ExpectButtonsOnTop(GameObject* panel) {
        SCOPED_TRACE(panel->name());
        ASSERT_TRUE(panel->activeInHierarchy());
        h.Frames(1);
        std::vector<Button*> buttons = panel->GetComponentsInChildren<Button>();
        ASSERT_FALSE(buttons.empty());
        for (Button* b : buttons) ExpectTopTarget(b->gameObject());
    }

    // The words of the chat requests the client sent, in order.
    std::vector<std::string> SentWords() {
        std::vector<std::string> out;
        for (const std::string& l : server.Lines()) {
            auto tree = wire::ParseTree(l);
            if (tree && tree.value().value("method", "") == "responseTalk") out.push_back(tree.value().value("words", ""));
        }
        return out;
    }
    std::string LastWords(std::size_t before) {
        EXPECT_TRUE(server.WaitForLines(before + 1));
        std::vector<std::string> words = SentWords();
        return words.empty() ? "" : words.back();
    }
    // Delivers the words and waits until the chat has taken them. A heartbeat the
    // server sends on its own (its answer to the table's) may pass the one that
    // marks the delivery, so the line's own arrival is waited for, and then one
    // more heartbeat, which the receive thread takes only after it queued the line.
    void ShowWords(int index, const std::string& words) {
        const int before = h.log().Count("TestLoom:onShowWords");
        ASSERT_TRUE(DeliverLine(R"({"method":"onShowWords","index":)" + std::to_string(index) + R"(,"words":")" +
                                words + "\"}"));
        ASSERT_TRUE(Await([&] { return h.log().Count("TestLoom:onShowWords") > before; }));
        ASSERT_TRUE(Deliver(""));
    }

    std::vector<GameObject*> ItemRows() {
        std::vector<GameObject*> rows;
        for (int i = 1; i < 4; ++i) {
            GameObject* row = Seat(i)->gameObject()->Find("itemButtons");
            EXPECT_NE(row, nullptr) << i;
            if (row) rows.push_back(row);
        }
        return rows;
    }

    void Shoot(const std::string& what) {
        EXPECT_TRUE(view.Shoot("chat_" + what + "_" + (GetParam() ? "1024x768" : "1280x720") + ".png"));
    }

    GameObject* chat = nullptr;
    std::vector<RecordedLine> lines;
    OffscreenView view{h, GetParam() ? 1024 : 1280, GetParam() ? 768 : 720};
};

TEST_P(ChatPanel, AClaimOfferArrivingWithTheChatOpenStaysReachable) {
    PlayToTheOffer();
    OpenChat();
    const std::size_t grab = Find("ShowUserGrabCanOper");
    Play(lines, grab, grab + 1);
    ASSERT_TRUE(Shown(m->pengBtn));
    ASSERT_TRUE(Shown(m->giveUpBtn));
    h.Frames(1);
    Rect box = WorldBounds(chat->Find("box"));
    for (GameObject* b : Object("optionRow")->Children()) {
        if (!b->activeSelf()) continue;
        SCOPED_TRACE(b->name());
        Rect cut = Rect::Intersect(WorldBounds(b), box);
        EXPECT_FALSE(cut.width > 0.5f && cut.height > 0.5f) << "under the chat panel";
        ExpectTopTarget(b);
    }
    Shoot("claim_offer");
    EXPECT_TRUE(EventSystem::Get().TapObject(m->pengBtn.get()));
}

TEST_P(ChatPanel, EveryPanelOpenedOverTheChatTakesTheTaps) {
    PlayToTheOffer();
    OpenChat();
    // Another player's forced leave: its confirmation over the chat, 拒绝 refuses.
    Send(R"({"method":"ReadyForceOutTheGame"})");
    GameObject* quit = m->quitPanel.get();
    ExpectButtonsOnTop(quit);
    Shoot("forced_leave_over_chat");
    const std::size_t talks = SentWords().size();
    EventSystem::Get().Tap(WorldBounds(quit->Find("box/btnRefuse")).center());
    h.Frames(2);
    EXPECT_TRUE(server.WaitForLineContaining("responseNoDismiss"));
    EXPECT_EQ(SentWords().size(), talks) << "the tap went to the chat panel";
    EXPECT_FALSE(quit->activeSelf());
    ASSERT_TRUE(chat->activeSelf());

    // Each panel opened with the chat open lies over it.
    for (GameObject* panel : {m->circleEndPanel.get(), m->resultPanel.get(), Object("gameEndPanel"),
                              Object("settingPanel"), Object("leavePanel"), m->continuePanel.get(),
                              m->maizuiPanel.get(), m->sharePanel.get()}) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        ExpectButtonsOnTop(panel);
        panel->SetActive(false);
        ASSERT_TRUE(chat->activeSelf());
    }

    // A panel that asks the player to decide stays over one that opens after it; the last one opened of the
    // others is on top. (A line the same as the last one is dropped: this one differs.)
    Send(R"({"method":"ReadyForceOutTheGame","again":1})");
    Object("settingPanel")->SetActive(true);
    m->resultPanel.get()->SetActive(true);
    ExpectButtonsOnTop(quit);
    quit->SetActive(false);
    ExpectButtonsOnTop(m->resultPanel.get());
    m->resultPanel.get()->SetActive(false);
    ExpectButtonsOnTop(Object("settingPanel"));
    Object("settingPanel")->SetActive(false);
    ExpectButtonsOnTop(chat);
}

TEST_P(ChatPanel, EveryPhraseButtonSaysWhatItsNumberShows) {
    PlayToTheOffer();
    ASSERT_NE(QuickChatEffect::_instance, nullptr);
    const std::size_t phrases = QuickChatEffect::_instance->chatResource.size();
    ASSERT_GT(phrases, 0u);
    PlayerNode* own = Seat(0);
    std::size_t k = 0;
    for (; GameObject* button = chat->Find("phrase" + std::to_string(k)); ++k) {
        SCOPED_TRACE(k);
        OpenChat();
        const std::string label = button->GetComponentInChildren<Text>()->text();
        const std::size_t before = server.Lines().size();
        ASSERT_TRUE(EventSystem::Get().TapObject(button));
        h.Frames(1);
        const std::string words = LastWords(before);
        ASSERT_EQ(words.rfind("/q", 0), 0u) << words;
        ShowWords(own->index, words);
        ASSERT_TRUE(own->quickChat.get()->activeSelf());
        EXPECT_EQ(own->quickChat.get()->GetComponentInChildren<Text>(true)->text(), label) << words;
    }
    // Every phrase of the table has its button.
    EXPECT_EQ(k, phrases);
}

TEST_P(ChatPanel, TheItemRowsShowExactlyWhileTheChatIsOpen) {
    // Built with the chat closed: no row shows.
    ASSERT_FALSE(chat->activeSelf());
    for (GameObject* row : ItemRows()) EXPECT_FALSE(row->activeInHierarchy()) << row->Path();
    PlayToTheOffer();
    struct Close {
        const char* how;
        std::function<void()> act;
    };
    const std::vector<Close> closes = {
        {"×", [&] { ASSERT_TRUE(EventSystem::Get().TapObject(chat->Find("btnClose"))); }},
        {"the chat button", [&] { ASSERT_TRUE(EventSystem::Get().TapObject(Object("chatBtn"))); }},
        {"a phrase", [&] { ASSERT_TRUE(EventSystem::Get().TapObject(chat->Find("phrase2"))); }},
        {"an emoji", [&] { ASSERT_TRUE(EventSystem::Get().TapObject(chat->Find("emoji1"))); }},
        {"a typed text",
         [&] {
             chat->Find("input")->GetComponent<InputField>()->SetText("你好");
             ASSERT_TRUE(EventSystem::Get().TapObject(chat->Find("sendBtn")));
         }},
        {"a thrown item", [&] { ASSERT_TRUE(EventSystem::Get().TapObject(ItemRows()[1]->GetChild(0))); }},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.how);
        OpenChat();
        for (GameObject* row : ItemRows()) EXPECT_TRUE(row->activeInHierarchy()) << row->Path();
        c.act();
        h.Frames(2);
        EXPECT_FALSE(chat->activeSelf());
        for (GameObject* row : ItemRows()) EXPECT_FALSE(row->activeInHierarchy()) << row->Path();
    }
}

TEST_P(ChatPanel, EmojiShowTheirFacesClearOfTheHandsAndPlates) {
    PlayToTheOffer();
    // What must stay clear: the own hand's tiles and every seat's plate but the sender's own.
    std::vector<std::pair<std::string, Rect>> own;
    for (MaJiang_2D* tile : Seat(0)->gameObject()->Find("hand_root")->GetComponentsInChildren<MaJiang_2D>()) {
        own.push_back({tile->gameObject()->Path(), WorldBounds(tile->gameObject())});
    }
    ASSERT_FALSE(own.empty());
    auto plate = [&](int i) { return WorldBounds(Seat(i)->plate()->gameObject()->GetChild(0)); };
    const float w = GetParam() ? 1024.f : 1280.f, hgt = GetParam() ? 768.f : 720.f;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        OpenChat();
        GameObject* button = chat->Find("emoji" + std::to_string(k));
        ASSERT_NE(button, nullptr);
        const auto face = button->GetComponent<Image>()->sprite();
        ASSERT_NE(face, nullptr);
        const std::size_t before = server.Lines().size();
        ASSERT_TRUE(EventSystem::Get().TapObject(button));
        h.Frames(1);
        const std::string words = LastWords(before);
        EXPECT_EQ(words, "/e" + std::to_string(k));
        // Shown at every seat in turn: the face the button shows, drawn, clear of what it must not cover.
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ShowWords(Seat(i)->index, words);
            Image* bubble = Seat(i)->emojiChat.get();
            ASSERT_TRUE(bubble->gameObject()->activeInHierarchy());
            EXPECT_EQ(bubble->sprite(), face);
            EXPECT_TRUE(bubble->enabled());
            Rect r = WorldBounds(bubble->gameObject());
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= hgt + 0.5f);
            auto overlaps = [&](const Rect& o) {
                Rect cut = Rect::Intersect(r, o);
                return cut.width > 0.5f && cut.height > 0.5f;
            };
            for (const auto& [path, o] : own) EXPECT_FALSE(overlaps(o)) << "covers " << path;
            for (int j = 0; j < 4; ++j) {
                if (j != i) {
                    EXPECT_FALSE(overlaps(plate(j))) << "covers the plate of seat " << j;
                }
            }
        }
        if (k == 2) Shoot("emoji");
        Idle(2.1);
    }
    // An emoji the client has no face for draws nothing, not a blank square.
    ShowWords(Seat(0)->index, "/e9");
    h.Frames(1);
    Image* bubble = Seat(0)->emojiChat.get();
    for (const DrawItem& item : CollectDrawList()) {
        EXPECT_FALSE(item.graphic == bubble && item.visible) << "a blank emoji draws";
    }
}

// The clip script speaks the phrases the table shows, in their order.
TEST(QuickPhraseClips, TheClipScriptReadsThePhraseTable) {
    const std::string script = TableDataDir() + "/../../../scripts/make-sounds";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("python3 '" + script + "' --phrases 2>&1").c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    const int status = pclose(pipe.release());
    if (status != 0 && out.find("not found") != std::string::npos) GTEST_SKIP() << "no python3";
    ASSERT_EQ(status, 0) << out;
    std::string expected;
    for (const std::string& phrase : QuickChatEffect::ShippedPhrases()) expected += phrase + "\n";
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChatPanel, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "s1024_768" : "s1280_720"; });

}  // namespace
}  // namespace mj::test
