// The seat: the deal (the dealer's 14th tile, short and trailing-"=" deals), sorting, removing discards,
// ready hands, re-login hands, marks and badges, and voice clips over loopback HTTP.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "connection/socket/queue_holders.h"
#include "connection/socket/test_loom.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/wav_bytes.h"
#include "table/seat_fixture.h"

namespace mj::test {
namespace {

// The tests use two ways to fill a hand. A live deal sets bones and calls InitHandCard, which
// sorts about a second later; a re-login calls InitHandCardImmediate or InitCardOther, with a much
// shorter sort delay. Results are read from the names and number of children under the hand and
// drawn-tile roots, and h.Advance moves game time past the sorts.
class PlayerNodeTest : public SeatTable {};

TEST_F(PlayerNodeTest, OwnDealOf14PutsTheLastTileInTheDrawnSlotAndSortsTheHandOneSecondLater) {
    SeatAll();
    seat(0)->bones = "9=3=27=1=5=5=12=30=2=8=19=33=4=7";
    seat(0)->InitHandCard();
    // Thirteen tiles lie in the order of the text until the sort; the fourteenth, 7, goes to the
    // slot and is never sorted in.
    EXPECT_EQ(Names(hand(0)), Codes({9, 3, 27, 1, 5, 5, 12, 30, 2, 8, 19, 33, 4}));
    EXPECT_EQ(Names(fetch(0)), Codes({7}));
    // 0.9 s and then 0.2 s more bracket the one-second delay.
    h.Advance(0.9);
    EXPECT_EQ(Names(hand(0)).front(), "9");  // not yet sorted
    h.Advance(0.2);
    EXPECT_EQ(Names(hand(0)), Codes({1, 2, 3, 4, 5, 5, 8, 9, 12, 19, 27, 30, 33}));
    EXPECT_EQ(Names(fetch(0)), Codes({7}));
}

TEST_F(PlayerNodeTest, DealTextsWithMissingOrBadEntriesDealWhatIsPresent) {
    struct Case {
        const char* bones;
        std::vector<std::string> hand;
        std::vector<std::string> drawn;
    };
    // Empty and non-numeric entries are dropped before counting. A trailing "=" after 13 codes
    // therefore adds no fourteenth tile, and one after 14 codes still leaves 14 in the slot. With
    // 16 codes the hand keeps the first 13 and the slot stays empty.
    const Case cases[] = {
        {"1=2=3=4=5=6=7=8=9=10=11=12=13", Codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), {}},
        {"1=2=3=4=5=6=7=8=9=10=11=12=13=", Codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), {}},
        {"1=2=3=4=5=6=7=8=9=10=11=12=13=14=", Codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), Codes({14})},
        {"4=2=", Codes({2, 4}), {}},
        {"1==x=3", Codes({1, 3}), {}},
        {"=", {}, {}},
        {"1=2=3=4=5=6=7=8=9=10=11=12=13=14=15=16", Codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), {}},
    };
    SeatAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bones);
        // InitHandCard runs again on the same seat, so the tiles of the previous case are removed
        // first.
        seat(0)->ClearAllCard();
        seat(0)->bones = c.bones;
        seat(0)->InitHandCard();
        // Past the one-second sort, which is why "4=2=" is expected as 2, 4.
        h.Advance(1.1);
        EXPECT_EQ(Names(hand(0)), c.hand);
        EXPECT_EQ(Names(fetch(0)), c.drawn);
    }
}

TEST_F(PlayerNodeTest, OtherSeatsGetBacksTheDealerFourteenAndAnEmptySeatNothing) {
    Seat(0, 100, "自己");
    Seat(1, 101, "下家");
    Seat(3, 103, "上家");  // seat 2 stays empty: no plate
    h.Frames(1);
    // Seat 3 is the dealer. It has the same text "13" as the others but gets one tile more, and
    // that tile lies in the row, not in the drawn slot as it does for the own seat.
    OnlineGameInfo::zjidx = 3;
    for (int i = 1; i < 4; ++i) seat(i)->bones = "13";
    for (int i = 1; i < 4; ++i) seat(i)->InitHandCard();
    EXPECT_EQ(hand(1)->childCount(), 13);
    EXPECT_EQ(hand(2)->childCount(), 0);
    EXPECT_EQ(hand(3)->childCount(), 14);
    EXPECT_EQ(fetch(3)->childCount(), 0);
    // a face-down row is never reordered
    auto before = hand(1)->Children();
    seat(1)->SortCard();
    // Compares the objects themselves, not their names, so swapping two identical backs would fail
    // too.
    EXPECT_EQ(hand(1)->Children(), before);
}

