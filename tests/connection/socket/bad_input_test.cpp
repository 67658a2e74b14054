// Outside input the server may send: each is dropped with a log line or handled as usual, and the next line is intact.
#include <gtest/gtest.h>

#include "connection/loom_fixture.h"

namespace mj::test {
namespace {

// Chat lines are read back from the chat queue, as a live table chat would.
class BadInput : public LoomTest {
protected:
    // Without a reader the dispatch drops chat lines, and the checks on the chat queue would pass
    // or fail for the wrong reason.
    BadInput() { SocketMessageChat::hasReader = true; }
};

// `bytes` is a std::string because one case holds a NUL byte, at which a plain C string would end.
struct Case {
    const char* name;
    std::string bytes;  // sent before the next good line
    const char* logged;  // a log line part that explains the drop; null: no drop log expected
};

// Deep(2) gives "[[]]". The brackets balance, so the text is valid JSON and its depth is the one
// reason to refuse it.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST_F(BadInput, EachIsDroppedAndTheNextLineArrivesIntact) {
    // Cases without an expected log are readable JSON objects that name no known method. Among the
    // numbers, 1e400 is beyond the range of a double, and 4294967296 is 2 to the power of 32,
    // which would wrap to 0 if it were cut to 32 bits.
    const std::vector<Case> cases = {
        {"malformed JSON", "{\"method\":\"ShowUserOutBone\",\"pos\":\r\n", "received line dropped: malformed JSON"},
        {"truncated object", "{\"method\":\"onShowReady\"\r\n", "received line dropped"},
        {"plain text", "hello\r\n", "received line dropped"},
        {"an array", "[{\"method\":\"onShowReady\"}]\r\n", "not a JSON object"},
        {"a JSON text", "\"onShowReady\"\r\n", "not a JSON object"},
        {"method is a number", "{\"method\":5}\r\n", nullptr},
        {"method is null", "{\"method\":null,\"pos\":1}\r\n", nullptr},
        {"method is an object", "{\"method\":{\"a\":\"ShowUserOutBone\"}}\r\n", nullptr},
        {"no method", "{\"pos\":1}\r\n", nullptr},
        {"unknown method", "{\"method\":\"dropTables\"}\r\n", nullptr},
        {"invalid UTF-8", "{\"method\":\"onShowWords\",\"words\":\"\xff\xfe\"}\r\n", "invalid UTF-8"},
        {"overlong UTF-8 slash", "{\"method\":\"onShowWords\",\"words\":\"\xc0\xaf\"}\r\n", "invalid UTF-8"},
        {"a lone surrogate escape", "{\"method\":\"onShowWords\",\"words\":\"\\ud800\"}\r\n", "received line dropped"},
        {"NUL inside a text", std::string("{\"method\":\"onShowWords\",\"words\":\"a") + '\0' + "b\"}\r\n", "received line dropped"},
        {"deep nesting", Deep(100000) + "\r\n", "received line dropped: nested deeper"},
        {"huge number in a record", "{\"method\":\"onRegetCard\",\"cards\":1e400}\r\n", "received line dropped"},
        {"integer beyond 64 bits", "{\"method\":\"onRegetCard\",\"cards\":123456789012345678901234567890}\r\n",
         "onRegetCard dropped"},
        {"integer beyond 32 bits", "{\"method\":\"onRegetCard\",\"cards\":4294967296}\r\n", "onRegetCard dropped"},
        {"wrong member type", "{\"method\":\"onCreateRoom\",\"roomcode\":\"12\"}\r\n", "onCreateRoom dropped"},
        {"undeclared member", "{\"method\":\"showNotice\",\"message\":\"m\",\"color\":1}\r\n", "showNotice dropped"},
        {"error code not a text", "{\"method\":\"onJoinRoomError\",\"message\":2}\r\n", "without a text \"message\""},
        {"policy document cut short", "<cross-domain-policy><allow\r\n", "received line dropped"},
        {"a mix in one read", "x\r\n{\r\n}\r\n[\r\n", "received line dropped"},
    };
    ConnectNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the expected log part cannot come from an earlier one.
        h.log().Clear();
        int shown = popup->shownCount;
        // The bad bytes and the good line go out together. Anything left over from the bad part
        // would end up in front of the good line and spoil it.
        ASSERT_TRUE(Deliver(c.bytes + "{\"method\":\"onShowReady\",\"n\":\"好\"}\r\n"));
        EXPECT_EQ(Drain(*ui->messageQueue), std::vector<std::string>{"{\"method\":\"onShowReady\",\"n\":\"好\"}"});
        EXPECT_TRUE(login->messageQueue->Empty());
        EXPECT_TRUE(chat->messageQueue->Empty());
        EXPECT_EQ(popup->shownCount, shown);
        if (c.logged) {
            EXPECT_TRUE(h.log().Contains(c.logged)) << h.log().Joined();
        }
        EXPECT_TRUE(loom->isConnect());
    }
    // Still the starting values: none of the dropped lines got as far as changing the account or
    // the room.
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 0);
}

