// The draw, claim and ting buttons of the "game" scene: what the server's offers show, and the bytes each tap
// sends to the scripted loopback server, with the one-second lock, the kong choices and the debug auto-play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/type_scale.h"
#include "shared/const_info.h"
#include "table/seats/player_ui_item.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

// The tests play the server's part: they send an offer line, check which buttons it shows, tap one
// and compare the request that reaches the loopback server as exact text. The fixture joins a
// two-player room first, with the own player at position 0. Tap presses without letting time pass,
// Sent collects what arrived since its last call, and Unlock waits out the lock that a press sets.
// Kong candidates travel apart from the flags, in OnlineGameInfo::anbone, and some tests set them
// there directly.
const std::string kRoom =
    R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":1,"playway":1,"roomstatus":0,)"
    R"("other":[{"uid":1001,"isready":false,"index":0,"pos":0,"doubletype":0,"username":"me","head":"","credit":1,)"
    R"("readyrun":false,"readydismiss":false,"isowner":true},{"uid":2001,"isready":false,"index":1,"pos":1,)"
    R"("doubletype":0,"username":"p1","head":"","credit":1,"readyrun":false,"readydismiss":false,"isowner":false}]})";

// The drawn tile is fixed at 12, which the auto-play test later expects to see discarded. Position
// 0 is the own seat; another one makes it someone else's draw.
std::string Fetch(bool hu, bool angang, const std::string& anbones, int pos = 0) {
    return R"({"method":"ShowUserFetchCanOper","pos":)" + std::to_string(pos) + R"(,"boneVal":12,"hu":)" +
           (hu ? "true" : "false") + R"(,"angang":)" + (angang ? "true" : "false") +
           R"(,"bonelen":14,"left":50,"anbones":")" + anbones + R"(","flower":0})";
}

// There is no flag for passing: the pass button comes with the offer, as the ting test shows with
// a pung that may not be taken.
std::string Grab(bool hu, bool peng, bool gang) {
    return std::string(R"({"method":"ShowUserGrabCanOper","hu":)") + (hu ? "true" : "false") + R"(,"peng":)" +
           (peng ? "true" : "false") + R"(,"gang":)" + (gang ? "true" : "false") + "}";
}

// Member order matters because the lines are compared as text: here "method" comes before
// "boneval", in GrabAnswer after it.
const std::string kSelfHu = R"({"way":1,"method":"responseUserSelfOp","directTo":"main","boneval":0})";
const std::string kSelfPass = R"({"way":0,"method":"responseUserSelfOp","directTo":"main","boneval":0})";
std::string SelfKong(int tile) {
    return R"({"way":2,"method":"responseUserSelfOp","directTo":"main","boneval":)" + std::to_string(tile) + "}";
}
// The codes for a claim are 0 pass, 1 win, 2 kong and 3 pung. The tile is 0 even for a kong,
// unlike SelfKong, which must name its tile.
std::string GrabAnswer(int way) {
    return R"({"way":)" + std::to_string(way) + R"(,"boneval":0,"method":"responseUserGrab","directTo":"main"})";
}

class Options : public TableTest {
protected:
    Options() { Send(kRoom); }
    // autoOut is static and outlives the test. Resetting it here works even when an assertion ends
    // the test early, so the next test does not start with auto-play on.
    ~Options() override { ConstInfo::autoOut = false; }

    // True means that the tap hit the button, not that a request went out: a press during the lock
    // hits as well. The frame has a zero time step, so tapping uses up none of the lock's second.
    bool Tap(const Handle<GameObject>& o) {
        if (!o.get()) return false;
        bool hit = EventSystem::Get().TapObject(o.get());
        h.engine().StepFrames(1, 0.0f);
        return hit;
    }
    // The table's requests sent since the last call, marker lines and the
    // server-answered keep-alive left out.
    std::vector<std::string> Sent() {
        // The marker follows the requests on the same connection, so once the server has it, what
        // was sent before has arrived too. That lets a test prove that nothing was sent without
        // waiting for a timeout. The counter and the closing brace keep marker 1 from matching
        // marker 10.
        std::string marker = R"({"method":"marker","n":)" + std::to_string(++markers_) + "}";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        std::vector<std::string> all = server.Lines(), out;
        for (std::size_t i = read_; i < all.size(); ++i) {
            // Reading stops at the marker and the next call starts behind it, so a request is
            // reported once.
            if (all[i] == marker) {
                read_ = i + 1;
                break;
            }
            // Searches the whole line because "method" stands at different places in the requests.
            if (all[i].find("\"method\":\"response") != std::string::npos &&
                all[i].find("responseHeart") == std::string::npos) {
                out.push_back(all[i]);
            }
        }
        return out;
    }
    // Slightly more than the one-second lock, so the next press counts.
    void Unlock() { Pass(1.05); }