TEST_F(PlayerNodeTest, FourteenTileDealWithConcealedKongChoicesStartsTheOffer) {
    SeatAll();
    int offers = 0;
    TableHooks::startShowGang.Set([&] { ++offers; });
    // The four 1s are in the hand both times; only anbone changes. The second deal, with anbone
    // cleared, must leave the count at 1, so the offer follows the server's choices and not the
    // tiles alone.
    seat(0)->bones = "1=1=1=1=2=3=4=5=6=7=8=9=10=11";
    OnlineGameInfo::anbone = std::string("1");
    seat(0)->InitHandCard();
    EXPECT_EQ(offers, 1);
    seat(0)->ClearAllCard();
    OnlineGameInfo::anbone = std::string();
    seat(0)->InitHandCard();
    EXPECT_EQ(offers, 1);
}

TEST_F(PlayerNodeTest, DestroyHandCardPrefersTheDrawnTile) {
    SeatAll();
    // There is a 5 in the hand and another as the fourteenth tile. The first removal has to empty
    // the slot and leave 13 in the hand; the second finds the slot empty and takes the 5 from the
    // hand, leaving 12.
    seat(0)->bones = "5=1=2=3=4=6=7=8=9=10=11=12=13=5";
    seat(0)->InitHandCard();
    seat(0)->destoryCardStr = "5";
    seat(0)->DestroyHandCard();
    EXPECT_EQ(fetch(0)->childCount(), 0);
    EXPECT_EQ(hand(0)->childCount(), 13);
    seat(0)->DestroyHandCard();
    EXPECT_EQ(hand(0)->childCount(), 12);
    seat(0)->destoryCardStr = "40";
    seat(0)->DestroyHandCard();  // held nowhere: nothing
    EXPECT_EQ(hand(0)->childCount(), 12);
    seat(1)->InitCardOther(3);
    // Backs have no code to match, so the call takes one tile, whichever it is.
    seat(1)->DestroyHandCardOther();
    EXPECT_EQ(hand(1)->childCount(), 2);
    // InitCardOther replaces the row: if it added to the 2 tiles left, one would remain after the
    // removal. On the empty row the removal does nothing.
    seat(1)->InitCardOther(0);
    seat(1)->DestroyHandCardOther();
    EXPECT_EQ(hand(1)->childCount(), 0);
}

// Both the tap component and, where there is one, the event trigger must be enabled; switching off
// either counts as locked.
bool Playable(GameObject* tile) {
    auto* tap = tile->GetComponent<TapMajiang_2D>();
    auto* trigger = tile->GetComponent<EventTrigger>();
    return tap && tap->enabled() && (!trigger || trigger->enabled());
}

// There is no null check, so it is for tiles that have an Image below them, such as the face-up
// tiles of the own seat.
Color FaceColor(GameObject* tile) { return tile->GetComponentInChildren<Image>(true)->color(); }

TEST_F(PlayerNodeTest, TingGreysAndLocksTheHandButNotTheDrawnTile) {
    SeatAll();
    // Two 7s lie in the hand, second and fourth, and 20 is drawn. Ting("7") must move a single 7
    // to the end and leave it playable; the other 7 turns grey with the rest.
    seat(0)->bones = "1=7=3=7=5=6=2=8=9=10=11=12=13=20";
    seat(0)->InitHandCard();
    // Far less than the sort delay, so Ting works here on a hand still in deal order.
    h.Frames(2);
    seat(0)->Ting("7");
    const auto names = Names(hand(0));
    EXPECT_EQ(names.back(), "7");
    int unlocked = 0;
    for (GameObject* tile : hand(0)->Children()) {
        if (Playable(tile)) {
            ++unlocked;
            EXPECT_EQ(tile, hand(0)->Children().back());
            EXPECT_EQ(FaceColor(tile), (Color{1, 1, 1, 1}));
        } else {
            EXPECT_EQ(FaceColor(tile), (Color{0.5f, 0.5f, 0.5f, 1}));
        }
    }
    EXPECT_EQ(unlocked, 1);  // only the first "7"
    GameObject* drawn = fetch(0)->GetChild(0);
    EXPECT_TRUE(Playable(drawn));
    EXPECT_EQ(FaceColor(drawn), (Color{1, 1, 1, 1}));
}

