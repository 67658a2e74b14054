// The join-room keypad, the four-digit check and the older room-button list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/room_panel_fixture.h"
#include "lobby/rooms/creat_room_ui.h"
#include "lobby/rooms/join_room_fuc.h"
#include "lobby/rooms/room_info_center.h"
#include "lobby/rooms/room_panels_view.h"
#include "lobby/widgets/judge_num.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace mj::test {
namespace {

// Exercises joining a room, from key presses on the pad to the line the server receives. Keys fill
// four boxes from the left, and the fourth digit sends the code as a number and clears the boxes,
// with no confirm button in between. Tests use Press for real taps and call JoinRoomFuc directly
// for input the pad has no key for. The later tests cover the four-character check of the matching
// code, and a room list whose buttons are rebuilt from RoomInfoCenter each time it is shown.
std::string JoinLine(int code) {
    return "{\"method\":\"joinRoomByCode\",\"directTo\":\"main\",\"code\":" + std::to_string(code) + "}";
}

class JoinRoomPanel : public RoomPanelTest {
protected:
    JoinRoomPanel() {
        ConnectNow();
        panel = BuildJoinRoomPanel(canvas);
        h.Frames(1);
        fuc = panel->GetComponent<JoinRoomFuc>();
    }

    // Taps the keys: digits, "del" and "reset".
    void Press(const std::vector<std::string>& keys) {
        // "del" and "reset" map to the two command keys and anything else to "btn" plus the text,
        // so "7" taps btn7. Each tap runs a frame before the next one.
        for (const std::string& k : keys) {
            std::string name = k == "del" ? "btnDelete" : k == "reset" ? "btnReset" : "btn" + k;
            EXPECT_TRUE(Tap(Named(panel, name))) << name;
        }
    }

    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) {
            GameObject* box = Named(panel, "code" + std::to_string(i));
            // Inactive objects are included, because the boxes are also read after the panel has
            // been closed.
            Text* t = box ? box->GetComponentInChildren<Text>(true) : nullptr;
            // A box without a Text gives "?", which can't be mistaken for an empty box.
            out.push_back(t ? t->text() : "?");
        }
        return out;
    }

    const std::vector<std::string> kEmpty{"", "", "", ""};
    GameObject* panel = nullptr;
    JoinRoomFuc* fuc = nullptr;
};