    int markers_ = 0;
    // Index into server.Lines() of the first line that Sent has not yet looked at.
    std::size_t read_ = 0;
};

TEST_F(Options, EveryButtonSendsItsRequestByteForByte) {
    struct Case {
        const char* name;
        std::string offer;                       // what the server offers first
        std::string anbone;                      // the kong candidates then
        // A function, not a handle, so the button is looked up after the offer has been handled
        // and not while the table of cases is built.
        std::function<Handle<GameObject>(UIManager&)> button;
        std::vector<std::string> sent;
    };
    // The candidate text may end in "=" or not: "12=" and "15" both count as one candidate and
    // bring the single kong button. "12=15" gives two choices, and the one at index 1 sends 15.
    const std::vector<Case> cases{
        {"self-draw win", Fetch(true, false, ""), "", [](UIManager& u) { return u.fetchHuBtn; }, {kSelfHu}},
        {"single kong, trailing =", Fetch(false, true, "12="), "12=", [](UIManager& u) { return u.fetchAngangBtn; },
         {SelfKong(12)}},
        {"single kong, bare code", Fetch(false, true, "15"), "15", [](UIManager& u) { return u.fetchAngangBtn; },
         {SelfKong(15)}},
        {"pass on a draw", Fetch(true, false, ""), "", [](UIManager& u) { return u.fetchGiveupBtn; }, {kSelfPass}},
        {"second kong choice", Fetch(true, true, "12=15"), "12=15",
         [](UIManager& u) { return u.anGangSelects[1]; }, {SelfKong(15)}},
        {"claim win", Grab(true, false, false), "", [](UIManager& u) { return u.huBtn; }, {GrabAnswer(1)}},
        {"claim kong", Grab(false, false, true), "", [](UIManager& u) { return u.gangBtn; }, {GrabAnswer(2)}},
        {"claim pung", Grab(false, true, false), "", [](UIManager& u) { return u.pengBtn; }, {GrabAnswer(3)}},
        {"claim pass", Grab(false, true, true), "", [](UIManager& u) { return u.giveUpBtn; }, {GrabAnswer(0)}},
        {"ting", R"({"method":"ShowUserCanTing","bone":3})", "", [](UIManager& u) { return u.tingBtn; },
         {R"({"method":"responseTing","directTo":"main"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(c.offer);
        // Only a draw offer carries candidates, so the claim and ting rows skip this check.
        if (MethodOf(c.offer) == "ShowUserFetchCanOper") {
            EXPECT_EQ(OnlineGameInfo::anbone.get(), c.anbone);
        }
        Handle<GameObject> b = c.button(*m);
        ASSERT_TRUE(Shown(b));
        EXPECT_GE(b.get()->size().y, ui::kMinHitHeight);
        EXPECT_TRUE(Tap(b));
        // Compares the whole list, so a second or unexpected request fails too.
        EXPECT_EQ(Sent(), c.sent);
        // Without the wait the next row's press would fall into this row's lock and send nothing.
        Unlock();
    }
}

TEST_F(Options, OffersShowTheirButtons) {
    // Win and kong with candidates 12 and 15: win, pass and two choices named by the codes; no single kong.
    Send(Fetch(true, true, "12=15"));
    EXPECT_TRUE(Shown(m->fetchHuBtn));
    EXPECT_TRUE(Shown(m->fetchGiveupBtn));
    EXPECT_FALSE(Shown(m->fetchAngangBtn));
    ASSERT_GE(m->anGangSelects.size(), 2u);
    EXPECT_TRUE(Shown(m->anGangSelects[0]));
    // The choice button is named after its tile code, and the same code is what the tap sends
    // further down.
    EXPECT_EQ(m->anGangSelects[0].get()->name(), "12");
    EXPECT_EQ(m->anGangSelects[1].get()->name(), "15");
    EXPECT_FALSE(Shown(m->anGangSelects[2]));
    // Pass with two candidates brings the choices back and sends nothing; a second press in 1 s does nothing.
    EXPECT_TRUE(Tap(m->fetchGiveupBtn));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Shown(m->anGangSelects[1]));
    EXPECT_FALSE(Shown(m->fetchAngangBtn));
    EXPECT_TRUE(Tap(m->anGangSelects[0]));
    // The press on the choice hit, but the pass just before it still holds the lock, though that
    // pass sent nothing. After Unlock the same press goes through.
    EXPECT_TRUE(Sent().empty());
    Unlock();
    EXPECT_TRUE(Tap(m->anGangSelects[0]));
    EXPECT_EQ(Sent(), std::vector<std::string>{SelfKong(12)});
    Unlock();

    // Another seat's draw hides the own buttons and runs the option logic with its flags.
    Send(Fetch(false, false, "", 1));
    EXPECT_FALSE(Shown(m->fetchHuBtn));
    EXPECT_FALSE(Shown(m->anGangSelects[0]));
    // The next table message hides what a pass left.
    Send(Grab(true, true, true));
    EXPECT_TRUE(Shown(m->huBtn) && Shown(m->pengBtn) && Shown(m->gangBtn) && Shown(m->giveUpBtn));
    Send(R"({"method":"ShowUserFetchCanOper","pos":1,"boneVal":-1,"hu":false,"angang":false,"bonelen":14,"left":49,"anbones":"","flower":0})");
    // False for the whole "or" means that all four claim buttons are hidden.
    EXPECT_FALSE(Shown(m->huBtn) || Shown(m->pengBtn) || Shown(m->gangBtn) || Shown(m->giveUpBtn));
}

TEST_F(Options, TwoQuickPressesSendOneRequest) {
    Send(Grab(false, true, false));
    EXPECT_TRUE(Tap(m->pengBtn));
    EXPECT_TRUE(Tap(m->pengBtn));
    EXPECT_EQ(Sent(), std::vector<std::string>{GrabAnswer(3)});
    // The lock is one static flag, so it does not belong to a single button.
    EXPECT_FALSE(UIManager::canClick);
    Pass(0.9);
    EXPECT_TRUE(Tap(m->pengBtn));
    EXPECT_TRUE(Sent().empty());
    // A swallowed press must not restart the lock. The first press was 0.9 + 0.2 = 1.1 s ago, so
    // the lock is open; had the press at 0.9 s started it anew, it would hold until 1.9 s.
    Pass(0.2);
    EXPECT_TRUE(UIManager::canClick);
    EXPECT_TRUE(Tap(m->pengBtn));
    EXPECT_EQ(Sent(), std::vector<std::string>{GrabAnswer(3)});
}

TEST_F(Options, APlayerWhoDeclaredTingMayNotPung) {
    Send(R"({"method":"ShowUserTing","pos":0})");
    ASSERT_TRUE(Seat(0)->plate()->tingIcon.get()->activeSelf());
    Send(Grab(false, true, false));
    // The server offered the pung, so it is the table that holds it back, because of the ting mark
    // on the own seat.
    EXPECT_FALSE(Shown(m->pengBtn));
    EXPECT_TRUE(Shown(m->giveUpBtn));
    // A win is still offered, and it closes the ting offer.
    Send(R"({"method":"ShowUserCanTing","bone":3})");
    // Called directly, without a server line. After the leading {} the flags stand in the order
    // win, pung, kong.
    m->ShowGrabOper(ShowUserGrabCanOper{{}, true, false, false});
    EXPECT_TRUE(Shown(m->huBtn));
    EXPECT_FALSE(Shown(m->tingBtn));
    EXPECT_FALSE(Shown(m->tingCancelBtn));
}

TEST_F(Options, TheOwnTingGreysTheHandAndClosesTheOffer) {
    Seat(0)->bones = "1=2=3=4=5=6=7=8=9=10=11=12=13";
    Seat(0)->InitHandCard();
    Pass(1.1);
    Send(R"({"method":"ShowUserCanTing","bone":3})");
    ASSERT_TRUE(Shown(m->tingBtn));
    EXPECT_TRUE(Tap(m->tingBtn));
    EXPECT_EQ(Sent(), std::vector<std::string>{R"({"method":"responseTing","directTo":"main"})"});
    Send(R"({"method":"ShowUserTing","pos":0})");
    EXPECT_FALSE(Shown(m->tingBtn));
    EXPECT_FALSE(Shown(m->tingCancelBtn));
    EXPECT_TRUE(Seat(0)->plate()->tingIcon.get()->activeSelf());
    int greyed = 0;
    for (GameObject* t : Seat(0)->gameObject()->Find("hand_root")->Children()) {
        Image* face = t->GetComponentInChildren<Image>(true);
        // A greyed tile is told by its tint: the red part of the face colour drops below 0.9,
        // where an untinted face has 1.
        if (face && face->color().r < 0.9f) ++greyed;
    }
    // The hand has 13 tiles and none freshly drawn, so the whole hand is grey.
    EXPECT_EQ(greyed, 13);
    // Another seat's ting marks only that seat.
    Send(R"({"method":"ShowUserTing","pos":1})");
    EXPECT_TRUE(Seat(1)->plate()->tingIcon.get()->activeSelf());
}

TEST_F(Options, TheDealersKongOffersTheChoiceAndSendsTheChosenTile) {
    // A dealt hand of 14 with two kong candidates: the choice, not a bare kong button.
    OnlineGameInfo::anbone = "12=15";
    // Takes no flags or tiles; the choice rests on the candidates stored just above.
    m->StartShowGang();
    EXPECT_FALSE(Shown(m->fetchAngangBtn));
    EXPECT_TRUE(Shown(m->anGangSelects[1]));
    EXPECT_TRUE(Shown(m->fetchGiveupBtn));
    EXPECT_TRUE(Tap(m->anGangSelects[1]));
    EXPECT_EQ(Sent(), std::vector<std::string>{SelfKong(15)});
    Unlock();
    // One candidate: the kong button, which names it.
    m->HideFetchBtn();
    OnlineGameInfo::anbone = "7";
    m->StartShowGang();
    EXPECT_TRUE(Shown(m->fetchAngangBtn));
    EXPECT_TRUE(Tap(m->fetchAngangBtn));
    EXPECT_EQ(Sent(), std::vector<std::string>{SelfKong(7)});
}

TEST_F(Options, AutoPlayPassesClaimsAndDiscardsTheDrawnTile) {
    ConstInfo::autoOut = true;
    Send(Grab(true, true, false));
    // No button was tapped: auto-play answers the claim itself, and with a pass even though a win
    // was on offer.
    EXPECT_EQ(Sent(), std::vector<std::string>{GrabAnswer(0)});
    Unlock();
    Send(Fetch(false, false, ""));
    // The discarded tile is the 12 that Fetch announces as drawn.
    EXPECT_EQ(Sent(), std::vector<std::string>{R"({"boneVal":12,"method":"responseUserOutBone","directTo":"main"})"});
}

TEST_F(Options, ReloginOptionsFollowThePendingTile) {
    // A claim pending on a tile on the table.
    m->ShowGrabOperRelogin(ShowUserGrabCanOper{{}, false, true, false}, 17);
    EXPECT_TRUE(Shown(m->pengBtn));
    EXPECT_TRUE(Shown(m->giveUpBtn));
    EXPECT_FALSE(Shown(m->fetchHuBtn));
    m->HideGrabOper();
    // The own draw pending: win and the kong candidates.
    OnlineGameInfo::anbone = "9";
    // Opened on purpose, so the check below proves that restoring the options closes the ting
    // offer.
    m->ShowTingBtn();
    m->ShowGrabOperRelogin(ShowUserGrabCanOper{{}, true, false, false}, 0);
    EXPECT_TRUE(Shown(m->fetchHuBtn));
    // The kong flag passed in is false; the button comes from the stored candidate "9".
    EXPECT_TRUE(Shown(m->fetchAngangBtn));
    EXPECT_TRUE(Shown(m->fetchGiveupBtn));
    EXPECT_FALSE(Shown(m->tingBtn));
    EXPECT_FALSE(Shown(m->pengBtn));
}

}  // namespace
}  // namespace mj::test
