// A flood of chat or voice lines from the server: the queues keep the newest lines up to their bound.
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
        {"SocketMessageChat", chat->messageQueue.get(), SocketMessageChat::kMaxLines,
         [](int k) {
             return "{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + std::to_string(k) + std::string(2000, 'w') +
                    "\"}";
         }},
        {"SocketAudioChatQueue", voice->messageQueue.get(), SocketAudioChatQueue::kMaxLines,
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
    for (int k = 0; k < static_cast<int>(SocketMessageChat::kMaxLines); ++k) {
        sent.push_back("{\"method\":\"onShowWords\",\"index\":1,\"words\":\"" + std::to_string(k) + "\"}");
        bytes += sent.back() + "\r\n";
    }
    ASSERT_TRUE(Deliver(bytes));
    EXPECT_EQ(Drain(*chat->messageQueue), sent);
    EXPECT_FALSE(h.log().Contains("SocketMessageChat full"));
}

}  // namespace
}  // namespace mj::test
