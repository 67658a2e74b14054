// The request queue through the socket client: one pending room request per kind, released by its answers.
#include <gtest/gtest.h>

#include "connection/loom_fixture.h"
#include "connection/records/table_requests.h"

namespace mj::test {
namespace {

// Checks how room requests made through `loom` are sent, queued or dropped, by looking at both the
// queue's state and the lines the test server received. A request sent on an idle queue blocks it;
// a later one of the kind in `curway` is dropped, and one of another kind waits in `baoArr`.
// Server answers are then delivered to see which of them unblock the queue or send the next
// request.
class RequestQueue : public LoomTest {
protected:
    void SetUp() override { ConnectNow(); }

    // The quotes around the name make it match whole, so a longer method name containing it is not
    // counted.
    int Sent(const std::string& method) { return server.CountContaining("\"method\":\"" + method + "\""); }
    // Waits until `n` lines of `method` reached the server (a request sent from the receive thread included).
    bool WaitSent(const std::string& method, int n) {
        // At least `n` is enough here; a test that needs an exact number checks Sent afterwards.
        return Await([&] { return Sent(method) >= n; });
    }
    PacketQueue& pq() { return *loom->pq; }
};

TEST_F(RequestQueue, AnIdleQueueSendsAtOnce) {
    loom->JoinRoom("大厅1", "");
    ASSERT_TRUE(WaitSent("joinRoom", 1));
    EXPECT_EQ(server.Lines().front(), "{\"method\":\"joinRoom\",\"directTo\":\"main\",\"roomName\":\"\\u5927\\u5385" "1\",\"password\":\"\"}");
    EXPECT_TRUE(pq().blocked());
    EXPECT_EQ(pq().curway(), "joinRoom");
    EXPECT_TRUE(pq().baoArr().empty());
    EXPECT_TRUE(h.log().Contains("向服务器发送创建房间请求房间名称：大厅1"));
}

TEST_F(RequestQueue, ASecondJoinIsDroppedAlsoAfterItsAnswer) {
    loom->JoinRoom("r1", "");
    loom->JoinRoom("r2", "");
    EXPECT_TRUE(pq().baoArr().empty());
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomJoin\"}"));
    EXPECT_FALSE(pq().blocked());
    EXPECT_EQ(pq().curway(), "joinRoom");
    // The queue is no longer blocked, yet r3 is dropped: the answer left `curway` at "joinRoom",
    // and a request of that same kind is refused.
    loom->JoinRoom("r3", "");
    ASSERT_TRUE(WaitSent("joinRoom", 1));
    // Lines arrive in sending order, so once this one is there, a join sent for r3 would have been
    // counted too.
    loom->SocketSendMessage(wire::Line(responseReady{}));  // a later request marks the end of what was sent
    ASSERT_TRUE(WaitSent("responseReady", 1));
    EXPECT_EQ(Sent("joinRoom"), 1);
    EXPECT_EQ(server.CountContaining("r1"), 1);
}

TEST_F(RequestQueue, ALeaveAfterAPendingJoinWaitsForAGeneralUnlock) {
    loom->JoinRoom("r1", "");
    loom->LeaveRoom();
    EXPECT_EQ(pq().baoArr(), std::vector<std::string>{LeaveRoomLine()});
    EXPECT_EQ(pq().curway(), "leaveRoom");
    EXPECT_TRUE(h.log().Contains("向服务器发送请求离开"));
    // The queued leave has already made `curway` "leaveRoom", so the join's own answer no longer
    // matches and releases nothing.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomJoin\"}"));
    EXPECT_TRUE(pq().blocked());
    EXPECT_EQ(Sent("leaveRoom"), 0);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomExistError\"}"));
    ASSERT_TRUE(WaitSent("leaveRoom", 1));
    // Blocked again, now on account of the leave just sent, though `curway` is empty.
    EXPECT_TRUE(pq().blocked());
    EXPECT_EQ(pq().curway(), "");
}

TEST_F(RequestQueue, AGeneralUnlockSendsTheNextOfTwoAndForgetsTheKind) {
    loom->JoinRoom("r1", "");  // sent
    loom->LeaveRoom();         // queued
    loom->JoinRoom("r2", "");  // queued: the current kind is "leaveRoom"
    EXPECT_EQ(pq().baoArr().size(), 2u);
    // This error unlocks whatever the kind, and sends one queued request, the oldest: the leave
    // goes out and the join for r2 stays.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onJoinRoomError\",\"message\":\"2\"}"));
    ASSERT_TRUE(WaitSent("leaveRoom", 1));
    EXPECT_EQ(pq().baoArr().size(), 1u);
    EXPECT_EQ(pq().curway(), "");
    EXPECT_TRUE(pq().blocked());
    EXPECT_EQ(popup->shownText, "房间已经满了，请换一个试试");
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomExistError\"}"));
    EXPECT_TRUE(Await([&] { return server.CountContaining("r2") == 1; }));
    EXPECT_TRUE(pq().baoArr().empty());
}

// The failure of a create does not match the pending "joinRoom", so both the block and the kind
// stay.
TEST_F(RequestQueue, AnAnswerOfAnotherKindReleasesNothing) {
    loom->JoinRoom("r1", "");
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoomError\",\"message\":\"7\"}"));
    EXPECT_TRUE(pq().blocked());
    EXPECT_EQ(pq().curway(), "joinRoom");
}

TEST_F(RequestQueue, DebugInfo) {
    loom->Get_PQ_info();
    // With nothing queued, no baoList line is logged at all.
    EXPECT_EQ(h.log().Count("baoList:"), 0);
    EXPECT_TRUE(h.log().Contains("curway:"));
    EXPECT_TRUE(h.log().Contains("blocked:False"));

    loom->JoinRoom("r1", "");
    loom->LeaveRoom();
    // Cleared so that the whole log can be compared, including the order of the three lines.
    h.log().Clear();
    loom->Get_PQ_info();
    EXPECT_EQ(h.log().Lines(), (std::vector<std::string>{"baoList:" + LeaveRoomLine(), "curway:leaveRoom", "blocked:True"}));
    // Only the flag is lowered; the queued leave stays where it is.
    loom->SetBlockFalse();
    EXPECT_FALSE(pq().blocked());
    EXPECT_EQ(pq().baoArr().size(), 1u);  // nothing was sent
}

TEST_F(RequestQueue, CloseResetsTheQueue) {
    loom->JoinRoom("r1", "");
    loom->LeaveRoom();
    loom->CloseConnect();
    EXPECT_FALSE(pq().blocked());
    EXPECT_EQ(pq().curway(), "");
    EXPECT_TRUE(pq().baoArr().empty());

    ConnectNow(2);
    // A block left over from before the close would hold this join back, and a leftover queue
    // could send the old leave on the new connection.
    loom->JoinRoom("r1", "");
    ASSERT_TRUE(Await([&] { return server.LinesOf(1).size() == 1; }));
    EXPECT_NE(server.LinesOf(1)[0].find("\"roomName\":\"r1\""), std::string::npos);
    EXPECT_EQ(Sent("leaveRoom"), 0);
}

}  // namespace
}  // namespace mj::test