TEST_F(PlayerNodeTest, RestoredReadyHandWhoseCountIs2Mod3KeepsItsLastTilePlayable) {
    struct Case {
        const char* bones;
        bool lastPlayable;
    };
    // A waiting hand has 3n + 1 tiles, so one of 3n + 2 holds an extra tile that must be
    // discarded. 2, 5, 8, 11 and 14 leave a remainder of 2 and keep the last tile playable; 13 and
    // 4 leave 1 and lock everything.
    const Case cases[] = {
        {"1=2", true},
        {"1=2=3=4=5", true},
        {"1=2=3=4=5=6=7=8", true},
        {"1=2=3=4=5=6=7=8=9=10=11", true},
        {"1=2=3=4=5=6=7=8=9=10=11=12=13=14", true},
        {"1=2=3=4=5=6=7=8=9=10=11=12=13", false},
        {"1=2=3=4", false},
    };
    SeatAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bones);
        // ReloginTingHand only marks tiles that are already there, so the hand is laid out first.
        seat(0)->InitHandCardImmediate(c.bones);
        seat(0)->ReloginTingHand(c.bones);
        h.Frames(1);
        // one frame later, after the re-login's sort
        h.Advance(0.1);
        // Counted after the sort, so both the number of playable tiles and the place of the
        // playable one have to survive it.
        int playable = 0;
        for (GameObject* tile : hand(0)->Children()) playable += Playable(tile) ? 1 : 0;
        EXPECT_EQ(playable, c.lastPlayable ? 1 : 0);
        if (c.lastPlayable) {
            auto codes = tiles::Split(c.bones, '=', false);
            EXPECT_EQ(hand(0)->Children().back()->name(), codes.back());
            EXPECT_TRUE(Playable(hand(0)->Children().back()));
        }
    }
}

TEST_F(PlayerNodeTest, ReloginHandsAreCheckedAndSortedAfterTheirDelay) {
    SeatAll();
    // The "x" and the empty entries are dropped, leaving 9, 3, 1 in text order at once and 1, 3, 9
    // after the short delay.
    seat(0)->InitHandCardImmediate("9=x=3==1=");
    EXPECT_EQ(Names(hand(0)), Codes({9, 3, 1}));
    h.Advance(0.06);
    EXPECT_EQ(Names(hand(0)), Codes({1, 3, 9}));
    // Replaces the hand before it instead of adding to it.
    seat(0)->InitHandCardImmediate("27");
    EXPECT_EQ(Names(hand(0)), Codes({27}));
    seat(1)->InitCardOther(11);
    EXPECT_EQ(hand(1)->childCount(), 11);
    // A count out of range must not leave the earlier 11 backs in place either: the row ends
    // empty. 15 is already too many, since the largest hand is 14.
    for (int bad : {-1, 15, 1000}) {
        seat(1)->InitCardOther(bad);
        EXPECT_EQ(hand(1)->childCount(), 0) << bad;
    }
}

TEST_F(PlayerNodeTest, SavedRootPositionsComeBack) {
    SeatAll();
    GameObject* slot = seat(0)->pushRoots[1].get();
    // The places are noted before the roots are moved. The hand and the slot move by different
    // amounts, 130 and 260, so putting one's saved place on the other would show.
    const Vec3 handAt = hand(0)->localPosition();
    const Vec3 slotAt = slot->localPosition();
    hand(0)->SetLocalPosition(handAt + Vec3{130, 0, 0});
    slot->SetLocalPosition(slotAt + Vec3{260, 0, 0});
    fetch(0)->SetLocalPosition({1, 2, 0});
    seat(0)->OnGameStart();
    EXPECT_EQ(hand(0)->localPosition(), handAt);
    EXPECT_EQ(slot->localPosition(), slotAt);
}

