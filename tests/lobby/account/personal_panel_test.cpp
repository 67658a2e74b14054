// The personal panel against the loopback servlets: what it shows, the agent contact, unbinding, the cancellation with its confirmation, and the real-name check's answers.
#include <gtest/gtest.h>

#include <string>

#include "connection/startup/menu_ui_manager.h"
#include "lobby/account/account_panels_view.h"
#include "lobby/account/personal_panel.h"
#include "lobby/account_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"

namespace mj::test {
namespace {

// Common ground for the panel tests. The AccountTest constructor runs first and resets
// OnlineGameInfo, then sets the uid 10086 and the token, so the values set here must come after
// it. Nothing is built until a test calls Build, which lets a test change the globals beforehand.
class Personal : public AccountTest {
protected:
    Personal() {
        OnlineGameInfo::name = std::string("张三");
        OnlineGameInfo::ip = std::string("10.1.2.3");
        OnlineGameInfo::reportTo = std::string("8001");
        OnlineGameInfo::email = std::string("zs@example.com");
        OnlineGameInfo::head = std::string();
    }

    // The lobby's personal panel as the start scene has it: a box with the player's texts.
    void Build() {
        // Build may run several times in one test. The box and the toasts are both made anew under
        // the canvas, so a test that calls it in a loop destroys root and toasts after each round.
        root = GameObject::Create("personalPanel", canvas);
        GameObject* box = ui::Make("box", root, {0, 0}, {640, 420});
        for (const char* name : {"nameTxt", "idTxt", "ipTxt", "reportID"}) {
            ui::Label(name, box, {0, 0}, {200, 30}, "", 20, Color{1, 1, 1, 1});
        }
        ui::Make("headIcon", box, {0, 0}, {100, 100})->AddComponent<RawImage>();
        // The panel is attached while root is inactive and a frame passes before root is switched
        // on, so activation finds the component and its texts already in place.
        root->SetActive(false);
        toasts = BuildAccountToasts(canvas);
        AttachPersonalPanel(root, toasts);
        panel = root->GetComponent<PersonalPanel>();
        h.Frames(1);
        root->SetActive(true);
        h.Frames(1);
    }

    GameObject* root = nullptr;
    GameObject* toasts = nullptr;
    PersonalPanel* panel = nullptr;
};

TEST_F(Personal, ShowsThePlayerAndHidesVerifyOnceVerified) {
    for (int flag : {0, 1}) {
        // The flag is set before Build because the verify button is judged right after the panel
        // opens: flag 0 leaves it active, flag 1 hides it.
        OnlineGameInfo::flag = flag;
        Build();
        EXPECT_EQ(TextAt(root, "nameTxt"), "张三");
        EXPECT_EQ(TextAt(root, "idTxt"), "10086");
        EXPECT_EQ(TextAt(root, "ipTxt"), "10.1.2.3");
        EXPECT_EQ(TextAt(root, "reportID"), "8001");
        EXPECT_EQ(TextAt(root, "txtemail"), "zs@example.com");
        EXPECT_EQ(panel->btnVerify.get()->activeSelf(), flag != 1) << flag;
        // toasts hangs under the canvas and not under root, so destroying root alone would leave
        // the first round's toasts beside the second's.
        DestroyImmediate(root);
        DestroyImmediate(toasts);
    }
}

TEST_F(Personal, AgentContactFromTheShownId) {
    http.ServeText("/gameLzMahjong/getAgentServlet", R"({"name":"李经理","mobile":"13912345678","weixin":"li_wx"})");
    Build();
    // The shown text is made to differ from the stored reportTo, which is 8001. A request built
    // from the stored value would read id=8001 and fail the query check below; the blank also
    // shows the escaping, as %20.
    panel->agentID.get()->SetText("8 01");  // what is shown is what is asked for, encoded
    panel->ShowePanel();
    EXPECT_TRUE(panel->panel.get()->activeSelf());
    ASSERT_TRUE(AwaitThat([&] { return TextAt(panel->panel.get(), "name") == "李经理"; }));
    EXPECT_EQ(TextAt(panel->panel.get(), "phone"), "13912345678");
    EXPECT_EQ(TextAt(panel->panel.get(), "weixin"), "li_wx");
    auto requests = http.RequestsTo("/gameLzMahjong/getAgentServlet");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "id=8%2001");
    // The agent's mobile number belongs on the panel but must stay out of the log.
    EXPECT_FALSE(h.log().Contains("13912345678"));
}

TEST_F(Personal, UnbindingActsOnlyOnAnAcceptedAnswer) {
    // One answer of the unbind servlet: its body, its HTTP status, and whether the player counts
    // as unbound afterwards.
    struct Case {
        const char* answer;
        int status;
        bool unbound;
    };
    // With status 200, "1" and "ok" unbind, while "-1" and an empty body refuse. The last case
    // pairs an ordinary text with status 500, so a failed status refuses too.
    const Case cases[] = {{"1", 200, true}, {"ok", 200, true}, {"-1", 200, false}, {"", 200, false}, {"x", 500, false}};
    for (const Case& c : cases) {
        // An accepted case leaves reportTo at "0". Without this reset the wait below would end at
        // once for the next case, before its answer had come.
        OnlineGameInfo::reportTo = std::string("8001");
        Build();
        http.ServeText("/gameLzMahjong/setAgentServlet", c.answer, c.status);
        // The server keeps the requests of earlier rounds, so the check is for one more than
        // before and not for a total of one.
        std::size_t before = http.RequestsTo("/gameLzMahjong/setAgentServlet").size();
        // The cleared log keeps an earlier round's ResetAgentInfo line from ending this round's
        // wait.
        h.log().Clear();
        panel->ResetAgentZero();
        // Two ways out are needed: a refused answer leaves reportTo at "8001" and shows itself
        // through the log line, while an accepted one can be seen by the "0".
        ASSERT_TRUE(AwaitThat([&] {
            return h.log().Contains("ResetAgentInfo") || OnlineGameInfo::reportTo.get() == "0";
        })) << c.answer;
        auto requests = http.RequestsTo("/gameLzMahjong/setAgentServlet");
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().query, "pid=10086");
        EXPECT_EQ(OnlineGameInfo::reportTo.get(), c.unbound ? "0" : "8001") << c.answer;
        EXPECT_EQ(TextAt(root, "reportID"), c.unbound ? "0" : "8001") << c.answer;
        DestroyImmediate(root);
        DestroyImmediate(toasts);
    }
}

