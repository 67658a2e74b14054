// The create-room panel built in code: the requests its choices send, the create guard, the AA rule and the open-for-others switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/room_panel_fixture.h"
#include "lobby/rooms/creat_room_fuc.h"
#include "lobby/rooms/dai_kai_fang_toggle.h"
#include "lobby/rooms/room_panels_view.h"
#include "lobby/rooms/switch_players_number.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace mj::test {
namespace {

// Drives the create-room panel by tapping its named controls and compares the exact line that
// reaches the scripted server. CreateLine spells that line out with its keys in a fixed order, so
// a reordered or extra key fails a test just as a wrong value does. The name and password in it
// come from the fixture's uid 1001. Tests that change the agent id or the lobby's room kind set
// the static first and then call Reopen, because the panel reads them when it opens. The create
// guard is static state too, raised by a press and lowered by a refusal or by opening the panel.
std::string CreateLine(int maxUsers, int way, int pay, int play, int loc) {
    return "{\"name\":\"room_1001\",\"basecoin\":1,\"maxUsers\":" + std::to_string(maxUsers) +
           ",\"password\":\"1001\",\"way\":" + std::to_string(way) + ",\"dou\":0,\"pay\":" + std::to_string(pay) +
           ",\"play\":" + std::to_string(play) + ",\"ppcode\":0,\"loc\":" + std::to_string(loc) +
           ",\"method\":\"createRoom\",\"directTo\":\"main\"}";
}

// Connects first and then builds the panel, so a create pressed in a test has a socket to go out
// on.
class CreateRoomPanel : public RoomPanelTest {
protected:
    CreateRoomPanel() {
        ConnectNow();
        Build();
    }

    // Gives a panel with its default choices. The old one is destroyed at once, not at the end of
    // the frame, so it can't cover the new one or take its taps.
    void Build() {
        if (panel) DestroyImmediate(panel);
        panel = BuildCreateRoomPanel(canvas);
        h.Frames(1);
    }
    // Hides and shows the same panel object, with a frame after each step so that the change is
    // processed. This runs the opening code again without a rebuild.
    void Reopen() {
        panel->SetActive(false);
        h.Frames(1);
        panel->SetActive(true);
        h.Frames(1);
    }

    GameObject* Get(const std::string& name) { return Named(panel, name); }
    Toggle* ToggleOf(const std::string& name) {
        GameObject* o = Get(name);
        return o ? o->GetComponent<Toggle>() : nullptr;
    }
    // A missing toggle reads as off, but Named has already recorded a failure by then, so an
    // expected false can't hide it.
    bool On(const std::string& name) {
        Toggle* t = ToggleOf(name);
        return t && t->isOn();
    }
    // Looks at the object's own flag only; a hidden parent does not count.
    bool Shown(const std::string& name) {
        GameObject* o = Get(name);
        return o && o->activeSelf();
    }