TEST_F(PlayerNodeTest, MarksAndBadges) {
    SeatAll();
    // Makes server seat 0 the own one, so ShowReady on seat 0 hides the ready button and on seat 1
    // does not.
    OnlineGameInfo::index = 0;
    int hidden = 0;
    TableHooks::hideReadyButton.Set([&] { ++hidden; });
    std::vector<std::string> quits;
    TableHooks::circleEndShowQuit.Set([&](const std::string& n) { quits.push_back(n); });
    seat(0)->ShowReady();
    EXPECT_TRUE(seat(0)->readyUI->activeSelf());
    EXPECT_EQ(hidden, 1);
    seat(1)->ShowReady();
    EXPECT_EQ(hidden, 1);  // another player's ready mark leaves the button alone
    // Swaps the ready mark for the quit mark and passes the player's name on to the circle end
    // through its hook.
    seat(1)->ShowQuit();
    EXPECT_FALSE(seat(1)->readyUI->activeSelf());
    EXPECT_TRUE(seat(1)->quitUI->activeSelf());
    EXPECT_EQ(quits, std::vector<std::string>{"下家"});
    seat(1)->HideQuit();
    EXPECT_FALSE(seat(1)->quitUI->activeSelf());
    seat(2)->ShowZhuangIcon();
    seat(2)->ShowTingIcon();
    EXPECT_TRUE(seat(2)->plate()->zhuangIcon->activeSelf());
    EXPECT_TRUE(seat(2)->plate()->tingIcon->activeSelf());
    seat(2)->HideZhuangIcon();
    EXPECT_FALSE(seat(2)->plate()->zhuangIcon->activeSelf());
}

TEST_F(PlayerNodeTest, ASeatWhosePlayerLeftHasNoPlateAndItsCallsDoNothing) {
    SeatAll();
    GameObject* plate = seat(3)->plate()->gameObject();
    DestroyImmediate(plate);
    seat(3)->uid = 0;
    // Must be null at once, not a pointer to the destroyed plate, because the calls below all run
    // on a seat in this state.
    EXPECT_EQ(seat(3)->plate(), nullptr);
    seat(3)->ShowZhuangIcon();
    seat(3)->ShowTingIcon();
    seat(3)->HideTingIcon();
    seat(3)->ShowQuit();
    seat(3)->InitHandCard();
    EXPECT_EQ(hand(3)->childCount(), 0);
    // a plate removed at the end of the frame is gone after it
    Destroy(seat(2)->plate()->gameObject());
    // Destroy takes effect at the end of the frame, unlike DestroyImmediate above, so the seat is
    // checked after one frame.
    h.Frames(1);
    EXPECT_EQ(seat(2)->plate(), nullptr);
    seat(2)->ShowZhuangIcon();
}

