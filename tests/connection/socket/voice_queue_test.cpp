// The voice queue's per-frame consumer: one voice message at a time, to the speaker's seats.
#include <gtest/gtest.h>

#include "connection/loom_fixture.h"

namespace mj::test {
namespace {

class VoiceQueue : public LoomTest {
protected:
    // A table with the players 7 and 8 seated; a clip holds the lock while it plays, as the seat does.
    void SeatPlayers() {
        ConnectionHooks::tableSeatTalk.Set([this](int uid, const std::string& val) {
            if (uid != 7 && uid != 8) return 0;
            if (SocketAudioChatQueue::locked) return 0;
            SocketAudioChatQueue::locked = true;
            played.push_back(std::to_string(uid) + ":" + val);
            return 1;
        });
    }
    void Push(int uid, const std::string& val) {
        voice->messageQueue->Push("{\"method\":\"PlayerTalk\",\"uid\":" + std::to_string(uid) + ",\"val\":\"" + val +
                                  "\"}");
    }

    std::vector<std::string> played;
};

TEST_F(VoiceQueue, MessagesStartOneAfterAnotherAsTheLockClears) {
    SeatPlayers();
    SocketAudioChatQueue::locked = true;
    Push(7, "a.wav");
    Push(8, "b.wav");
    h.Frames(5);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(voice->messageQueue->Count(), 2u);

    SocketAudioChatQueue::locked = false;
    h.Frames(1);
    EXPECT_EQ(played, std::vector<std::string>{"7:a.wav"});
    h.Frames(5);
    EXPECT_EQ(played.size(), 1u);  // the first still plays

    SocketAudioChatQueue::locked = false;
    h.Frames(1);
    EXPECT_EQ(played, (std::vector<std::string>{"7:a.wav", "8:b.wav"}));
    EXPECT_TRUE(voice->messageQueue->Empty());
}

TEST_F(VoiceQueue, AnUnseatedSpeakerIsDroppedAndTheNextTriedNextFrame) {
    SeatPlayers();
    Push(99, "x.wav");
    Push(8, "b.wav");
    h.Frames(1);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(voice->messageQueue->Count(), 1u);
    h.Frames(1);
    EXPECT_EQ(played, std::vector<std::string>{"8:b.wav"});
}

TEST_F(VoiceQueue, LinesThatAreNoVoiceMessageAreDropped) {
    SeatPlayers();
    voice->messageQueue->Push("{\"method\":\"onShowWords\",\"uid\":7}");
    voice->messageQueue->Push("{\"method\":\"PlayerTalk\",\"uid\":\"7\"}");
    voice->messageQueue->Push("not json");
    Push(7, "ok.wav");
    h.Frames(4);
    EXPECT_EQ(played, std::vector<std::string>{"7:ok.wav"});
}

TEST_F(VoiceQueue, WithoutATableTheLineIsLost) {
    Push(7, "a.wav");
    Push(8, "b.wav");
    h.Frames(1);
    EXPECT_EQ(voice->messageQueue->Count(), 1u);
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: tableSeatTalk"));
}

TEST_F(VoiceQueue, ReceivedVoiceLinesReachTheSeat) {
    SeatPlayers();
    ConnectNow();
    ASSERT_TRUE(DeliverLine("{\"method\":\"PlayerTalk\",\"uid\":8,\"val\":\"v1.wav\"}"));
    h.Frames(1);
    EXPECT_EQ(played, std::vector<std::string>{"8:v1.wav"});
    loom->CloseConnect();  // the voice queue survives a reconnect
    SocketAudioChatQueue::locked = false;
    Push(7, "v2.wav");
    h.Frames(1);
    EXPECT_EQ(played.back(), "7:v2.wav");
}

}  // namespace
}  // namespace mj::test
