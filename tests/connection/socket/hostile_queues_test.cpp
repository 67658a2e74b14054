// A flood of lines from the server: every queue keeps the newest lines up to its bound of lines and bytes.
#include <gtest/gtest.h>

#include "connection/loom_fixture.h"

namespace mj::test {
namespace {

class HostileQueues : public LoomTest {};

TEST_F(HostileQueues, ChatAndVoiceFloodsKeepTheNewestLinesUpToTheBoundWithOneLogLine) {
    SocketMessageChat::hasReader = true;
    SocketAudioChatQueue::locked = true;  // a clip plays: no voice line is taken meanwhile
    ConnectNow();
    struct Case {
        const char* name;
        MessageQueue* queue;
        std::size_t bound;
        std::string (*line)(int k);
    } cases[] = {
        {"SocketMessageChat", chat->messageQueue.get(), SocketMessageChat::kBound.lines,
         [](int k) {
             return "{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + std::to_string(k) + std::string(2000, 'w') +
                    "\"}";
         }},
        {"SocketAudioChatQueue", voice->messageQueue.get(), SocketAudioChatQueue::kBound.lines,
         [](int k) {
             return "{\"method\":\"PlayerTalk\",\"uid\":101,\"val\":\"" + std::to_string(k) + std::string(2000, 'v') +
                    "\"}";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(c.bound, 0u);
        EXPECT_LE(c.bound, 36u);
        h.log().Clear();
        std::string bytes;
        for (int k = 0; k < 1000; ++k) bytes += c.line(k) + "\r\n";
        ASSERT_TRUE(Deliver(bytes));
        EXPECT_EQ(c.queue->Count(), c.bound);
        EXPECT_EQ(h.log().Count(std::string(c.name) + " full"), 1) << h.log().Joined().substr(0, 2000);
        // The oldest went: the newest line is the last sent.
        std::vector<std::string> kept = Drain(*c.queue);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), c.line(999));
        EXPECT_EQ(kept.front(), c.line(static_cast<int>(1000 - c.bound)));
        // Emptied, a new flood logs again.
        ASSERT_TRUE(Deliver(bytes));
        EXPECT_EQ(h.log().Count(std::string(c.name) + " full"), 2);
        c.queue->Clear();
    }
}

TEST_F(HostileQueues, ChatLinesBelowTheBoundAreAllKeptInOrder) {
    SocketMessageChat::hasReader = true;
    ConnectNow();
    std::string bytes;
    std::vector<std::string> sent;
    for (int k = 0; k < static_cast<int>(SocketMessageChat::kBound.lines); ++k) {
        sent.push_back("{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + std::to_string(k) + "\"}");
        bytes += sent.back() + "\r\n";
    }
    ASSERT_TRUE(Deliver(bytes));
    EXPECT_EQ(Drain(*chat->messageQueue), sent);
    EXPECT_FALSE(h.log().Contains("SocketMessageChat full"));
}

// `text` padded to `bytes` bytes in all with a "pad" member.
std::string Padded(const std::string& method, int k, std::size_t bytes) {
    std::string line = "{\"method\":\"" + method + "\",\"n\":" + std::to_string(k) + ",\"pad\":\"";
    line.resize(std::max(bytes, line.size() + 2) - 2, 'p');
    return line + "\"}";
}

// Queues that nothing drains meanwhile: in the lobby no table reads the table queue, and the
// login and keep-alive consumers, one line a frame, are held as a flood outruns them.
TEST_F(HostileQueues, UndrainedQueuesKeepTheNewestLinesWithinTheirLineAndByteBoundsWithOneLogLine) {
    login->SetEnabled(false);
    heart->SetEnabled(false);
    ConnectNow();
    struct Case {
        const char* name;
        MessageQueue* queue;
        MessageQueue::Bound bound;
        const char* method;
        std::size_t lineBytes;
        int lines;
    } cases[] = {
        {"SocketMessageUI", ui->messageQueue.get(), SocketMessageUI::kBound, "onShowTime", 60, 3000},
        {"SocketMessageUI", ui->messageQueue.get(), SocketMessageUI::kBound, "onShowTime", 1000 * 1000, 80},
        {"SocketMessageLogin", login->messageQueue.get(), SocketMessageLogin::kBound, "onLoginError", 60, 500},
        {"SocketMessageLogin", login->messageQueue.get(), SocketMessageLogin::kBound, "onLoginError", 500 * 1000, 40},
        {"HeartBeat", heart->messageQueue.get(), HeartBeat::kBound, "onRoomClear", 60, 500},
        {"HeartBeat", heart->messageQueue.get(), HeartBeat::kBound, "onRoomClear", 1000 * 1000, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lineBytes) + " bytes a line");
        ASSERT_GT(c.bound.lines, 0u);
        ASSERT_GT(c.bound.bytes, 0u);
        h.log().Clear();
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(c.lines) * (c.lineBytes + 2));
        for (int k = 0; k < c.lines; ++k) bytes.append(Padded(c.method, k, c.lineBytes)).append("\r\n");
        const std::size_t kept = std::min(c.bound.lines, c.bound.bytes / c.lineBytes);
        ASSERT_LT(kept, static_cast<std::size_t>(c.lines));
        ASSERT_TRUE(server.Send(bytes));
        // Once the last line is in, the oldest kept is in front.
        const std::string front = Padded(c.method, c.lines - static_cast<int>(kept), c.lineBytes);
        ASSERT_TRUE(Await([&] { return c.queue->Count() == kept && c.queue->Peek() == front; }, 20.0))
            << c.queue->Count();
        ASSERT_TRUE(Deliver(""));
        EXPECT_EQ(c.queue->Count(), kept);
        EXPECT_EQ(c.queue->ByteCount(), kept * c.lineBytes);
        EXPECT_EQ(h.log().Count(std::string(c.name) + " full"), 1) << h.log().Joined().substr(0, 2000);
        std::vector<std::string> lines = Drain(*c.queue);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), Padded(c.method, c.lines - 1, c.lineBytes));
        EXPECT_EQ(lines.front(), front);
        EXPECT_EQ(c.queue->ByteCount(), 0u);
    }
}

// What an honest server sends before the table opens, and after a re-login, is kept whole:
// the bound lies far beyond the table's 36-line backlog.
TEST_F(HostileQueues, TableLinesOfAnHonestServerBeforeTheTableOpensAreAllKeptInOrder) {
    ConnectNow();
    std::vector<std::string> sent = {
        R"({"method":"onRoomJoin","roomname":"r","members":[]})",
        R"({"method":"onStartGame","bones":"1=2=3=4=5=6=7=8=9=10=11=12=13"})",
        Padded("onReJoinRoom", 0, 900 * 1000),  // a long restore
    };
    for (int k = 0; k < 300; ++k) sent.push_back(Padded("onShowTime", k, 200));
    std::string bytes;
    for (const std::string& l : sent) bytes += l + "\r\n";
    ASSERT_TRUE(Deliver(bytes));
    EXPECT_EQ(Drain(*ui->messageQueue), sent);
    EXPECT_FALSE(h.log().Contains("SocketMessageUI full"));
}

}  // namespace
}  // namespace mj::test