TEST(PlayerNodeNames, VoiceClipNamesArePlainFileNames) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Letters, digits, dot, hyphen and underscore pass. The refused names show why the rule is
    // strict: "." and "..", slashes either way, a percent sign that could encode a slash, and a
    // "?" that would begin a query would each change the path asked for.
    const Case cases[] = {
        {"1700000000123.mp3", true}, {"a_b-C.9", true},   {"", false},         {".", false},
        {"..", false},               {"../x.mp3", false}, {"a/b.mp3", false},  {"a b.mp3", false},
        {"a%2Fb", false},            {"x.mp3?y=1", false}, {"语音.mp3", false}, {"a\\b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerNode::IsPlainClipName(c.name), c.ok) << c.name;
    // No fixture runs here, so the test resets ConstInfo itself before and after.
    ConstInfo::ResetForTests();
    ConstInfo::ip = std::string("10.0.0.1");
    EXPECT_EQ(PlayerNode::TalkUrl("v-1_a.mp3"), "http://10.0.0.1:5080/gameLzMahjong/mp3/v-1_a.mp3");
    EXPECT_EQ(PlayerNode::TalkUrl("a~b"), "http://10.0.0.1:5080/gameLzMahjong/mp3/a~b");
    ConstInfo::ResetForTests();
}

// A WAV clip of `seconds` of silence (the voice download reads RIFF bodies as WAV).
std::string Wav(float seconds) {
    const int rate = 8000;
    const int frames = static_cast<int>(seconds * rate);
    // Mono with 16-bit samples, so two bytes a frame: 2 s give 16000 frames and 32000 bytes.
    std::string data(static_cast<std::size_t>(frames) * 2, '\0');
    // RIFF numbers are little-endian, so the low byte comes first on any host.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size leaves out its own 8-byte chunk header: the 36 header bytes that follow it
    // plus the data, 32036 for a 2 s clip.
    std::string out = "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                      u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size()));
    return out + data;
}

// Voice clips are downloaded from a local server. Talk takes the shared lock, fetches the clip,
// then plays it on the seat, reporting its length to pauseOtherAudio; the tests follow the lock,
// the talk mark and the recorded lengths.
class VoiceTest : public SeatTable {
protected:
    VoiceTest() {
        // Set here because the base constructor has just reset ConstInfo; http is already up, so
        // its port is known.
        ConstInfo::ip = std::string("127.0.0.1");
        ConstInfo::servletPort = http.port();
        SeatAll();
        TableHooks::pauseOtherAudio.Set([this](float s) { ducks.push_back(s); });
    }
    TestHttpServer http;
    std::vector<float> ducks;
};

TEST_F(VoiceTest, AClipPlaysOnTheSpeakersSeatHoldsTheLockForHalfItsLengthAndDucks) {
    http.ServeBytes("/gameLzMahjong/mp3/v1.mp3", Wav(2.0f), "audio/mpeg");
    // The hook finds the seat by uid and returns how many it reached: 1 for uid 102, which is seat
    // 2, and 0 for an unknown uid.
    EXPECT_EQ(ConnectionHooks::tableSeatTalk(102, "v1.mp3"), 1);
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    ASSERT_TRUE(h.Await([&] { return seat(2)->talkUI->activeSelf(); }));
    ASSERT_EQ(ducks.size(), 1u);
    EXPECT_NEAR(ducks[0], 2.0f, 0.01f);
    EXPECT_TRUE(seat(2)->maudio->isPlaying());
    // The lock lasts half of the 2 s clip: still held at 0.9 s, free at 1.1 s. The next speaker
    // can start while this clip is still sounding.
    h.Advance(0.9);
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    h.Advance(0.2);
    EXPECT_FALSE(SocketAudioChatQueue::locked);
    EXPECT_FALSE(seat(2)->talkUI->activeSelf());
    EXPECT_TRUE(seat(2)->maudio->isPlaying());  // the clip plays on after the lock
    EXPECT_EQ(ConnectionHooks::tableSeatTalk(999, "v1.mp3"), 0);
}

TEST_F(VoiceTest, ASecondClipWhileLockedIsDroppedAndAFailedDownloadReleasesAfterOneSecond) {
    http.ServeText("/gameLzMahjong/mp3/missing.mp3", "no", 404);
    // The lock is taken at the call, before the download answers, so the clip for seat 3 below is
    // dropped without a request.
    seat(1)->Talk("missing.mp3");
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    seat(3)->Talk("other.mp3");  // dropped while the lock is held
    EXPECT_FALSE(seat(3)->talking());
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("404"); }));
    // Still locked once the 404 is logged: a failed download holds the lock for one more second
    // before it lets go.
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    h.Advance(1.05);
    EXPECT_FALSE(SocketAudioChatQueue::locked);
    EXPECT_TRUE(ducks.empty());
    EXPECT_EQ(http.Requests().size(), 1u);
}