    GameObject* panel = nullptr;
};

// Each case starts from a rebuilt panel. This matters for the guard as well as for the choices: no
// answer to the create is delivered, so without the rebuild the second case would send nothing.
TEST_F(CreateRoomPanel, EachChoiceIsSentByteForByte) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;
        std::string line;
    };
    // Taps apply in order and the last one in a group wins. For example threePlayerToggle, pay2
    // and way3 give maxUsers 3, pay 2 and way 3, while play and loc keep their default 1. With
    // roomway4 picked, pay is sent as 4 whatever was tapped before or after it.
    const std::vector<Case> cases = {
        {"defaults", {}, CreateLine(4, 1, 1, 1, 1)},
        {"three players, 8 hands, 买嘴", {"threePlayerToggle", "pay2", "way3"}, CreateLine(3, 3, 2, 1, 1)},
        {"two players, 16 hands, 小包子, location, friend room",
         {"twoPlayerToggle", "pay4", "way6", "loc2", "roomway3"},
         CreateLine(2, 6, 4, 3, 2)},
        {"the last rule picked", {"way4", "way5"}, CreateLine(4, 5, 1, 1, 1)},
        {"four players again after three", {"threePlayerToggle", "fourPlayerToggle", "pay2"}, CreateLine(4, 1, 2, 1, 1)},
        {"AA room plays the third pay option", {"roomway4", "pay1"}, CreateLine(4, 1, 4, 4, 1)},
        {"AA room, 一二四, location", {"pay2", "roomway4", "way4", "loc2"}, CreateLine(4, 4, 4, 4, 2)},
        {"back from AA to an ordinary room", {"roomway4", "roomway1", "pay2"}, CreateLine(4, 1, 2, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // The server keeps the lines of earlier cases, so the wait is for one more than there
        // were.
        std::size_t before = server.Lines().size();
        for (const std::string& name : c.taps) EXPECT_TRUE(Tap(Get(name))) << name;
        ASSERT_TRUE(Tap(Get("SetBtn")));
        ASSERT_TRUE(server.WaitForLines(before + 1));
        EXPECT_EQ(server.Lines().back(), c.line);
        EXPECT_EQ(OnlineGameInfo::creatRoom.get(), "room_1001");
    }
}

TEST_F(CreateRoomPanel, TheAARoomForcesTheThirdPayOptionEveryFrame) {
    ASSERT_TRUE(Tap(Get("roomway4")));
    EXPECT_TRUE(On("pay4"));
    EXPECT_FALSE(On("pay1"));

    // the player picks another one: the next frame puts it back
    ASSERT_TRUE(Tap(Get("pay1")));
    EXPECT_TRUE(On("pay4"));
    EXPECT_FALSE(On("pay1"));
    // Sets the toggle directly, past the greyed state that a tap has to go through. The correction
    // comes with the next frame, so one frame has to run before the check.
    ToggleOf("pay2")->SetIsOn(true);
    h.Frames(1);
    EXPECT_TRUE(On("pay4"));
    EXPECT_FALSE(On("pay2"));

    // an ordinary room frees the choice
    ASSERT_TRUE(Tap(Get("roomway1")));
    ASSERT_TRUE(Tap(Get("pay2")));
    // Several frames, because a correction still running for the AA room would put pay4 back in
    // one of them.
    h.Frames(3);
    EXPECT_TRUE(On("pay2"));
    EXPECT_FALSE(On("pay4"));
}

TEST_F(CreateRoomPanel, ThePayOptionsTheAARoomForcesAreGreyedWhileItIsPicked) {
    struct Case {
        const char* kind;
        bool greyed;
    };
    // The AA room is entered twice and left once for each of the other kinds, so the options must
    // recover and grey again, not just change once.
    const Case cases[] = {{"roomway4", true}, {"roomway1", false}, {"roomway4", true}, {"roomway3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(Tap(Get(c.kind)));
        for (const char* pay : {"pay1", "pay2"}) {
            Toggle* t = ToggleOf(pay);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->IsInteractable(), !c.greyed) << pay;
            // the ring and the picture beside it fade together
            const float ring = t->targetGraphic.get()->EffectiveColor().a;
            const float label = Get(pay)->Find("juImage")->GetComponent<Image>()->EffectiveColor().a;
            // 0.75 separates the faded alpha from the full one. Comparing with `greyed` tests both
            // directions: faded while the AA room is picked, and clearly visible otherwise.
            EXPECT_EQ(ring < 0.75f, c.greyed) << pay << " ring " << ring;
            EXPECT_EQ(label < 0.75f, c.greyed) << pay << " label " << label;
        }
        // The forced option itself stays usable in every case.
        EXPECT_TRUE(ToggleOf("pay4")->IsInteractable());
    }
}

TEST_F(CreateRoomPanel, ASecondPressWhileACreateIsPendingSendsNothing) {
    ASSERT_TRUE(Tap(Get("SetBtn")));
    ASSERT_TRUE(Tap(Get("SetBtn")));
    // LinesAfterMarker returns everything sent since the test began. Its marker travels behind the
    // presses on the same socket, so a second create would be in the list by now.
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{CreateLine(4, 1, 1, 1, 1)});

    // a successful creation keeps the guard up
    ASSERT_TRUE(DeliverLine(R"({"method":"onCreateRoom","roomname":"room_1001","roomid":1,"basecoin":1,"roomcode":4321,"play":1})"));
    ASSERT_TRUE(Tap(Get("SetBtn")));
    // Still the one line from the start: the third press was swallowed after the success answer.
    EXPECT_EQ(LinesAfterMarker().size(), 1u);

    // a refusal lowers it, whatever the code
    std::size_t sent = 1;
    for (const char* code : {"1", "2", "3", "10", "12", "7"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(DeliverLine(std::string(R"({"method":"onCreateRoomError","message":")") + code + "\"}"));
        EXPECT_EQ(CreatRoomFuc::created.load(), 0);
        ASSERT_TRUE(Tap(Get("SetBtn")));
        ASSERT_TRUE(Tap(Get("SetBtn")));
        auto lines = LinesAfterMarker();
        // Each refusal code permits exactly one more create although the button is pressed twice.
        // The count goes from 1 to 7 over the six codes.
        ASSERT_EQ(lines.size(), ++sent);
        EXPECT_EQ(lines.back(), CreateLine(4, 1, 1, 1, 1));
    }

    // and so does opening the panel again
    Reopen();
    ASSERT_TRUE(Tap(Get("SetBtn")));
    EXPECT_EQ(LinesAfterMarker().size(), sent + 1);
}

TEST_F(CreateRoomPanel, OpeningPicksTheRoomKindOfTheLobbysChoice) {
    // 0 and 1 both lead to roomway1. The last entry comes after 4, so an AA choice left over from
    // the previous opening would show up here.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "roomway1"}, {1, "roomway1"}, {3, "roomway3"}, {4, "roomway4"}, {1, "roomway1"}};
    for (const auto& [clicked, expected] : cases) {
        SCOPED_TRACE(clicked);
        OnlineGameInfo::clickroomway = clicked;
        Reopen();
        // Checks all three kinds, so exactly the expected one may be on.
        for (const char* kind : {"roomway1", "roomway4", "roomway3"}) EXPECT_EQ(On(kind), expected == kind) << kind;
    }
}

TEST_F(CreateRoomPanel, SimpleCreateSendsFixedRulesWithoutTheGuard) {
    ASSERT_TRUE(Tap(Get("threePlayerToggle")));  // the panel's choices do not matter
    // Raises the guard, so the two simple creates below have to pass while a create is pending.
    ASSERT_TRUE(Tap(Get("SetBtn")));
    ASSERT_TRUE(Tap(Get("btnCreatSimple")));
    ASSERT_TRUE(Tap(Get("btnCreatSimple")));
    // Way 3 and play 5 are fixed for this button, and maxUsers is 4 although three players were
    // picked above.
    std::string simple = CreateLine(4, 3, 1, 5, 1);
    EXPECT_EQ(LinesAfterMarker(), (std::vector<std::string>{CreateLine(3, 1, 1, 1, 1), simple, simple}));
}

TEST_F(CreateRoomPanel, TheCreateIsLoggedWithoutItsPassword) {
    ASSERT_TRUE(Tap(Get("SetBtn")));
    ASSERT_TRUE(server.WaitForLines(1));
    std::string logged = CreateLine(4, 1, 1, 1, 1);
    // The search text includes both quotes, 6 characters in all. That way it finds the password
    // and not the 1001 at the end of room_1001, which has no quote in front.
    logged.replace(logged.find("\"1001\""), 6, "\"***\"");
    EXPECT_TRUE(h.log().Contains(logged)) << h.log().Joined();
}

TEST_F(CreateRoomPanel, TheOpenForOthersSwitchOfAnAgent) {
    OnlineGameInfo::agentid = 7;
    Reopen();
    ASSERT_TRUE(Shown("daiKaiRow"));
    // Three players are picked first, so the switch has to move the choice to four and not merely
    // leave the default.
    ASSERT_TRUE(Tap(Get("threePlayerToggle")));

    ASSERT_TRUE(Tap(Get("daiKaiFangToggle")));
    EXPECT_TRUE(On("fourPlayerToggle"));
    EXPECT_FALSE(Shown("threePlayerToggle"));
    EXPECT_FALSE(Shown("twoPlayerToggle"));
    EXPECT_TRUE(Shown("createBtn"));
    EXPECT_FALSE(Shown("SetBtn"));

    ASSERT_TRUE(Tap(Get("createBtn")));
    ASSERT_TRUE(server.WaitForLines(1));
    // The switch shows in the line as play 2, with four players.
    EXPECT_EQ(server.Lines().back(), CreateLine(4, 1, 1, 2, 1));

    ASSERT_TRUE(Tap(Get("daiKaiFangToggle")));
    EXPECT_TRUE(Shown("threePlayerToggle"));
    EXPECT_TRUE(Shown("twoPlayerToggle"));
    EXPECT_FALSE(Shown("createBtn"));
    EXPECT_TRUE(Shown("SetBtn"));
}

TEST_F(CreateRoomPanel, TheSwitchLeftOnIsOffWhenThePanelOpensAgain) {
    OnlineGameInfo::agentid = 7;
    Reopen();
    ASSERT_TRUE(Tap(Get("daiKaiFangToggle")));
    ASSERT_TRUE(Shown("createBtn"));
    // The switch is still on when the panel closes, so it is the reopening that must turn it off
    // and bring back the ordinary buttons.
    Reopen();
    EXPECT_FALSE(On("daiKaiFangToggle"));
    EXPECT_FALSE(Shown("createBtn"));
    EXPECT_TRUE(Shown("SetBtn"));
    EXPECT_TRUE(Shown("threePlayerToggle"));
}

TEST_F(CreateRoomPanel, ThePlayerWhoIsNoAgent) {
    OnlineGameInfo::agentid = 0;
    Reopen();
    EXPECT_FALSE(Shown("daiKaiRow"));

    // switched on anyway: four players, the create buttons as they were
    ASSERT_TRUE(Tap(Get("twoPlayerToggle")));
    // The row is hidden from this player and can't be tapped, so the toggle is set in code.
    ToggleOf("daiKaiFangToggle")->SetIsOn(true);
    EXPECT_TRUE(On("fourPlayerToggle"));
    EXPECT_FALSE(Shown("threePlayerToggle"));
    EXPECT_FALSE(Shown("twoPlayerToggle"));
    EXPECT_FALSE(Shown("createBtn"));
    EXPECT_TRUE(Shown("SetBtn"));

    OnlineGameInfo::agentid = 3;
    Reopen();
    EXPECT_TRUE(Shown("daiKaiRow"));
}

TEST_F(CreateRoomPanel, PayPicturesFollowThePlayerCount) {
    auto* switcher = panel->GetComponent<SwitchPlayersNumber>();
    ASSERT_NE(switcher, nullptr);
    ASSERT_EQ(switcher->juImage.size(), 3u);
    // Compares sprite pointers, not pixels, so each slot must hold the very object of that set.
    // The size check above keeps the indexes 0 to 2 in range.
    auto shows = [&](const std::vector<std::shared_ptr<Sprite>>& set) {
        for (std::size_t i = 0; i < 3; ++i) {
            Image* picture = switcher->juImage[i].get();
            if (!picture || picture->sprite() != set[i]) return false;
        }
        return true;
    };
    EXPECT_TRUE(shows(switcher->fourPlayers));
    ASSERT_TRUE(Tap(Get("threePlayerToggle")));
    EXPECT_TRUE(shows(switcher->fourLessPlayers));
    ASSERT_TRUE(Tap(Get("twoPlayerToggle")));
    // Two and three players share one set of pictures.
    EXPECT_TRUE(shows(switcher->fourLessPlayers));
    ASSERT_TRUE(Tap(Get("fourPlayerToggle")));
    EXPECT_TRUE(shows(switcher->fourPlayers));
    // If both sets began with the same sprite, the checks above could pass without any switch.
    EXPECT_NE(switcher->fourPlayers[0], switcher->fourLessPlayers[0]);
}

TEST_F(CreateRoomPanel, TheCloseButtonHidesThePanel) {
    ASSERT_TRUE(Tap(Get("btnClose")));
    EXPECT_FALSE(panel->activeSelf());
}

// Groups without a ToggleGroup, as a scene may wire them.
TEST_F(RoomPanelTest, TheLastToggleOnWinsAndNoneGivesZero) {
    GameObject* root = GameObject::Create("options", canvas);
    std::vector<CreatRoomFuc::ToggleSelect> group;
    for (int v : {5, 6, 7}) {
        auto* t = GameObject::Create("t" + std::to_string(v), root)->AddComponent<Toggle>();
        group.push_back({t, v});
    }
    // A null toggle must be skipped: its value 9 never comes out, although it stands last.
    group.push_back({nullptr, 9});  // a toggle that is gone
    h.Frames(1);
    EXPECT_EQ(CreatRoomFuc::Chosen(group), 0);
    group[0].toggle->SetIsOn(true);
    EXPECT_EQ(CreatRoomFuc::Chosen(group), 5);
    // 5 and 7 are now both on, and the later entry decides.
    group[2].toggle->SetIsOn(true);
    EXPECT_EQ(CreatRoomFuc::Chosen(group), 7);
    group[2].toggle->SetIsOn(false);
    group[1].toggle->SetIsOn(true);
    // With 7 off again, 5 and 6 are on and 6 is the later one.
    EXPECT_EQ(CreatRoomFuc::Chosen(group), 6);
}

TEST_F(RoomPanelTest, APanelWithoutTogglesSendsZeros) {
    // RoomPanelTest doesn't connect by itself, unlike the CreateRoomPanel fixture.
    ConnectNow();
    auto* fuc = GameObject::Create("bare", canvas)->AddComponent<CreatRoomFuc>();
    h.Frames(1);
    fuc->CreatRoom();
    ASSERT_TRUE(server.WaitForLines(1));
    // Every empty group counts as 0, while the name and password still come from the uid.
    EXPECT_EQ(server.Lines().back(), CreateLine(0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace mj::test
