// The lobby's account forms and widgets: the ID and mobile checks, the real-name form and its answers, the credit panel, the input filter, tutorial pages, quit dialog, activity switch and saved pictures.
#include <gtest/gtest.h>

#include <string>

#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "lobby/account/account_checks.h"
#include "lobby/account/account_panels_view.h"
#include "lobby/account/activity_pictures.h"
#include "lobby/account/eth_credit_service.h"
#include "lobby/account/true_name_msg.h"
#include "lobby/account_fixture.h"
#include "lobby/widgets/lobby_widgets.h"
#include "platform/core/files.h"
#include "platform/net/http_client.h"
#include "platform/core/input.h"
#include "platform/data/texture.h"
#include "platform/ui/ui_builder.h"

namespace mj::test {
namespace {

// 11010519491231002X: a well-formed number whose check character is X.
TEST(AccountChecks, ResidentIdNumbers) {
    // Every case goes through two entry points below, so the static check and the form's own check
    // must not drift apart. For 11010519491231002X the weighted digit sum is 167, which leaves 2
    // modulo 11, and 2 maps to X. For 44052418800101001 it is 195, which leaves 8 and maps to 4,
    // so the variant ending in 5 is refused. The other refusals are a letter in the last two
    // places and lengths of 17, 19 and 0.
    struct Case {
        const char* id;
        bool ok;
    };
    const Case cases[] = {
        {"11010519491231002X", true},  {"11010519491231002x", true},  {"110105194912310021", false},
        {"440524188001010014", true},  {"440524188001010015", false}, {"44052418800101001A", false},
        {"4405241880010100A4", false}, {"44052418800101001", false},  {"4405241880010100144", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsResidentIdNumber(c.id), c.ok) << c.id;
        EXPECT_EQ(TrueNameMsg::Resolution(c.id), c.ok) << c.id;
    }
}

TEST(AccountChecks, MobileNumbersAnswersAndLoggedUrls) {
    // An accepted number has 11 digits and starts with 1, here followed by 3, 9 or 5.
    for (const char* ok : {"13012345678", "19999999999", "15500000000"}) EXPECT_TRUE(IsMobileNumber(ok)) << ok;
    // Each entry breaks one rule: second digit 2, ten digits, twelve digits, a first digit other
    // than 1, a letter in the last place, and empty text.
    for (const char* bad : {"12012345678", "1301234567", "130123456789", "23012345678", "1301234567a", ""}) {
        EXPECT_FALSE(IsMobileNumber(bad)) << bad;
    }
    EXPECT_TRUE(IsAcceptedAnswer("1"));
    // White space around the answer is ignored, and the answer need not be a number.
    EXPECT_TRUE(IsAcceptedAnswer(" ok\n"));
    EXPECT_TRUE(IsAcceptedAnswer("0"));
    EXPECT_FALSE(IsAcceptedAnswer("-1"));
    // Blank text counts as a refusal, so an empty reply is not mistaken for success.
    EXPECT_FALSE(IsAcceptedAnswer("  "));
    // The name, ID, phone, token and referral values are masked whatever they hold, even the plain
    // rf=0, while the user number stays readable.
    EXPECT_EQ(UrlForLog("http://h/x?u=5&t=%E5%BC%A0&i=1101&p=139&tk=abc&rf=0"),
              "http://h/x?u=5&t=***&i=***&p=***&tk=***&rf=***");
    // Parameter names are matched whole: id stays readable although i is masked.
    EXPECT_EQ(UrlForLog("http://h/GetRankServlet?id=7&tk=abc&way=2"), "http://h/GetRankServlet?id=7&tk=***&way=2");
}

class TrueName : public AccountTest {
protected:
    // The toast root has to exist before the panel, because the panel builder takes it. The frame
    // after activation lets the form start before a test fills it.
    TrueName() {
        GameObject* toasts = BuildAccountToasts(canvas);
        panel = BuildTrueNamePanel(canvas, toasts);
        toastRoot = toasts;
        form = panel->GetComponent<TrueNameMsg>();
        // This label is made after the form and never handed to it, yet the first-success test
        // expects the form to write the new card count here.
        gold = ui::Label("goldText", canvas, {0, 0}, {100, 30}, "", 20, Color{1, 1, 1, 1});
        panel->SetActive(true);
        h.Frames(1);
    }

