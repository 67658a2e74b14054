// The notice marquee of "notice.txt" on the virtual clock, and the server's pushed notice through the socket.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "connection/loom_fixture.h"
#include "lobby/home/notice_ani.h"
#include "lobby/home/notice_message.h"
#include "platform/ui/text.h"
#include "support/http_server.h"

namespace mj::test {
namespace {

// Moves two scrolling texts on the virtual clock and checks their x position as time advances. The
// first marquee downloads its lines from a local test server and passes through them in a loop.
// The second stays hidden until a socket line brings a message, then shows its panel and scrolls
// that text. Nothing moves until a test advances the harness, so positions can be worked out from
// the elapsed time.
class Marquee : public LoomTest {
protected:
    // The address is set before Start adds a NoticeAni, so its download goes to this test's
    // server.
    Marquee() { ConstInfo::noticeUrl = http.Url("/notice.txt"); }

    // A marquee on a text showing "welcome"; returns once its download is answered.
    void Start(const std::string& body, int status = 200) {
        h.log().Clear();  // the wait below reads this download's log only
        http.ServeText("/notice.txt", body, status);
        GameObject* bar = GameObject::Create("noticeBar");
        text = GameObject::Create("noticeText", bar)->AddComponent<Text>();
        text->SetText("welcome");
        // A pass starts at x 10, so a text still at 99 has never been moved.
        text->gameObject()->SetLocalPosition({99, 0, 0});
        marquee = bar->AddComponent<NoticeAni>();
        marquee->noticeText = text;
        // Read once the body is logged (its line breaks escaped) or the failure is.
        ASSERT_TRUE(Await([&] {
            // A body of line breaks alone stores no lines and logs no failure, so only the escaped
            // breaks in the log can end the wait for it.
            return !marquee->localStrs.empty() || h.log().Contains("historyGameBoard") || h.log().Contains("\\n\\n");
        })) << h.log().Joined();
    }
    float X() const { return text->gameObject()->localPosition().x; }