TEST_F(JoinRoomPanel, TheFourthDigitSendsTheCode) {
    struct Case {
        std::vector<std::string> keys;
        int code;
    };
    // Leading zeros disappear in the number, so 0 0 1 2 sends 12. In 1 2 3 del 5 6 the 3 is taken
    // back, which leaves 1256. Deleting with no digit entered changes nothing, as the case for
    // 5050 shows.
    const std::vector<Case> cases = {
        {{"1", "2", "3", "4"}, 1234},
        {{"0", "0", "1", "2"}, 12},
        {{"1", "2", "3", "del", "5", "6"}, 1256},
        {{"9", "8", "reset", "4", "3", "2", "1"}, 4321},
        {{"del", "7", "del", "del", "5", "0", "5", "0"}, 5050},
        {{"0", "0", "0", "0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::size_t before = server.Lines().size();
        // No case expects -1, so a value left from the previous case can't pass, not even for code
        // 0.
        OnlineGameInfo::roomcode = -1;
        Press(c.keys);
        ASSERT_TRUE(server.WaitForLines(before + 1));
        EXPECT_EQ(server.Lines().back(), JoinLine(c.code));
        EXPECT_EQ(OnlineGameInfo::roomcode.load(), c.code);
        // The boxes must be empty again, since the next case types into the same panel.
        EXPECT_EQ(Boxes(), kEmpty);
    }
    EXPECT_EQ(LinesAfterMarker().size(), cases.size());  // one line per code, nothing more
}

TEST_F(JoinRoomPanel, TheBoxesShowTheDigitsSoFar) {
    Press({"1", "2"});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1", "2", "", ""}));
    Press({"del"});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1", "", "", ""}));
    // One digit is left, so the second delete meets empty boxes and must do no harm.
    Press({"del", "del"});
    EXPECT_EQ(Boxes(), kEmpty);
    Press({"8", "reset"});
    EXPECT_EQ(Boxes(), kEmpty);
    EXPECT_TRUE(LinesAfterMarker().empty());
}

TEST_F(JoinRoomPanel, AKeyThatIsNoDigitSendsNothingAndKeepsTheBoxes) {
    ASSERT_NE(fuc, nullptr);
    // Calls the handler directly, because the pad has no key for x. Four boxes are full now, but
    // the text is no number, so nothing is sent and nothing is cleared.
    for (const char* key : {"1", "2", "3", "x"}) fuc->OnInputCode(key);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1", "2", "3", "x"}));
    fuc->OnInputCode("4");  // every box is filled
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1", "2", "3", "x"}));
    EXPECT_TRUE(LinesAfterMarker().empty());

    // Removes the x and leaves 1 2 3, so the 4 completes 1234 and the pad works on without a
    // reset.
    fuc->DeleteLastCode();
    fuc->OnInputCode("4");
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{JoinLine(1234)});
}

TEST_F(JoinRoomPanel, ReadCodeTakesDigitsWithinAnInt) {
    // Only plain ASCII digits count: signs, spaces and full-width digits give no code. 2147483647
    // is the largest 32-bit int and still passes, while 99999999999 overflows and gives nothing.
    // The length is not checked here.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"1234", 1234}, {"0012", 12},          {"0000", 0},           {"", std::nullopt},   {"-123", std::nullopt},
        {"12 4", std::nullopt}, {"+123", std::nullopt}, {"99999999999", std::nullopt}, {"2147483647", 2147483647},
        {"１２３４", std::nullopt},  // full-width digits
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(JoinRoomFuc::ReadCode(text), code) << text;
}

TEST_F(JoinRoomPanel, CloseHidesThePanelAndForgetsTheCode) {
    Press({"3", "1"});
    ASSERT_TRUE(Tap(Named(panel, "btnClose")));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Boxes(), kEmpty);
}

TEST_F(JoinRoomPanel, TheBoxesAreFoundByNameWhenNotSet) {
    GameObject* pad = GameObject::Create("pad", canvas);
    // The name is what the component looks for, and the boxes exist before it is added. Their
    // order under this object is the order in which digits fill them.
    GameObject* boxes = GameObject::Create("codeTexts", pad);
    for (int i = 0; i < 4; ++i) GameObject::Create("b" + std::to_string(i), boxes)->AddComponent<Text>();
    auto* own = pad->AddComponent<JoinRoomFuc>();
    h.Frames(1);
    ASSERT_EQ(own->codeTexts.size(), 4u);
    for (const char* k : {"4", "0", "9", "6"}) own->OnInputCode(k);
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines().back(), JoinLine(4096));
}

TEST_F(RoomPanelTest, JudgeNumWarnsUnlessTheTextHasFourCharacters) {
    auto* text = GameObject::Create("code", canvas)->AddComponent<Text>();
    auto* judge = text->gameObject()->AddComponent<JudgeNum>();
    h.Frames(1);
    // Characters are counted, not bytes: 一二三四 takes 12 bytes in UTF-8 and passes, while 一二三 with 9
    // bytes warns. Only the length matters, so 12ab gives no warning.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"123", true}, {"1234", false}, {"12345", true}, {"", true}, {"一二三四", false}, {"一二三", true}, {"12ab", false},
    };
    for (const auto& [value, warns] : cases) {
        SCOPED_TRACE(value);
        // The popup's counter runs on through the cases, so each one compares with the count just
        // before it.
        int shown = popup->shownCount;
        text->SetText(value);
        judge->InputCount();
        EXPECT_EQ(popup->shownCount, shown + (warns ? 1 : 0));
        if (warns) {
            EXPECT_EQ(popup->shownText, "只允许输入4位数字！");
        }
    }
}