TEST_F(VoiceTest, ANameThatIsNoPlainFileNameIsNeitherFetchedNorLocks) {
    for (const char* bad : {"../../etc/passwd", "a b", "x?y", ""}) {
        seat(0)->Talk(bad);
        EXPECT_FALSE(SocketAudioChatQueue::locked) << bad;
    }
    // Gives a request time to go out, so an empty request list means none was made.
    h.Frames(3);
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(VoiceTest, DestroyingTheSeatMidPlaybackReleasesTheLock) {
    HttpRoute slow;
    slow.body = Wav(4.0f);
    // The answer is held back for 200 ms, so the seat is destroyed with its download still
    // pending. The lock is shared by all seats and must be released then, or no other clip could
    // play.
    slow.delayMs = 200;
    http.Serve("/gameLzMahjong/mp3/slow.mp3", slow);
    seat(1)->Talk("slow.mp3");
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    DestroyImmediate(seat(1)->gameObject());
    EXPECT_FALSE(SocketAudioChatQueue::locked);
    // the hook still reaches the other seats
    EXPECT_EQ(ConnectionHooks::tableSeatTalk(100, "x.mp3"), 1);
}

TEST_F(VoiceTest, VoiceLinesFromTheServerReachTheSpeakersSeatOneAfterTheOther) {
    ScriptedGameServer server;
    GameObject* root = GameObject::Create("NetworkRoot");
    // The loom receives the server's lines and the queue on the same root hands voice lines to the
    // seats, one at a time under the lock.
    auto* loom = root->AddComponent<TestLoom>();
    root->AddComponent<SocketMessageUI>();
    auto* voice = root->AddComponent<SocketAudioChatQueue>();
    h.Frames(1);
    ConstInfo::port = server.port();
    ASSERT_TRUE(loom->Connect());
    ASSERT_TRUE(server.WaitForConnections(1));
    http.ServeBytes("/gameLzMahjong/mp3/a.mp3", Wav(2.0f), "audio/mpeg");
    http.ServeBytes("/gameLzMahjong/mp3/b.mp3", Wav(1.0f), "audio/mpeg");
    ASSERT_TRUE(server.SendLine(R"({"method":"PlayerTalk","uid":101,"val":"a.mp3"})"));
    ASSERT_TRUE(server.SendLine(R"({"method":"PlayerTalk","uid":103,"val":"b.mp3"})"));
    ASSERT_TRUE(h.Await([&] { return seat(1)->talkUI->activeSelf(); }));
    // Taken when the first clip becomes visible, so the gap to the second start can be measured:
    // at least 1.0 s, half of the 2 s clip.
    const double started = h.engine().time();
    // the second line waits in the queue while the first holds the lock
    ASSERT_TRUE(h.Await([&] { return voice->messageQueue->Count() == 1; }));
    // Just inside the first clip's lock: seat 3 is silent and its line is still the only one in
    // the queue.
    h.Advance(0.9);
    EXPECT_FALSE(seat(3)->talking());
    EXPECT_EQ(voice->messageQueue->Count(), 1u);
    h.Advance(0.15);
    // half the first clip's length later the second starts, the first still sounding
    ASSERT_TRUE(h.Await([&] { return seat(3)->talkUI->activeSelf(); }));
    EXPECT_GE(h.engine().time() - started, 1.0);
    EXPECT_TRUE(seat(1)->maudio->isPlaying());
    EXPECT_EQ(http.Requests().size(), 2u);
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// `frames` MPEG audio frames of one header (the rest of each frame zero), as a long clip would be.
std::string MpegFrames(unsigned char b1, unsigned char b2, std::size_t frameBytes, std::size_t frames) {
    // frameBytes has to be the length the header implies, 144 × bit rate / sample rate for the
    // first case: 144 × 32000 / 48000 = 96. Otherwise a reader stepping from frame to frame would
    // miss the next header.
    std::string frame(frameBytes, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(b1);
    frame[2] = char(b2);
    frame[3] = char(0xC4);
    std::string out;
    out.reserve(frameBytes * frames);
    for (std::size_t k = 0; k < frames; ++k) out += frame;
    return out;
}

TEST_F(VoiceTest, AClipLongerThanAVoiceMessageIsRefusedBeforeDecodingAndTheNextIsFetched) {
    // The two MPEG bodies, 2.4 MB and 7.2 MB, stay under the download cap of 8388608 bytes, so
    // they arrive whole and are refused for their playing time, not their size. 25000 frames of 24
    // ms are 600 s; 100000 of 72 ms are 7200 s.
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"20 s WAV", Wav(20.0f)},
        // MPEG 1 layer III, 32 kbit/s, 48 kHz: 96-byte frames of 24 ms; ten minutes in 2.4 MB.
        {"10 min at 48 kHz", MpegFrames(0xFB, 0x14, 96, 25000)},
        // MPEG 2.5 layer III, 8 kbit/s, 8 kHz: 72-byte frames of 72 ms; two hours in 7.2 MB.
        {"2 h at 8 kHz", MpegFrames(0xE3, 0x18, 72, 100000)},
        // Headers that make a long clip look short: the decoder counts what it would play.
        {"1000 s WAV claiming 4 GB a second", AsText(WavClaimingByteRate(1000.0, 0xFFFFFFFFu, 8))},
        {"an hour of free-format MP3 after a normal start", AsText(Mp3WithFreeFormatTail(9, 150000))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        http.ServeBytes("/gameLzMahjong/mp3/long.mp3", c.body, "audio/mpeg");
        // Without this the refusal logged for the previous case would end the wait below at once.
        h.log().Clear();
        seat(1)->Talk("long.mp3");
        ASSERT_TRUE(h.Await([&] { return h.log().Contains("voice clip refused"); }));
        EXPECT_TRUE(ducks.empty());
        EXPECT_FALSE(seat(1)->maudio->isPlaying());
        // The lock must be free before the next case, as a Talk made while it is held is dropped.
        h.Advance(1.05);
        EXPECT_FALSE(SocketAudioChatQueue::locked);
    }
    // A clip of a voice message's length, with the margin, plays.
    http.ServeBytes("/gameLzMahjong/mp3/ok.mp3", Wav(12.0f), "audio/mpeg");
    // 12 s still plays and the 20 s clip above was refused, so the limit lies between them.
    seat(2)->Talk("ok.mp3");
    ASSERT_TRUE(h.Await([&] { return seat(2)->talkUI->activeSelf(); }));
    ASSERT_EQ(ducks.size(), 1u);
    EXPECT_NEAR(ducks[0], 12.0f, 0.01f);
}

// A short clip padded past the download cap with a chunk the reader skips: refused for its size.
TEST_F(VoiceTest, AClipOverTheDownloadCapIsRefusedAndTheNextIsFetched) {
    const std::size_t cap = std::size_t{8} << 20;
    Bytes big = WavHeader(WavFormat{}, 0, 32000);
    big.resize(big.size() + 32000, 0);  // 2 s
    // Brings the file to 1024 bytes over the cap: 32044 bytes of header and sound, 8 for the chunk
    // header and 8357580 of padding make 8389632.
    const std::size_t pad = cap + 1024 - big.size() - 8;
    PutTag(big, "junk");
    PutLe32(big, static_cast<std::uint32_t>(pad));
    big.resize(big.size() + pad, 0);
    // The RIFF size at offset 4 is the file's length less 8 and has to follow every change of
    // length.
    SetLe32(big, 4, static_cast<std::uint32_t>(big.size() - 8));
    http.ServeBytes("/gameLzMahjong/mp3/big.mp3", AsText(big), "audio/mpeg");
    seat(1)->Talk("big.mp3");
    // Also ends if the clip starts to play, so a missing size check fails on the next line instead
    // of running out the wait.
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("response larger") || seat(1)->talkUI->activeSelf(); }));
    EXPECT_TRUE(h.log().Contains("response larger than 8388608 bytes"));
    EXPECT_TRUE(ducks.empty());
    EXPECT_FALSE(seat(1)->maudio->isPlaying());
    EXPECT_EQ(seat(1)->maudio->clip(), nullptr);  // nothing of it is kept
    EXPECT_TRUE(SocketAudioChatQueue::locked);
    h.Advance(1.05);
    EXPECT_FALSE(SocketAudioChatQueue::locked);
    // The same clip under the cap plays.
    big.resize(cap);
    SetLe32(big, 4, static_cast<std::uint32_t>(big.size() - 8));
    // The padding chunk starts after the 44 header bytes and the 32000 of sound, with its size 4
    // bytes in. It must shrink with the file, to 8356556, or it would claim bytes past the end.
    // The file is now exactly at the cap, which is still accepted.
    SetLe32(big, 44 + 32000 + 4, static_cast<std::uint32_t>(big.size() - 44 - 32000 - 8));
    http.ServeBytes("/gameLzMahjong/mp3/next.mp3", AsText(big), "audio/mpeg");
    seat(2)->Talk("next.mp3");
    ASSERT_TRUE(h.Await([&] { return seat(2)->talkUI->activeSelf(); }));
    ASSERT_EQ(ducks.size(), 1u);
    EXPECT_NEAR(ducks[0], 2.0f, 0.01f);
    // One request for each clip: the refused one is not asked for again.
    EXPECT_EQ(http.Requests().size(), 2u);
}

}  // namespace
}  // namespace mj::test