    // An empty referral is allowed; it is sent as rf=0.
    void Fill(const std::string& name, const std::string& id, const std::string& phone, const std::string& referral) {
        form->iname.get()->SetText(name);
        form->idcard.get()->SetText(id);
        form->iphone.get()->SetText(phone);
        form->tuijianma.get()->SetText(referral);
    }

    GameObject* panel = nullptr;
    GameObject* toastRoot = nullptr;
    TrueNameMsg* form = nullptr;
    Text* gold = nullptr;
};

TEST_F(TrueName, FieldChecksBeforeAnythingIsSent) {
    struct Case {
        const char *name, *id, *phone;
        // Missing fields are passed over without a toast, while a malformed phone or ID tells the
        // player what is wrong.
        const char* toast;  // empty: only logged
    };
    const Case cases[] = {
        {"", "11010519491231002X", "13912345678", ""},
        {"张三", "", "13912345678", ""},
        {"张三", "11010519491231002X", "", ""},
        {"张三", "11010519491231002X", "12912345678", "手机号格式不正确"},
        {"张三", "110105194912310021", "13912345678", "身份证格式错误，请检查！"},
        {"张三", "1101051949123100", "13912345678", "身份证格式错误，请检查！"},
    };
    for (const Case& c : cases) {
        // Shows the form again in case an earlier round left it closed.
        panel->SetActive(true);
        Fill(c.name, c.id, c.phone, "");
        form->SendMSg();
        h.Frames(1);
        auto shown = Toasts(toastRoot);
        if (*c.toast) {
            ASSERT_EQ(shown.size(), 1u) << c.id;
            EXPECT_EQ(shown[0], c.toast);
            // Removes the toast just checked, so the next round can again expect exactly one. The
            // child named "toast" belongs to the root and has to stay.
            for (GameObject* t : toastRoot->Children()) {
                if (t->name() != "toast") DestroyImmediate(t);
            }
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(form->iname.get()->text(), c.name);  // the inputs keep their text
    }
    // A few extra frames give a wrongly started request the chance to turn up before the list is
    // checked.
    h.Frames(3);
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(TrueName, RequestIsEncodedAndNothingPersonalIsLogged) {
    http.ServeText("/gameLzMahjong/TrueNameServlet", "0");
    // The name holds a space and an ampersand. Unescaped, the ampersand would end the t parameter
    // early and turn the rest of the name into a parameter of its own.
    Fill("张 三&x", "11010519491231002x", "13912345678", "");
    form->SendMSg();
    ASSERT_TRUE(AwaitLog("已经提交"));
    auto requests = http.RequestsTo("/gameLzMahjong/TrueNameServlet");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query,
              "u=10086&t=%E5%BC%A0%20%E4%B8%89%26x&i=11010519491231002x&p=13912345678&tk=tok%2Fen%2B9%26x&rf=0");
    // Both raw and percent-encoded forms are searched for. The ID is listed without its check
    // character, so it is found whether that was logged as x or X.
    for (const char* secret : {"张", "%E5%BC%A0", "11010519491231002", "13912345678", "tok/en", "tok%2F"}) {
        EXPECT_FALSE(h.log().Contains(secret)) << secret;
    }
    EXPECT_EQ(Toasts(toastRoot), (std::vector<std::string>{"您的认证已经提交"}));
}

TEST_F(TrueName, Answers) {
    struct Case {
        const char* answer;
        const char* toast;
    };
    // Except for 0, the toast ends with the raw answer, as in "-20" giving "身份证好像不对-20". An answer
    // with no text of its own, such as 99, gets the general failure text.
    const Case cases[] = {
        {"0", "您的认证已经提交"},     {"4", "您已完成过实名认证4"}, {"-20", "身份证好像不对-20"},
        {"-2", "用户不存在-2"},        {"-1", "错误的信息-1"},         {"-10", "用户不在线-10"},
        {"99", "上传失败了呢99"},
    };
    // Toasts are not cleared between rounds here, so after round n there must be exactly n of
    // them.
    int n = 0;
    for (const Case& c : cases) {
        http.ServeText("/gameLzMahjong/TrueNameServlet", c.answer);
        panel->SetActive(true);
        Fill("张三", "11010519491231002X", "13912345678", "77");
        form->SendMSg();
        ++n;
        ASSERT_TRUE(AwaitThat([&] { return Toasts(toastRoot).size() == static_cast<std::size_t>(n); })) << c.answer;
        EXPECT_EQ(Toasts(toastRoot).back(), c.toast);
        // Each of these answers closes the form but keeps the typed text, so the player can reopen
        // it and correct a field. Answer 3, tested further down, empties the fields.
        EXPECT_FALSE(panel->activeSelf()) << c.answer;
        EXPECT_EQ(form->iname.get()->text(), "张三");
    }
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/TrueNameServlet").back().Param("rf"), "77");
}

TEST_F(TrueName, ClosingTheFormWhileItWaitsLetsTheNextSendGo) {
    http.Serve("/gameLzMahjong/TrueNameServlet", HttpRoute{200, "0", "text/plain", 200});
    Fill("张三", "11010519491231002X", "13912345678", "");
    form->SendMSg();
    panel->SetActive(false);  // closed before the answer: its request goes with it
    panel->SetActive(true);
    // If closing left the form marked as still sending, this call would be dropped as a second tap
    // and the log line awaited next would not come.
    form->SendMSg();
    ASSERT_TRUE(AwaitLog("已经提交"));
    // Only the second send's answer is shown (the first one's request may or may not have reached the server).
    EXPECT_EQ(Toasts(toastRoot), (std::vector<std::string>{"您的认证已经提交"}));
}

TEST_F(TrueName, FirstSuccessAddsThreeCardsOnce) {
    int updates = 0;
    // Counts how often the rest of the lobby is told of a changed card count.
    ConnectionHooks::updateCard.Set([&] { ++updates; });
    GameObject* hide = ui::Make("btnTrueName", canvas, {0, 0}, {10, 10});
    form->hideObj = Handle<GameObject>(hide);
    // The count is held as text, so adding the reward means parsing it: "12" plus 3 must give
    // "15", not "123".
    OnlineGameInfo::card = std::string("12");
    http.ServeText("/gameLzMahjong/TrueNameServlet", "3");
    // The server answers 3 both times, but only the first round may pay: the total stays at 15 and
    // the hook runs once.
    for (int i = 1; i <= 2; ++i) {
        panel->SetActive(true);
        Fill("张三", "11010519491231002X", "13912345678", "");
        form->SendMSg();
        form->SendMSg();  // a second tap while the first is on its way sends nothing
        // Passing i makes round two wait for a second log line instead of accepting the one from
        // round one.
        ASSERT_TRUE(AwaitLog("上传成功", i));
    }
    // Four calls to SendMSg produce two requests, one for each round.
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/TrueNameServlet").size(), 2u);
    EXPECT_EQ(OnlineGameInfo::card.get(), "15");
    EXPECT_EQ(gold->text(), "15");
    EXPECT_EQ(updates, 1);
    // The accepted ID is remembered for the session, although the input field it came from is
    // emptied.
    EXPECT_EQ(OnlineGameInfo::idcard.get(), "11010519491231002X");
    EXPECT_EQ(form->iname.get()->text(), "");
    EXPECT_EQ(form->idcard.get()->text(), "");
    EXPECT_FALSE(hide->activeSelf());
    auto shown = Toasts(toastRoot);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "认证成功！\n如果您是首次进行实名认证，将获得3张房卡的奖励。");
}

TEST_F(AccountTest, CreditPanel) {
    TestHttpServer credit;
    // The address ends at "userId=", and the service appends the player's number, which the last
    // check of this test reads back.
    ConstInfo::ethqueryurl = credit.Url("/credit/query?userId=");
    GameObject* panel = BuildCreditPanel(canvas);
    auto* service = canvas->Find("ETHCreditService")->GetComponent<ETHCreditService>();
    h.Frames(1);
    struct Case {
        const char* body;
        int status;
        const char* amount;
        const char* left;
        const char* message;
    };
    // Only status 0 shows figures; otherwise both read "--". A refusal shows the server's message,
    // or a text with the status code when there is none. A body that is not JSON and an HTTP 503
    // share one general text.
    const Case cases[] = {
        {R"({"status":0,"message":"","amount":80,"total":100,"left":12.5})", 200, "80", "12.5", ""},
        {R"({"status":0,"amount":1,"total":2,"left":3})", 200, "1", "3", ""},
        {R"({"status":2,"message":"用户不存在","amount":0})", 200, "--", "--", "用户不存在"},
        {R"({"status":-1})", 200, "--", "--", "信用查询失败（-1）"},
        {"<html>", 200, "--", "--", "信用查询失败，请稍后再试"},
        {"down", 503, "--", "--", "信用查询失败，请稍后再试"},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        credit.ServeText("/credit/query", c.body, c.status);
        // Closing the panel first means that the wait below sees it opened by this query and not
        // left open by the previous one.
        service->ClosePanel();
        TextAt(panel, "CreditText");
        service->DealQueryETH();
        ++n;
        // The request count is part of the condition, so each round is tied to its own query.
        ASSERT_TRUE(AwaitThat([&] { return credit.RequestsTo("/credit/query").size() == n && panel->activeSelf(); }))
            << c.body;
        EXPECT_EQ(TextAt(panel, "CreditText"), c.amount) << c.body;
        EXPECT_EQ(TextAt(panel, "LeftText"), c.left) << c.body;
        EXPECT_EQ(TextAt(panel, "MessageText"), c.message) << c.body;
    }
    EXPECT_EQ(credit.RequestsTo("/credit/query")[0].Param("userId"), "10086");
}

TEST(LobbyWidgets, InputFilter) {
    std::string longText(150, 'a');
    // Text over the limit is cut to its first 100 characters.
    EXPECT_EQ(LimiteTextCharLen::EndInputText(longText, 100), std::string(100, 'a'));
    // The four-byte emoji is dropped whole. The literal is split because b is a hex digit and
    // would otherwise be read as part of the \x80 escape.
    EXPECT_EQ(LimiteTextCharLen::EndInputText("a\xF0\x9F\x98\x80" "b", 100), "ab");
    // The limit counts characters, not bytes: three of these take nine bytes in UTF-8.
    EXPECT_EQ(LimiteTextCharLen::EndInputText("麻将麻将", 3), "麻将麻");
    EXPECT_EQ(LimiteTextCharLen::InputValueText("a\\b"), "ab");
    // A carriage return and line feed are removed only as a pair; the next check shows that either
    // one alone is kept.
    EXPECT_EQ(LimiteTextCharLen::InputValueText("one\r\ntwo"), "onetwo");
    EXPECT_EQ(LimiteTextCharLen::InputValueText("one\ntwo\r"), "one\ntwo\r");
}

TEST_F(AccountTest, TutorialPagesQuitDialogAndPopIn) {
    GameObject* tutorial = BuildTutorialPanel(canvas);
    GameObject* quit = BuildQuitPanel(canvas);
    tutorial->SetActive(true);
    h.Frames(1);
    auto* tut = tutorial->GetComponent<TUTimageSwitch>();
    // Going back from the first page must stay at 0 and not wrap or turn negative.
    tut->GoBack();
    EXPECT_EQ(tut->index, 0);
    // Nine steps reach the last page, index 9; the remaining three must change nothing.
    for (int i = 0; i < 12; ++i) tut->GoForward();
    EXPECT_EQ(tut->index, 9);
    EXPECT_EQ(tut->tutImage.get()->sprite(), tut->sprites[9]);
    // Page names are the index plus one, except for the tenth, which is spelled out. A plain
    // number here would not match the picture's name.
    EXPECT_EQ(TUTimageSwitch::PageName(9), "pageten");
    EXPECT_EQ(TUTimageSwitch::PageName(0), "page1");

    // The pop-in grows from 0 to full size, again after being hidden.
    GameObject* box = tutorial->Find("box");
    // The second round shows that the animation restarts each time the panel is shown, not just
    // the first time.
    for (int round = 0; round < 2; ++round) {
        tutorial->SetActive(false);
        tutorial->SetActive(true);
        EXPECT_FLOAT_EQ(box->localScale().x, 0.0f);
        h.Advance(0.3);
        EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
    }

    // The back key shows the quit dialog, and again hides it.
    EXPECT_FALSE(quit->activeSelf());
    h.engine().input().PressKey(KeyCode::Escape);
    h.Frames(2);
    EXPECT_TRUE(quit->activeSelf());
    h.engine().input().PressKey(KeyCode::Escape);
    h.Frames(2);
    EXPECT_FALSE(quit->activeSelf());
}

TEST_F(AccountTest, ActivitySwitchAndTheInvitationPicture) {
    Texture qr(8, 8);
    qr.Fill(0xFF0000FF);
    http.ServeText("/gameLzMahjong/GetQrImageServlet", "ok");
    // The picture's file name carries the player's number, 10086.
    http.ServeBytes("/gameLzMahjong/upImg/qr10086.png", [&] {
        auto png = qr.EncodeToPNG().value();
        return std::string(png.begin(), png.end());
    }(), "image/png");
    GameObject* panel = BuildActivityPanel(canvas);
    auto* sw = panel->GetComponent<SwitchActive>();
    panel->SetActive(true);
    h.Frames(1);
    // Starting and ending on 0 covers the switch in both directions.
    for (int on : {0, 1, 0}) {
        // Moves the activity side off its first tab, so the checks below prove that SwitchIsOn
        // brings it back.
        sw->ActiveToggleGroup[1].get()->SetIsOn(true);
        sw->SwitchIsOn(on);
        EXPECT_EQ(sw->LeftActive.get()->activeSelf(), on == 1);
        EXPECT_EQ(sw->LeftNotice.get()->activeSelf(), on == 0);
        EXPECT_EQ(sw->ActiveOrNotice.get()->isOn(), on == 1);
        EXPECT_TRUE(sw->ActiveToggleGroup[0].get()->isOn());
        EXPECT_FALSE(sw->ActiveToggleGroup[1].get()->isOn());
        EXPECT_TRUE(sw->NoticeToggleGroup[0].get()->isOn());
    }
    // Enabled: the servlet prepares the picture, which is fetched a second later and saved as JPG.
    ASSERT_TRUE(AwaitThat([&] { return !http.RequestsTo("/gameLzMahjong/GetQrImageServlet").empty(); }));
    ASSERT_TRUE(AwaitLog(std::string("GetQrImageServlet?id=10086&tk=***")));
    // The download is scheduled only once the servlet has answered. Advancing the clock before
    // that would use up the time without bringing the download closer.
    ASSERT_TRUE(AwaitThat([&] { return sw->IsInvoking("DownloadQR"); }));
    // At 0.9 seconds nothing may have been fetched; the further 0.2 takes the clock to 1.1, past
    // the one-second delay.
    h.Advance(0.9);
    EXPECT_TRUE(http.RequestsTo("/gameLzMahjong/upImg/qr10086.png").empty());
    h.Advance(0.2);
    std::string path = Files::DataPath("b.jpg");
    ASSERT_TRUE(AwaitThat([&] { return Files::Exists(path); }));
    auto saved = Files::ReadBytes(path);
    ASSERT_TRUE(saved);
    auto decoded = Texture::Decode(saved.value());
    ASSERT_TRUE(decoded);
    // The width of 8 shows that the saved file is the served picture, re-encoded.
    EXPECT_EQ(decoded.value()->width(), 8);

    // Bytes that are no picture leave the older file in place.
    EXPECT_FALSE(SaveDownloadedPicture(Bytes{'n', 'o', 'p', 'e'}, path));
    EXPECT_EQ(Files::ReadBytes(path).value(), saved.value());
}

TEST_F(AccountTest, TheActivitySideShowsTheServersPictureAndEachSideItsGuidePicture) {
    // Width and height differ, so swapped dimensions would be noticed.
    Texture art(12, 6);
    art.Fill(0x00FF00FF);
    const std::string kActivity = "/gameLzMahjong/awardimg/activity.jpg";
    http.ServeBytes(kActivity, [&] {
        auto png = art.EncodeToPNG().value();
        return std::string(png.begin(), png.end());
    }(), "image/png");
    ConstInfo::activity = http.Url(kActivity);
    // The lobby's manager only for its guide picture choice: no start-up of its own.
    auto* menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
    // Turned off before any frame runs. The instance pointer must already be set, because the
    // switch reaches the manager through it.
    menu->SetEnabled(false);
    ASSERT_EQ(MenuUIManager::_instance, menu);

    GameObject* panel = BuildActivityPanel(canvas);
    auto* sw = panel->GetComponent<SwitchActive>();
    RawImage* picture = canvas->FindDeep("activityImage")->GetComponent<RawImage>();
    ASSERT_NE(picture, nullptr);
    // Holding a shared pointer keeps the placeholder alive, so a new texture cannot land at the
    // same address and look unchanged.
    const std::shared_ptr<Texture> placeholder = picture->texture();
    panel->SetActive(true);
    ASSERT_TRUE(AwaitThat([&] { return !http.RequestsTo(kActivity).empty(); }));
    ASSERT_TRUE(AwaitThat([&] { return picture->texture() != placeholder; }));
    // A texture reset to null would also differ from the placeholder and end the wait above.
    ASSERT_TRUE(picture->texture());
    EXPECT_EQ(picture->texture()->width(), 12);
    EXPECT_EQ(picture->texture()->height(), 6);

    // The notice side shows guide picture 3, the activity side picture 4.
    struct Case {
        int on, guide;
    };
    for (const Case c : {Case{0, 3}, Case{1, 4}, Case{0, 3}}) {
        // The reset to -1 forces each switch to write the index itself; a value left from opening
        // the panel or from the previous round would not pass.
        menu->curGuideIndex = -1;
        sw->SwitchIsOn(c.on);
        EXPECT_EQ(menu->curGuideIndex, c.guide) << "side " << c.on;
    }
}

}  // namespace
}  // namespace mj::test