TEST_F(Personal, CancellationAsksFirstAndSignsOutOnlyOnSuccess) {
    Build();
    http.ServeText("/gameLzMahjong/ZxAccountServlet", "-1");
    // The flag starts as false so that the refused cancellation can be seen to leave it alone and
    // the accepted one to set it.
    MenuUIManager::isShow = false;
    panel->ZhuxiaoAccount();
    EXPECT_TRUE(panel->confirmPanel.get()->activeSelf());
    // A few frames give a request sent too early the chance to show up before the list is checked
    // for being empty.
    h.Frames(3);
    EXPECT_TRUE(http.RequestsTo("/gameLzMahjong/ZxAccountServlet").empty());  // nothing sent before the yes
    panel->CancelZhuxiao();
    EXPECT_FALSE(panel->confirmPanel.get()->activeSelf());

    panel->ZhuxiaoAccount();
    panel->ConfirmZhuxiao();
    ASSERT_TRUE(AwaitLog("注销失败"));
    EXPECT_FALSE(MenuUIManager::isShow);
    auto requests = http.RequestsTo("/gameLzMahjong/ZxAccountServlet");
    // A single request so far also proves that the round ended by CancelZhuxiao sent nothing.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("u"), "10086");
    // The token holds a slash, a plus and an ampersand. It comes back whole only if it was
    // escaped; a bare ampersand would cut the parameter off after the 9.
    EXPECT_EQ(requests[0].Param("t"), kToken);

    http.ServeText("/gameLzMahjong/ZxAccountServlet", "1");
    panel->ConfirmZhuxiao();
    ASSERT_TRUE(AwaitLog("注销成功1"));
    EXPECT_TRUE(MenuUIManager::isShow);
    EXPECT_FALSE(h.log().Contains("tok/en"));
}

TEST_F(Personal, VerificationAnswers) {
    struct Case {
        const char* answer;
        const char* toast;
        bool verified;
    };
    // Of these answers "5" alone verifies the player. "-1" has a text of its own but leaves the
    // flag at 0, and the last two stand for codes and words without a text.
    const Case cases[] = {
        {"5", "您的实名认证成功", true},   {"0", "您的实名没有认证成功", false}, {"-1", "您的实名已经认证过了", false},
        {"-2", "存在输入错误", false},     {"-7", "", false},                     {"busy", "", false},
    };
    // The gold text sits on the canvas outside the panel's root, so it outlives the rounds. It
    // starts at 12 and must read 5 after the successful answer.
    GameObject* gold = ui::Label("goldText", canvas, {0, 0}, {100, 30}, "12", 20, Color{1, 1, 1, 1})->gameObject();
    for (const Case& c : cases) {
        // The first case sets the flag to 1, and a panel built with that flag hides its verify
        // button, so each round starts from 0 again.
        OnlineGameInfo::flag = 0;
        OnlineGameInfo::buytimes = 3;
        Build();
        http.ServeText("/gameLzMahjong/VerifyTrueNameServlet", c.answer);
        panel->VerifyMsg();
        // The log line carries the answer at its end, so the wait is for this round's answer, for
        // example 获取成功-2.
        ASSERT_TRUE(AwaitLog(std::string("获取成功") + c.answer)) << c.answer;
        auto shown = Toasts(toasts);
        ASSERT_EQ(shown.size(), 1u) << c.answer;
        EXPECT_EQ(shown[0], c.toast) << c.answer;  // other answers: the template's own (empty) text
        EXPECT_EQ(OnlineGameInfo::flag.load(), c.verified ? 1 : 0);
        EXPECT_EQ(panel->btnVerify.get()->activeSelf(), !c.verified);
        if (c.verified) {
            EXPECT_EQ(gold->GetComponent<Text>()->text(), "5");
            EXPECT_EQ(OnlineGameInfo::buytimes.load(), 0);
        }
        auto requests = http.RequestsTo("/gameLzMahjong/VerifyTrueNameServlet");
        EXPECT_EQ(requests.back().Param("u"), "10086");
        EXPECT_EQ(requests.back().Param("tk"), kToken);
        DestroyImmediate(root);
        DestroyImmediate(toasts);
        h.log().Clear();
    }
    // An empty answer shows nothing.
    Build();
    http.ServeText("/gameLzMahjong/VerifyTrueNameServlet", "");
    std::size_t before = http.RequestsTo("/gameLzMahjong/VerifyTrueNameServlet").size();
    panel->VerifyMsg();
    // The server may have seen the request before the panel has handled the answer, hence the five
    // further frames in which a toast could still appear.
    ASSERT_TRUE(AwaitThat([&] { return http.RequestsTo("/gameLzMahjong/VerifyTrueNameServlet").size() > before; }));
    h.Frames(5);
    EXPECT_TRUE(Toasts(toasts).empty());
    EXPECT_FALSE(h.log().Contains("tok/en"));
}

}  // namespace
}  // namespace mj::test
