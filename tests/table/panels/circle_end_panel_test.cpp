// The circle end through the real dispatch of the "game" scene: labels, totals, creator, leave and winner marks, the continue button and the result toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "table/base/table_hooks.h"
#include "table/panels/circle_end_panel.h"
#include "table/panels/result_toggle_btn.h"
#include "table/result_fixture.h"

namespace mj::test {
namespace {

// The line carries nothing but the method name, so the totals, labels and marks the panel shows
// have to come from what the client already holds: the seats' texts and OnlineGameInfo.
const std::string kCircleEnd = R"({"method":"onRoomCircleEnd"})";

// Each test seats players, sets the room's state and lets the server line open the panel. Seat and
// the OnlineGameInfo fields come before Open, because the panel is read as soon as Open returns.
// RowOf and Winners then look at the rows by player name, so no test depends on which row a player
// lands in.
class CircleEnd : public QuietTable {
protected:
    // Seats the first `players` of the four and writes the totals into their seats' score texts.
    void Seat(int players, const std::vector<std::string>& totals) {
        // kJoin already seats two players, so 2 players need one line, 3 need two and 4 need
        // three.
        std::vector<std::string> lines = {kJoin};
        if (players > 2) lines.push_back(kJoin3);
        if (players > 3) lines.push_back(kJoin4);
        Send(lines);
        for (PlayerNode* seat : m->Seats()) {
            // The totals are indexed by server seat, not by the order of Seats(). The cast also
            // drops a negative pos: as a size_t it is huge and fails the bound check.
            std::size_t pos = static_cast<std::size_t>(seat->pos);
            if (pos < totals.size() && seat->scoreText.get()) seat->scoreText->SetText(totals[pos]);
        }
    }
    CircleEndPanel* Open() {
        Send(kCircleEnd);
        // The two waits bracket the delay: 0.2 s before its end the panel must still be hidden,
        // and 0.1 s after it the panel must be up. A shorter or longer delay in the client fails
        // one of the two checks.
        Idle(UIManager::kCircleEndDelay - 0.2);
        EXPECT_FALSE(Shown(m->circleEndPanel));
        Idle(0.3);
        EXPECT_TRUE(Shown(m->circleEndPanel));
        EXPECT_TRUE(OnlineGameInfo::isOnRoomCircleEnd.load());
        // Null when the panel object or its component is missing, so callers assert on the result
        // before they read rows.
        return m->circleEndPanel.get() ? m->circleEndPanel->GetComponent<CircleEndPanel>() : nullptr;
    }
    // The row of the player named `name`, or null.
    const CircleEndPanel::PlayerEndItem* RowOf(CircleEndPanel* p, const std::string& name) {
        // The result points into p->players and holds only as long as that list is left alone.
        // Rows without a name text are skipped.
        for (const auto& row : p->players) {
            if (row.name.get() && row.name->text() == name) return &row;
        }
        return nullptr;
    }
    std::vector<std::string> Winners(CircleEndPanel* p) {
        std::vector<std::string> out;
        for (const auto& row : p->players) {
            // activeInHierarchy leaves out a win mark that is switched on inside a hidden row.
            if (row.win.get() && row.win->activeInHierarchy()) out.push_back(row.name->text());
        }
        // Sorted by name, as the expected list is, so the comparison ignores row order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CircleEnd, WinnerIsTheHighestTotalOfTheSeatsShown) {
    struct Case {
        int players;
        std::vector<std::string> totals;  // by server seat
        std::vector<std::string> winners;
    };
    // Equal highest totals all win: with 10, -10, 10, -10 the seats 0 and 2 are both marked. In
    // the three-player cases every real total is negative, so -2 has to win; a maximum that
    // started from 0, or that took in the empty seat's "50" or "0", would mark nobody or the wrong
    // row.
    const std::vector<Case> cases = {
        {4, {"30", "-10", "-10", "-10"}, {"老王"}},
        {4, {"10", "-10", "10", "-10"}, {"老王", "阿梅"}},
        // the empty seat's "50" is not a player's
        {3, {"-5", "-3", "-2", "50"}, {"阿梅"}},
        {3, {"-5", "-3", "-2", "0"}, {"阿梅"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + c.totals[0] + " " + c.totals[1] + " " + c.totals[2]);
        // Every case starts from a newly loaded table, so no marks or totals carry over. m has to
        // be fetched again, as the old pointer belongs to the scene just replaced.
        h.engine().scenes().LoadSceneNow("game");
        h.Frames(1);
        m = UIManager::_instance;
        ASSERT_NE(m, nullptr);
        // Puts the stray total in place before the join lines arrive, so the empty seat has a
        // number to be ignored.
        if (c.players < 4) {
            for (PlayerNode* seat : m->Seats()) {
                if (seat->pos == 3 && seat->scoreText.get()) seat->scoreText->SetText(c.totals[3]);
            }
        }
        Seat(c.players, c.totals);
        CircleEndPanel* p = Open();
        ASSERT_NE(p, nullptr);
        std::vector<std::string> expected = c.winners;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Winners(p), expected);
        int shownRows = 0;
        // The quit mark's parent is the row object itself, so this counts rows shown, whether or
        // not their quit marks are on.
        for (const auto& row : p->players) shownRows += row.quit->parent()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownRows, c.players);
    }
}

TEST_F(CircleEnd, LabelsTotalsCreatorAndLeaveMarks) {
    OnlineGameInfo::roomcode = 777888;
    Seat(4, {"25", "-5", "-10", "-10"});
    OnlineGameInfo::way = 4;
    OnlineGameInfo::pay = 2;
    OnlineGameInfo::maxPlayer = 4;
    // 1002 is the uid of 老王 in kJoin, so his row alone is expected to carry the creator mark.
    OnlineGameInfo::MasterUid = 1002;
    OnlineGameInfo::playway = 1;
    if (Text* t = m->roomCodeText.get()) t->SetText("777888");
    CircleEndPanel* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextOf(p->room), "777888");
    EXPECT_EQ(TextOf(p->way), "石家庄麻将");
    EXPECT_EQ(TextOf(p->pay), "玩二圈");
    // Compared with the table's own texts instead of fixed words: the panel must repeat what the
    // table shows at that moment.
    EXPECT_EQ(TextOf(p->ju), TextOf(m->boardNumText));
    EXPECT_EQ(TextOf(p->quan), TextOf(m->ling));
    const auto* creator = RowOf(p, "老王");
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(TextOf(creator->score), "25");
    EXPECT_TRUE(creator->creatorImg->activeSelf());
    const auto* other = RowOf(p, "阿梅");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TextOf(other->score), "-10");
    EXPECT_FALSE(other->creatorImg->activeSelf());
    EXPECT_TRUE(p->continuebtn->gameObject()->activeSelf());

