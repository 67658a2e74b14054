// The recorded four-player hand, dropped at every step: the client signs in again, the server answers
// with the "onReLogin" of the hand so far, and the restored table must be the live table of that step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "support/hand_so_far.h"
#include "support/screen_shot.h"
#include "table/signed_in_table.h"
#include "table/table_state.h"
#include "table/tile_pieces.h"

namespace mj::test {
namespace {

constexpr int kOwnPos = 1;

// The table as a restore can give it back. The restore lays the own hand with its drawn tile sorted in one
// row, the others' hands face down in one row, and every discard in the discard rows: the newest one
// still shown big goes to the end of its row; before any hand end the seats show no total, the restore
// the server's totals.
TableState Settled(TableState t) {
    for (std::size_t pos = 0; pos < t.seats.size(); ++pos) {
        SeatState& s = t.seats[pos];
        s.hand.insert(s.hand.end(), s.drawn.begin(), s.drawn.end());
        s.drawn.clear();
        if (static_cast<int>(pos) == kOwnPos) {
            std::sort(s.hand.begin(), s.hand.end(),
                      [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        }
        s.discards.insert(s.discards.end(), s.shown.begin(), s.shown.end());
        s.shown.clear();
        if (s.score.empty()) s.score = "0";
    }
    return t;
}

// Before the deal a restore gives back the seats and their ready marks; the hand's labels and the dealer
// come with the deal, and a player whose ready request is still on its way is offered the button again.
struct Seating {
    std::vector<std::pair<std::string, bool>> seats;  // name and ready mark, by server seat
    bool operator==(const Seating&) const = default;
};
Seating SeatingOf(const TableState& t) {
    Seating out;
    for (const SeatState& s : t.seats) out.seats.emplace_back(s.name, s.ready);
    return out;
}
std::ostream& operator<<(std::ostream& os, const Seating& s) {
    for (const auto& [name, ready] : s.seats) os << " " << (name.empty() ? "-" : name) << (ready ? "(ready)" : "");
    return os;
}

// A recording and the number of its lines played before the drop.
using Step = std::tuple<std::string, int>;

class ReloginAtEveryStep : public SignedInTable, public ::testing::WithParamInterface<Step> {
protected:
    ReloginAtEveryStep() { SignedIn(); }
};

TEST_P(ReloginAtEveryStep, RestoresTheLiveTable) {
    const std::vector<RecordedLine> hand = LoadRecording(std::get<0>(GetParam()));
    const std::size_t step = static_cast<std::size_t>(std::get<1>(GetParam()));
    ASSERT_LE(step, hand.size());
    HandSoFar server_side(kUid);
    bool dealt = false;
    for (std::size_t i = 0; i < step; ++i) {
        server_side.Take(hand[i].line);
        dealt = dealt || MethodOf(hand[i].line) == "onStartGame";
    }
    ASSERT_FALSE(server_side.over()) << "step " << step << " is past the hand";

    // The live table just before the next line comes.
    Play(hand, 0, step);
    Pass(step < hand.size() ? hand[step].time - hand[step - 1].time : 1.0);
    const TableState live = Settled(ReadTable(*m, kOwnPos));

    DropUntilSignedInAgain();
    const std::string relogin = server_side.ReLogin();
    AnswerSignIn(relogin);
    Pass(1.0);
    const TableState restored = Settled(ReadTable(*m, kOwnPos));
    const std::string context = "after " + hand[step - 1].line + "\nonReLogin: " + relogin;
    if (dealt) {
        EXPECT_EQ(restored, live) << context << "\nrestored:" << restored << "\nlive:" << live;
        return;
    }
    EXPECT_EQ(SeatingOf(restored), SeatingOf(live)) << context;
    const bool ownReady = live.seats[kOwnPos].ready;
    const bool offered = std::find(restored.buttons.begin(), restored.buttons.end(), "ready") != restored.buttons.end();
    EXPECT_EQ(offered, !ownReady) << context;
}

// The restored table of the kong hand, drawn: every tile on the screen and the rows apart, as on the live table.
class RestoredTableLook : public SignedInTable {
protected:
    RestoredTableLook() { SignedIn(); }
    OffscreenView view{h, 1280, 720};
};

TEST_F(RestoredTableLook, TheKongHandComesBackWithItsMeldsInPlace) {
    ASSERT_TRUE(view.ok()) << view.error();
    const std::vector<RecordedLine> hand = LoadRecording("kong_hand.txt");
    HandSoFar server_side(kUid);
    for (const RecordedLine& line : hand) server_side.Take(line.line);
    Play(hand);
    Pass(1.0);
    {
        SCOPED_TRACE("live");
        ExpectTilesApart(1280, 720, 60);
    }
    ASSERT_TRUE(view.Shoot("relogin_kong_hand_live_1280x720.png"));
    DropUntilSignedInAgain();
    AnswerSignIn(server_side.ReLogin());
    Pass(1.0);
    {
        SCOPED_TRACE("restored");
        ExpectTilesApart(1280, 720, 60);
    }
    ASSERT_TRUE(view.Shoot("relogin_kong_hand_restored_1280x720.png"));
}

std::string StepName(const ::testing::TestParamInfo<Step>& info) {
    std::string file = std::get<0>(info.param);
    return file.substr(0, file.find('.')) + "_" + std::to_string(std::get<1>(info.param));
}

// Every step from the room join to the draw that wins.
INSTANTIATE_TEST_SUITE_P(FourPlayerHand, ReloginAtEveryStep,
                         ::testing::Combine(::testing::Values(std::string("four_player_hand.txt")), ::testing::Range(1, 33)),
                         StepName);
// A hand of every meld on every side of the table: pungs, concealed, exposed and added kongs.
INSTANTIATE_TEST_SUITE_P(KongHand, ReloginAtEveryStep,
                         ::testing::Combine(::testing::Values(std::string("kong_hand.txt")), ::testing::Range(1, 54)), StepName);

}  // namespace
}  // namespace mj::test