TEST_F(BadInput, ByteAtATimeTrickle) {
    ConnectNow();
    // Each of the three Chinese characters takes three bytes in UTF-8, so single-byte sends split
    // characters as well as the line end.
    const std::string line = "{\"method\":\"onShowWords\",\"index\":3,\"words\":\"慢慢来\"}";
    const std::string bytes = line + "\r\n" + line + "\r\n";
    for (char b : bytes) ASSERT_TRUE(server.Send(std::string(1, b)));
    // Sends no line of its own. The heartbeat behind it shows that both trickled lines have been
    // dispatched.
    ASSERT_TRUE(Deliver(""));
    EXPECT_EQ(Drain(*chat->messageQueue), (std::vector<std::string>{line, line}));
}

TEST_F(BadInput, AMultiMegabyteLineClosesTheConnectionAndTheNextConnectionIsClean) {
    ConnectNow();
    // 4 << 20 is 4194304, so the text alone is 4 MiB and no line end comes before it.
    const std::string hugeLine = "{\"method\":\"onShowWords\",\"words\":\"" + std::string(4 << 20, 'a') + "\"}\r\n";
    (void)server.Send(hugeLine);
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(Await([&] { return !loom->isConnect(); }));
    EXPECT_TRUE(chat->messageQueue->Empty());
    ConnectNow(2);
    // A short line must arrive whole, which shows that nothing of the huge one is kept for the
    // next connection.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"words\":\"b\"}"));
    EXPECT_EQ(Drain(*chat->messageQueue), std::vector<std::string>{"{\"method\":\"onShowWords\",\"words\":\"b\"}"});
}

TEST_F(BadInput, ALineOfAnOldConnectionIsNotCompletedByTheNewOne) {
    ConnectNow();
    ASSERT_TRUE(server.Send("{\"method\":\"onShowReady\",\"words\":\"abc"));
    // Waits until the client has read the first half. Closing earlier could lose those bytes on
    // the way, and the test would then prove nothing.
    ASSERT_TRUE(Await([&] { return h.log().Contains("接收包不完整,接着接收"); }));
    loom->CloseConnect();
    ConnectNow(2);
    // Glued to the old half, this would give a complete onShowReady line with the words "abcdef".
    // It has to be seen as an unreadable line of its own.
    ASSERT_TRUE(Deliver("def\"}\r\n"));
    EXPECT_TRUE(ui->messageQueue->Empty());
    EXPECT_TRUE(h.log().Contains("received line dropped"));
}

// Runs of unreadable lines, written as "b" (an unreadable line) and "g" (a readable one): a readable
// line ends the run, however short; 8 in a row close the connection and sign in again.
TEST_F(BadInput, OnlyEightUnreadableLinesInARowCloseTheConnection) {
    // The fourth case holds 21 unreadable lines but never more than 7 in a row, so it stays open.
    // In the last case a "b" and a "g" come first, and the count to 8 starts after them.
    int signIns = 0;
    ConnectionHooks::autoLogin.Set([&] { ++signIns; });
    struct Case {
        const char* runs;
        bool closes;
    } cases[] = {
        {"bgbgbgbgbgbgbgbgbgbgbgbg", false},
        {"bgbbbbbbbg", false},
        {"bbgbbbbbbbg", false},
        {"bbbbbbbgbbbbbbbgbbbbbbbg", false},
        {"bbbbbbbbg", true},
        {"bgbbbbbbbbg", true},
    };
    int connection = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        ConnectNow(++connection);
        h.log().Clear();
        std::string bytes;
        std::vector<std::string> readable;
        for (const char* r = c.runs; *r; ++r) {
            if (*r == 'b') {
                // The position in the run makes each line different, so a lost or swapped line
                // shows up in the comparison.
                bytes += "not json " + std::to_string(r - c.runs) + "\r\n";
            } else {
                readable.push_back("{\"method\":\"onShowReady\",\"n\":" + std::to_string(r - c.runs) + "}");
                bytes += readable.back() + "\r\n";
            }
        }
        const int before = signIns;
        if (!c.closes) {
            ASSERT_TRUE(Deliver(bytes));
            EXPECT_EQ(Drain(*ui->messageQueue), readable);
            EXPECT_TRUE(server.IsOpen(connection - 1));
            EXPECT_TRUE(loom->isConnect());
            EXPECT_EQ(signIns, before);
            EXPECT_FALSE(h.log().Contains("unreadable lines in a row; connection closed"));
        } else {
            // No heartbeat is sent here, since it could not be dispatched after the close.
            ASSERT_TRUE(server.Send(bytes));
            // `connection` counts from 1 and the server's index from 0.
            ASSERT_TRUE(server.WaitForClosed(connection - 1));
            ASSERT_TRUE(Await([&] { return signIns == before + 1; }));
            EXPECT_FALSE(loom->isConnect());
            EXPECT_EQ(h.log().Count("received 8 unreadable lines in a row; connection closed, signing in again"), 1);
        }
        // The cases that stay open are closed here, so the next one begins with a new connection
        // and a new run.
        loom->CloseConnect();
    }
}

}  // namespace
}  // namespace mj::test