    // a leave vote while the panel is open marks that player's row
    EXPECT_FALSE(other->quit->activeSelf());
    // The hook takes a player name, not a seat or uid, so the row is found by its name text; the
    // other row checked must stay unmarked.
    TableHooks::circleEndShowQuit("阿梅");
    EXPECT_TRUE(other->quit->activeSelf());
    EXPECT_FALSE(creator->quit->activeSelf());

    // continue opens the pay choice, which sends the chosen way
    GameObject* cont = p->continuebtn->gameObject();
    ASSERT_TRUE(EventSystem::Get().TapObject(cont));
    h.Frames(2);
    EXPECT_TRUE(Shown(m->continuePanel));
    EXPECT_FALSE(Shown(m->circleEndPanel));
}

TEST_F(CircleEnd, PayLabelsByLengthAndSeats) {
    struct Case {
        int pay, maxPlayer;
        const char* text;
    };
    // With four players the length is told in circles: 1, 2 and 4 have their own words. With three
    // or two it is told in hands, four for each step of pay: 1 gives 4, 2 gives 8, 4 gives 16. A
    // pay with no label, such as 3, gives an empty text.
    for (Case c : {Case{1, 4, "玩一圈"}, Case{2, 4, "玩二圈"}, Case{4, 4, "玩一将"}, Case{1, 3, "玩4局"},
                   Case{2, 3, "玩8局"}, Case{4, 2, "玩16局"}, Case{3, 4, ""}}) {
        EXPECT_EQ(CircleEndPanel::PayText(c.pay, c.maxPlayer), c.text) << c.pay << " " << c.maxPlayer;
    }
}

TEST_F(CircleEnd, AgentRoomShowsNoCreatorAndNoContinue) {
    Seat(4, {"1", "2", "3", "4"});
    OnlineGameInfo::playway = 2;
    // The creator's uid still matches a seated player, so it is playway 2 that has to keep the
    // mark and the continue button away.
    OnlineGameInfo::MasterUid = 1002;
    CircleEndPanel* p = Open();
    ASSERT_NE(p, nullptr);
    for (const auto& row : p->players) EXPECT_FALSE(row.creatorImg->activeSelf());
    EXPECT_FALSE(p->continuebtn->gameObject()->activeSelf());
}

TEST_F(CircleEnd, ToggleReopensTheLastResultPanelAndTheCircleEnd) {
    Seat(4, {"0", "0", "0", "0"});
    GameObject* toggleObject = m->resultToggleBtn.get();
    ASSERT_NE(toggleObject, nullptr);
    auto* toggle = toggleObject->GetComponent<ResultToggleBtn>();
    ASSERT_NE(toggle, nullptr);
    toggleObject->SetActive(true);
    struct Case {
        int roomway;
        Handle<GameObject> shown;
    };
    // Room ways 2 and 3 share one panel, and 4 to 6 take theirs from the toggle's own handles. Way
    // 0 has an empty handle: the tap must open nothing.
    const std::vector<Case> cases = {{1, m->tuidaohuResultPanel}, {2, m->resultPanel}, {3, m->resultPanel},
                                     {4, toggle->sjzPanel},       {5, toggle->xiaohuaPanel}, {6, toggle->xiaobaoziPanel},
                                     {0, Handle<GameObject>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE("roomway " + std::to_string(c.roomway));
        // All three are closed before each tap, so the count below sees only what this tap opened.
        // For ways 5 and 6 the count can reach one only if their handles name one of these three
        // objects.
        for (GameObject* panel : {m->tuidaohuResultPanel.get(), m->resultPanel.get(), toggle->sjzPanel.get()}) {
            panel->SetActive(false);
        }
        OnlineGameInfo::roomway = c.roomway;
        ASSERT_TRUE(EventSystem::Get().TapObject(toggleObject));
        h.Frames(2);
        int open = 0;
        for (GameObject* panel : {m->tuidaohuResultPanel.get(), m->resultPanel.get(), toggle->sjzPanel.get()}) {
            open += panel->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(open, c.shown.get() ? 1 : 0);
        if (c.shown.get()) {
            EXPECT_TRUE(c.shown->activeSelf());
        }
        EXPECT_FALSE(Shown(m->circleEndPanel));
    }
    // Up to here the circle end stayed hidden on every tap; with the flag set, the same toggle
    // brings it up.
    OnlineGameInfo::isOnRoomCircleEnd = true;
    toggle->TogglePanel();
    EXPECT_TRUE(Shown(m->circleEndPanel));
}

}  // namespace
}  // namespace mj::test