TEST_F(RoomPanelTest, JudgeNumRunsWhenTheMatchingCodeInputEndsItsEdit) {
    GameObject* create = BuildCreateRoomPanel(canvas);
    GameObject* piPei = Named(create, "creatPiPei");
    ASSERT_NE(piPei, nullptr);
    EXPECT_FALSE(piPei->activeSelf());
    // The matching part starts hidden, and its input field has to be active before it can take an
    // edit.
    piPei->SetActive(true);
    h.Frames(1);
    auto* input = Named(create, "ppcodeInput")->GetComponent<InputField>();
    ASSERT_NE(input, nullptr);
    int shown = popup->shownCount;
    input->ActivateInputField();
    input->SetText("123");
    h.Frames(1);
    // Ending the edit is what triggers the check. Three characters are in the field, so exactly
    // one warning follows.
    input->DeactivateInputField();
    h.Frames(1);
    EXPECT_EQ(popup->shownCount, shown + 1);
    EXPECT_EQ(popup->shownText, "只允许输入4位数字！");
}

class OlderRoomList : public RoomPanelTest {
protected:
    OlderRoomList() {
        ConnectNow();
        panel = BuildCreateRoomPanel(canvas);
        h.Frames(1);
        list = Named(panel, "roomList");
        roomroot = Named(panel, "roomroot");
    }
    // Toggles only the list inside the create panel, which makes it rebuild its buttons while the
    // rest of the panel stays as it is.
    void Reopen() {
        list->SetActive(false);
        h.Frames(1);
        list->SetActive(true);
        h.Frames(1);
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (GameObject* b : roomroot->Children()) {
            // Children can still hold buttons from before a rebuild that are already marked
            // destroyed, and these must not be counted.
            if (b->IsDestroyed()) continue;
            Text* t = b->GetComponentInChildren<Text>();
            out.push_back(b->name() + "=" + (t ? t->text() : "?"));
        }
        return out;
    }
    GameObject* panel = nullptr;
    GameObject* list = nullptr;
    GameObject* roomroot = nullptr;
};

TEST_F(OlderRoomList, TheHolderStaysEmptySoTheListDoes) {
    ASSERT_NE(RoomInfoCenter::_instance, nullptr);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(OlderRoomList, OneButtonPerCreatedRoomAndAClickJoinsIt) {
    {
        // The list is guarded by this mutex, and the inner block releases it before Reopen makes
        // the panel read the list.
        std::lock_guard lock(RoomInfoCenter::_instance->mutex);
        // The second entry has text in place of a numeric room code and gets no button, so three
        // entries give two buttons. It stands in the middle to show that the entries after it are
        // still read.
        RoomInfoCenter::_instance->roomInfoList = {
            R"({"method":"onCreateRoom","roomname":"room_1001","roomid":1,"basecoin":1,"roomcode":3456,"play":1})",
            R"({"method":"onCreateRoom","roomcode":"bad"})",
            R"({"method":"onCreateRoom","roomname":"room_1001","roomid":2,"basecoin":1,"roomcode":7890,"play":2})",
        };
    }
    Reopen();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"3456=3456", "7890=7890"}));

    ASSERT_TRUE(Tap(roomroot->Find("7890")));
    ASSERT_TRUE(server.WaitForLines(1));
    // This older path sends joinRoom with the code as text in roomName, not the joinRoomByCode
    // line of the keypad.
    EXPECT_EQ(server.Lines().back(), R"({"method":"joinRoom","directTo":"main","roomName":"7890","password":""})");

    // opening again rebuilds the list rather than adding to it
    Reopen();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"3456=3456", "7890=7890"}));
}

}  // namespace
}  // namespace mj::test