namespace mj::test {
namespace {

TEST_F(AccountTest, ActivityAndInvitationPicturesOverTheirCapAreRefused) {
    Texture art(12, 6);
    art.Fill(0x00FF00FF);
    auto png = art.EncodeToPNG().value();
    std::string padded(png.begin(), png.end());
    // Zeros fill the body up to 8 × 1,048,576 + 1 = 8,388,609 bytes. They follow a complete PNG,
    // so the picture data itself is still intact and size is what sets it apart.
    padded += std::string((std::size_t{8} << 20) + 1 - padded.size(), '\0');
    // Guards the setup: if the cap were raised to this size or beyond, the test would no longer
    // exercise a refusal.
    ASSERT_GT(padded.size(), kSharePictureMaxBytes);
    const std::string kActivity = "/gameLzMahjong/awardimg/activity.jpg";
    http.ServeBytes(kActivity, padded, "image/png");
    http.ServeText("/gameLzMahjong/GetQrImageServlet", "ok");
    http.Serve("/gameLzMahjong/upImg/qr10086.png", HttpRoute{200, padded, "image/png", 0, true});
    ConstInfo::activity = http.Url(kActivity);
    // The counters are shared by the whole process, so they are cleared before the panel starts
    // its requests.
    HttpClient::ResetCounters();

    GameObject* panel = BuildActivityPanel(canvas);
    RawImage* picture = canvas->FindDeep("activityImage")->GetComponent<RawImage>();
    const std::shared_ptr<Texture> placeholder = picture->texture();
    auto* sw = panel->GetComponent<SwitchActive>();
    panel->SetActive(true);
    ASSERT_TRUE(AwaitThat([&] { return sw->IsInvoking("DownloadQR"); }));
    // Passes the one-second delay, so that the invitation picture is requested as well.
    h.Advance(1.1);
    // One refusal is for the activity picture and one for the invitation picture.
    ASSERT_TRUE(AwaitThat([&] { return HttpClient::Counters().refusedTooLarge == 2; }));
    // Leaves time for a refused body to be applied by mistake before the picture and the file are
    // checked.
    h.Frames(3);
    EXPECT_EQ(picture->texture(), placeholder);
    EXPECT_FALSE(Files::Exists(Files::DataPath("b.jpg")));
    // The client must give up while receiving: reading the whole body first and then rejecting it
    // would exceed this bound by at least one byte.
    EXPECT_LE(HttpClient::Counters().largestBodyHeld, kSharePictureMaxBytes);
}

}  // namespace
}  // namespace mj::test