    TestHttpServer http;
    Text* text = nullptr;
    NoticeAni* marquee = nullptr;
};

TEST_F(Marquee, LinesPassOneAtATimeStartingWithTheSecond) {
    Start("A\nB\n\nC\n");
    ASSERT_EQ(marquee->localStrs, (std::vector<std::string>{"A", "B", "C"}));
    std::vector<std::string> shown;
    // The limit of 300 frames turns a stuck marquee into a failed comparison instead of an endless
    // loop.
    for (int frame = 0; frame < 60 * 5 && shown.size() < 4; ++frame) {
        h.Frames(1);
        if (text->text() != "welcome" && (shown.empty() || shown.back() != text->text())) shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A", "B"}));
}

TEST_F(Marquee, ALineOfTwentyCharactersTakesTwentySeconds) {
    Start("一二三四五六七八九十一二三四五六七八九十\n");
    while (text->text() == "welcome") h.Frames(1);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    h.Advance(10.0);
    // The pass covers 507 units, from 10 to -497, in 20 seconds. Half of that after 10 seconds
    // puts the text at -243.5.
    EXPECT_NEAR(X(), 10.0f + (-497.0f - 10.0f) / 2, 1.5f);
    h.Advance(9.9);
    // After 19.9 seconds x is about -494.5, so the pass is still running and canUpdate is still
    // false.
    EXPECT_NEAR(X(), -497.0f, 3.0f);
    EXPECT_FALSE(marquee->canUpdate);
    h.Advance(0.2);
    // The next pass starts over from x 10.
    EXPECT_GT(X(), -20.0f);
}

TEST_F(Marquee, NoLinesOrAFailedDownloadGiveNoPass) {
    struct Case {
        std::string body;
        int status;
    };
    // The first body has only blank lines. The second would give two lines, but its 404 status
    // keeps them from being used.
    for (const Case& c : {Case{"\n\n\n", 200}, Case{"A\nB", 404}}) {
        SCOPED_TRACE(c.status);
        Start(c.body, c.status);
        h.Advance(2.0);
        EXPECT_TRUE(marquee->localStrs.empty());
        EXPECT_EQ(text->text(), "welcome");
        EXPECT_FLOAT_EQ(X(), 99.0f);
        EXPECT_TRUE(marquee->canUpdate);
        DestroyImmediate(marquee->gameObject());
        http.Serve("/notice.txt", {});
    }
    // Start clears the log, so this works only because the 404 case runs last.
    EXPECT_TRUE(h.log().Contains("historyGameBoardHTTP error 404"));
}

class PushedNotice : public LoomTest {
protected:
    PushedNotice() {
        ConnectNow();
        Engine::Get().BeginBatch();  // the component wakes with its fields set
        GameObject* bar = GameObject::Create("noticeBar");
        // The panel starts hidden, so finding it active later shows that the push opened it.
        panel = GameObject::Create("messagePanel", bar);
        panel->SetActive(false);
        text = GameObject::Create("meaasgeTxt", panel)->AddComponent<Text>();
        text->gameObject()->SetLocalPosition({300, 0, 0});
        notice = bar->AddComponent<NoticeMessage>();
        notice->meaasgeTxt = text;
        notice->messagePanel = panel;
        // With these values the text moves 100 units a second, and each character adds 10 units to
        // the distance before it starts over.
        notice->timeScale = 100;
        notice->baseMove = 0;
        notice->charDistanceScale = 10;
        Engine::Get().EndBatch();
        h.Frames(1);
    }
    bool Push(const std::string& message) {
        // The message is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        return DeliverLine(R"({"method":"showNotice","message":")" + message + R"("})");
    }
    float X() const { return text->gameObject()->localPosition().x; }

    GameObject* panel = nullptr;
    Text* text = nullptr;
    NoticeMessage* notice = nullptr;
};

TEST_F(PushedNotice, ScrollsAsPlainTextAndRestartsOnEveryPush) {
    EXPECT_EQ(notice->startPosition.x, 300.0f);
    ASSERT_TRUE(Push("<b>停服维护</b>"));
    EXPECT_TRUE(panel->activeSelf());
    // The tags are displayed as characters and not applied as formatting.
    EXPECT_EQ(text->DisplayedText(), "<b>停服维护</b>");
    EXPECT_FLOAT_EQ(X(), 300.0f);
    h.Advance(1.0);
    EXPECT_NEAR(X(), 200.0f, 2.5f);

    // This push arrives in the middle of a scroll, so x must jump back from about 200 to 300.
    ASSERT_TRUE(Push("ab"));
    EXPECT_EQ(text->text(), "ab");
    EXPECT_FLOAT_EQ(X(), 300.0f);
    // "ab" ends below 0 - 10 x 2: after 3.2 s it starts over at 300.
    h.Advance(3.1);
    // After 3.1 seconds x is about -10, not yet past the end at -20.
    EXPECT_LT(X(), 0.0f);
    // At 3.4 seconds the text is 0.2 seconds into its next pass, near 280.
    h.Advance(0.3);
    EXPECT_GT(X(), 250.0f);
}

TEST_F(PushedNotice, AnEmptyNoticeStaysStill) {
    ASSERT_TRUE(Push(""));
    EXPECT_TRUE(panel->activeSelf());
    h.Advance(1.0);
    // A moving text would be at 200 by now.
    EXPECT_FLOAT_EQ(X(), 300.0f);
}

TEST_F(PushedNotice, APushWithoutALivePanelIsDropped) {
    DestroyImmediate(notice->gameObject());
    EXPECT_EQ(NoticeMessage::_instance, nullptr);
    // The line still counts as delivered; only the missing hook is skipped and logged.
    ASSERT_TRUE(Push("late"));
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: showNotice"));
}

}  // namespace
}  // namespace mj::test
