// Registration, agent binding, the room-card shop and the feedback, complaint and client-log uploads against the loopback servlets and the desktop host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/popups/popup_message.h"
#include "connection/popups/popup_view.h"
#include "device/account/regiest_panel.h"
#include "device/account/shop_panel.h"
#include "device/bridge/we_chat_plugins.h"
#include "device/support/feedback_upload.h"
#include "device/support/log_file_helper.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/host/host_activity.h"
#include "platform/data/settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_builder.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "table/base/table_hooks.h"

namespace mj::test {
namespace {

// Feedback, complaints and client logs all post to this one path, so the tests tell the uploads
// apart by the names and contents of their form parts.
constexpr const char* kUpload = "/gameLzMahjong/UploadClientLog";

// Gives each test a loopback server, a harness, a canvas and a popup, with the static game state
// wiped and filled with fixed ids. The tests below compare requests with those ids: uid 10086,
// room 4321, game 987.
class AccountDevice : public ::testing::Test {
protected:
    // A recognisable value, so that a search of the log or of an uploaded file shows at once
    // whether the token leaked into it.
    static constexpr const char* kToken = "tk-secret-77";

    // The resets come first because the state is static and may hold values from an earlier test;
    // run later, they would wipe the address, port and ids assigned below.
    AccountDevice() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        HostActivity::ResetForTests();
        // Fetched after the reset, so the clipboard and journal read by the tests belong to the
        // host that replaced the previous one.
        host = HostActivity::Current();
        ConstInfo::ip = std::string("127.0.0.1");
        // The port comes from the running server, which works here because members are built
        // before the constructor body runs.
        ConstInfo::servletPort = http.port();
        OnlineGameInfo::uid = 10086;
        OnlineGameInfo::token = std::string(kToken);
        OnlineGameInfo::roomcode = 4321;
        OnlineGameInfo::gamecode = 987;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject::Create(WeChatPlugins::kObjectName)->AddComponent<WeChatPlugins>();
        popup = CreatePopupObject()->GetComponent<PopupMessage>();
        h.Frames(1);
    }
    // This body runs before the members are destroyed, so the host and the game state are reset
    // while the harness and the server still exist.
    ~AccountDevice() override {
        HostActivity::ResetForTests();
        OnlineGameInfo::ResetForTests();
    }

    InputField* Input(const std::string& name) {
        auto* f = ui::Make(name, canvas, {0, 0}, {300, 50})->AddComponent<InputField>();
        // Set before any text goes in, since the tests expect long or unusual input to come back
        // unchanged.
        f->characterLimit = 0;
        return f;
    }

    ::testing::AssertionResult AwaitThat(const std::function<bool()>& done) {
        // The condition is polled by the harness; on a timeout the joined log goes into the
        // failure message, which shows how far the code got.
        if (h.Await(done)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "timed out\n" << h.log().Joined();
    }

    // Declared before the harness, so the server is built first and destroyed last.
    TestHttpServer http;
    Harness h;
    // Shared ownership keeps this host valid for the test even after the static reset in the
    // destructor.
    std::shared_ptr<HostActivity> host;
    GameObject* canvas = nullptr;
    PopupMessage* popup = nullptr;
};

// ---- registration ----

class Registration : public AccountDevice {
protected:
    // Runs after the base constructor, so the canvas exists. The message panel starts hidden,
    // which lets a test take its being active as proof that registration opened it.
    Registration() {
        reg = ui::Make("phoneRegPanel", canvas, {0, 0}, {10, 10})->AddComponent<RegiestPanel>();
        reg->mobileInput = Handle<InputField>(Input("mobile"));
        reg->loginunameInput = Handle<InputField>(Input("nick"));
        reg->passInput = Handle<InputField>(Input("pass"));
        reg->pass2Input = Handle<InputField>(Input("pass2"));
        GameObject* done = ui::Make("messagePanel", canvas, {0, 0}, {10, 10});
        reg->messageText = Handle<Text>(ui::Label("messageText", done, {0, 0}, {10, 10}, "", 20, Color{1, 1, 1, 1}));
        done->SetActive(false);
        reg->messagePanel = Handle<GameObject>(done);
        h.Frames(1);
    }
    // Writes all four fields, empty ones included, so nothing typed for one case survives into the
    // next.
    void Fill(const std::string& m, const std::string& n, const std::string& p, const std::string& p2) {
        reg->mobileInput.get()->SetText(m);
        reg->loginunameInput.get()->SetText(n);
        reg->passInput.get()->SetText(p);
        reg->pass2Input.get()->SetText(p2);
    }
    RegiestPanel* reg = nullptr;
};

// Pins the order of the checks: a row passes the checks of the rows above it and fails at the
// next. The seven-character password with an empty confirmation, for example, must report the
// length, not the missing confirmation.
TEST_F(Registration, FieldChecksInOrder) {
    struct Case {
        const char *mobile, *nick, *pass, *pass2, *popup;
    };
    const Case cases[] = {
        {"", "", "", "", "请输入手机号"},
        {"12912345678", "阿明", "12345678", "12345678", "手机号格式不正确"},
        {"13912345678", "", "12345678", "12345678", "请输入游戏昵称"},
        {"13912345678", "阿明", "", "", "请输入密码"},
        {"13912345678", "阿明", "1234567", "", "密码需要8位及以上"},
        {"13912345678", "阿明", "12345678", "", "请再次确认密码"},
        {"13912345678", "阿明", "12345678", "12345679", "确认密码与上次不一样"},
    };
    for (const Case& c : cases) {
        Fill(c.mobile, c.nick, c.pass, c.pass2);
        reg->Regiest();
        // Read straight after the call with no frame in between, so the checks must answer
        // synchronously. The popup isn't cleared between rows, but the expected texts all differ,
        // so a stale one would fail.
        EXPECT_EQ(popup->shownText, c.popup) << c.popup;
        EXPECT_EQ(reg->mobileInput.get()->text(), c.mobile);
    }
    // A few frames give a wrongly started request time to reach the server before the count is
    // taken as zero.
    h.Frames(3);
    EXPECT_TRUE(http.Requests().empty());
}

// Runs the servlet answers one after another on the same panel. The order matters: the id starts
// at -1, "20" leaves it there, "21" sets it, and the error answers that follow must keep 21 until
// "100234" replaces it.
TEST_F(Registration, AnswersAndTheRequest) {
    struct Case {
        const char* answer;
        const char* popup;  // empty: none
        int id;             // the id kept afterwards
    };
    // "20" and "21" mark the border: 20 yields neither a popup nor an id, while 21 is taken as the
    // new id. Text that isn't a number, as in "abc", also changes nothing.
    const Case cases[] = {
        {"20", "", -1},  {"21", "", 21},         {"0", "参数不能为空", 21},      {"-1", "参数不能为空", 21},
        {"1", "手机号格式不正确", 21},          {"2", "密码格式不正确", 21},    {"10", "该手机号已经被注册过了", 21},
        {"abc", "", 21}, {"100234", "", 100234},
    };
    int n = 0;
    for (const Case& c : cases) {
        http.ServeText("/gameLzMahjong/RegByPhoneServlet", c.answer);
        // Cleared because "0" and "-1" expect the same text; without this the second would pass on
        // the popup left by the first.
        popup->shownText.clear();
        reg->messagePanel.get()->SetActive(false);
        // The space, ampersand and plus would corrupt a query string if sent raw, so they exercise
        // the escaping checked at the end.
        Fill("13912345678", "阿 明&", "pass word+8", "pass word+8");
        reg->Regiest();
        ++n;
        // The server keeps earlier requests, so the count to wait for grows by one per case.
        // Arrival doesn't mean the answer has been handled, hence the second wait in the branches
        // below.
        ASSERT_TRUE(AwaitThat([&] { return http.RequestsTo("/gameLzMahjong/RegByPhoneServlet").size() == std::size_t(n); }))
            << c.answer << " popup " << popup->shownText;
        bool isId = std::string(c.answer) == "21" || std::string(c.answer) == "100234";
        if (*c.popup) {
            ASSERT_TRUE(AwaitThat([&] { return popup->shownText == c.popup; })) << c.answer;
        } else if (isId) {
            ASSERT_TRUE(AwaitThat([&] { return reg->id == c.id; })) << c.answer;
            EXPECT_TRUE(reg->messagePanel.get()->activeSelf());
            EXPECT_EQ(reg->messageText.get()->text(),
                      "注册成功，您的id号是：" + std::to_string(c.id) + "，请牢记您的账号登录id");
            // The accepted nickname is kept in the email field, in its raw form and not the
            // escaped one.
            EXPECT_EQ(OnlineGameInfo::email.get(), "阿 明&");
        } else {
            // "20" and "abc" leave no visible sign, so the end of the pending request is what
            // shows that the answer was processed.
            ASSERT_TRUE(AwaitThat([&] { return !reg->pending(); }));
        }
        EXPECT_EQ(reg->id, c.id) << c.answer;
    }
    auto r = http.RequestsTo("/gameLzMahjong/RegByPhoneServlet").back();
    // Space becomes %20, plus %2B and ampersand %26, and a Chinese character becomes three escaped
    // UTF-8 bytes. The parameter order is fixed too: password, nickname, mobile.
    EXPECT_EQ(r.query, "p=pass%20word%2B8&n=%E9%98%BF%20%E6%98%8E%26&m=13912345678");
    // The password must stay out of the log both as typed and in its escaped form, which would
    // appear if the whole address were logged.
    EXPECT_FALSE(h.log().Contains("pass word"));
    EXPECT_FALSE(h.log().Contains("pass%20word"));
}

// Before any registration the id is -1 and is copied as such; there is no special case for a
// missing id.
TEST_F(Registration, CopyIdGoesToTheClipboard) {
    reg->CopyID();
    EXPECT_EQ(host->clipboard().GetText(), "-1");
    reg->id = 345;
    reg->CopyID();
    EXPECT_EQ(host->clipboard().GetText(), "345");
}

// ---- agent binding and shop ----

TEST_F(AccountDevice, AgentCodeIsDigitsAndKeptOnlyWhenAccepted) {
    GameObject* form = ui::Make("tgyuanPanel", canvas, {0, 0}, {10, 10});
    auto* agent = form->AddComponent<AgentSetting>();
    agent->ppcodeInput = Handle<InputField>(Input("ppcode"));
    agent->form = Handle<GameObject>(form);
    agent->messageText = Handle<Text>(ui::Label("message", form, {0, 0}, {10, 10}, "", 20, Color{1, 1, 1, 1}));
    h.Frames(1);
    // A known starting value, so the rejected answers can be shown to leave it untouched.
    OnlineGameInfo::reportTo = std::string("0");
    // Covers empty input, a letter, an inner space and a sign: "-5" is a number but still fails,
    // because the code must consist of digits alone.
    for (const char* bad : {"", "12a4", "1 2", "-5"}) {
        agent->ppcodeInput.get()->SetText(bad);
        agent->SetMyReport();
        EXPECT_EQ(agent->messageText.get()->text(), "请输入数字推广码") << bad;
    }
    h.Frames(3);
    EXPECT_TRUE(http.Requests().empty());

    struct Case {
        const char* answer;
        int status;
        const char* reportTo;
    };
    // The accepted answer comes last because it closes the form. The stored value then is the code
    // that was typed, 5566, not the "1" the servlet returned.
    const Case cases[] = {{"-1", 200, "0"}, {"", 200, "0"}, {"x", 500, "0"}, {"1", 200, "5566"}};
    std::size_t n = 0;
    for (const Case& c : cases) {
        http.ServeText("/gameLzMahjong/setAgentServlet", c.answer, c.status);
        agent->ppcodeInput.get()->SetText("5566");
        agent->SetMyReport();
        ++n;
        // Either outcome ends the wait once the request has arrived: a message on the form, or the
        // form being closed.
        ASSERT_TRUE(AwaitThat([&] {
            return http.RequestsTo("/gameLzMahjong/setAgentServlet").size() == n &&
                   (!agent->messageText.get()->text().empty() || !form->activeSelf());
        })) << c.answer;
        EXPECT_EQ(OnlineGameInfo::reportTo.get(), c.reportTo) << c.answer;
        EXPECT_EQ(form->activeSelf(), std::string(c.reportTo) == "0") << c.answer;
    }
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/setAgentServlet").back().query, "pid=10086&r=5566");
}

// With several toggles on, the last in the list wins: offers 1 and 3 together give 3, for an
// amount of 100. With none on, the choice falls back to offer 1, for 16.
TEST_F(AccountDevice, PayTakesTheLastOfferOnAndReachesTheHost) {
    auto* pay = ui::Make("androidPanel", canvas, {0, 0}, {10, 10})->AddComponent<GetAgentInfo>();
    std::vector<Toggle*> toggles;
    for (int v = 1; v <= 3; ++v) {
        Toggle* t = ui::Make("offer" + std::to_string(v), canvas, {0, 0}, {10, 10})->AddComponent<Toggle>();
        toggles.push_back(t);
        pay->pays.push_back({Handle<Toggle>(t), v});
    }
    h.Frames(1);
    struct Case {
        std::vector<bool> on;
        int offer, amount;
    };
    const Case cases[] = {{{false, false, false}, 1, 16}, {{false, true, false}, 2, 60},
                          {{true, false, true}, 3, 100}, {{true, true, false}, 2, 60}};
    for (const Case& c : cases) {
        // Set without notification so that change callbacks can't interfere with the combination
        // under test.
        for (std::size_t i = 0; i < 3; ++i) toggles[i]->SetIsOnWithoutNotify(c.on[i]);
        EXPECT_EQ(pay->SelectedOffer(), c.offer);
        // Emptied per case, so a journal of exactly one entry proves that one payment made one
        // host call.
        host->ClearJournal();
        pay->PayPay();
        auto journal = host->Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].method, "pay");
        // std::get throws if the argument has another type, so this checks that a 32-bit integer
        // was passed as well as its value.
        EXPECT_EQ(std::get<std::int32_t>(journal[0].args[0]), c.amount);
        EXPECT_EQ(std::get<std::int32_t>(journal[0].args[1]), 10086);
        EXPECT_EQ(journal[0].error, HostActivity::kNoWeChat);  // the desktop has no store
        EXPECT_TRUE(h.log().Contains("money=" + std::to_string(c.amount) + ",paytype=" + std::to_string(c.offer)));
    }
    // An unknown offer costs 0 instead of falling back to a real price.
    EXPECT_EQ(GetAgentInfo::Amount(7), 0);
}

TEST_F(AccountDevice, ShopOpensTheOffersExceptOnIPhone) {
    GameObject* root = ui::Make("shopPanel", canvas, {0, 0}, {10, 10});
    auto* shop = root->AddComponent<ShopPanel>();
    GameObject* android = ui::Make("androidPanel", root, {0, 0}, {10, 10});
    GameObject* ios = ui::Make("iosPanel", root, {0, 0}, {10, 10});
    auto* uidText = ui::Label("uidText", ios, {0, 0}, {10, 10}, "", 20, Color{1, 1, 1, 1});
    // The label starts empty, so the text compared at the end must have been written by the panel
    // itself.
    ios->AddComponent<IOSShopPanel>()->uidText = Handle<Text>(uidText);
    shop->androidPanel = Handle<GameObject>(android);
    shop->iosPanel = Handle<GameObject>(ios);
    android->SetActive(false);
    ios->SetActive(false);
    h.Frames(1);
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer, RuntimePlatform::IPhonePlayer}) {
        // Both are closed again on every pass; otherwise a panel opened for the previous platform
        // would still count as open.
        android->SetActive(false);
        ios->SetActive(false);
        Application::SetPlatform(p);
        shop->OpenPanel();
        h.Frames(1);
        EXPECT_EQ(android->activeSelf(), p != RuntimePlatform::IPhonePlayer);
        EXPECT_EQ(ios->activeSelf(), p == RuntimePlatform::IPhonePlayer);
    }
    // The platform is static state that the fixture doesn't reset, so it is put back here for the
    // tests that follow.
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(uidText->text(), "1.请将您的用户编号  <color=red>10086</color>  提供给您的好友。");
}

// ---- uploads ----

TEST_F(AccountDevice, FeedbackFormAndToasts) {
    http.ServeText(kUpload, "ok");
    GameObject* panel = ui::Make("feedbackPanel", canvas, {0, 0}, {10, 10});
    auto* fk = panel->AddComponent<fankuiUtil>();
    fk->tousuText = Handle<InputField>(Input("tousuText"));
    fk->panel = Handle<GameObject>(panel);
    GameObject* toasts = ui::Make("toasts", canvas, {0, 0}, {10, 10});
    GameObject* templ = ui::Make("toast", toasts, {0, 0}, {10, 10});
    ui::Label("Text", templ, {0, 0}, {10, 10}, "", 20, Color{1, 1, 1, 1});
    // The template stays inactive, which later separates it from the toasts really shown.
    templ->SetActive(false);
    fk->uiroot = Handle<GameObject>(toasts);
    fk->message = Handle<GameObject>(templ);
    h.Frames(2);
    // The pre-filled text alone is long enough to send.
    EXPECT_EQ(fk->tousuText.get()->text(), "用户ID:10086,当前局号:987");
    fk->tousuText.get()->SetText("十个字十个字十个字十");  // 10 units: not sent
    fk->TouSu();
    h.Frames(3);
    EXPECT_TRUE(http.RequestsTo(kUpload).empty());
    fk->tousuText.get()->SetText("用户ID:10086,当前局号:987");
    fk->TouSu();
    // On success the panel closes itself, which serves as the signal that the answer has been
    // handled.
    ASSERT_TRUE(AwaitThat([&] { return !panel->activeSelf(); }));
    auto r = http.RequestsTo(kUpload);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_NE(r[0].Part("uid"), nullptr);
    EXPECT_EQ(r[0].Part("uid")->content, "10086");
    // In feedback the "id" part carries the token and there is no "token" part; the complaint form
    // below puts the game code in "id" and sends the token separately.
    EXPECT_EQ(r[0].Part("id")->content, kToken);
    EXPECT_EQ(r[0].Part("room")->content, "4321");
    EXPECT_EQ(r[0].Part("token"), nullptr);
    // Fatal on purpose, because the next line indexes the fourth part, the text file that follows
    // uid, id and room.
    ASSERT_EQ(r[0].parts.size(), 4u);
    const RecordedPart& file = r[0].parts[3];
    // rfind with position 0 is a prefix test; the rest of the name varies with the time and so
    // isn't compared.
    EXPECT_EQ(file.name.rfind("投诉:10086时间:", 0), 0u) << file.name;
    EXPECT_EQ(file.name.substr(file.name.size() - 4), ".txt");
    EXPECT_EQ(file.content, "用户ID:10086,当前局号:987");
    std::vector<std::string> shown;
    // Skips the inactive template, so the list holds just the visible toasts and the comparison
    // also rules out a second one.
    for (GameObject* c : toasts->Children()) {
        if (c->activeSelf()) shown.push_back(c->GetComponentInChildren<Text>()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"反馈提交成功"}));

    // An empty answer keeps the panel and says it failed.
    http.ServeText(kUpload, "");
    // The successful send closed the panel, so it is reopened to show that a failed one leaves it
    // open.
    panel->SetActive(true);
    fk->TouSu();
    ASSERT_TRUE(AwaitThat([&] { return h.log().Contains("上传失败"); }));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(h.log().Contains(kToken));
}

TEST_F(AccountDevice, ComplaintNeedsFiveUnits) {
    http.ServeText(kUpload, "ok");
    GameObject* panel = ui::Make("complaintPanel", canvas, {0, 0}, {10, 10});
    auto* ts = panel->AddComponent<TouSuHelper>();
    ts->tousuText = Handle<InputField>(Input("tousuText"));
    ts->panel = Handle<GameObject>(panel);
    h.Frames(1);
    // The letter is one unit and the emoji, outside the basic plane, is a surrogate pair: 1 + 2 =
    // 3, although the string is five bytes long.
    EXPECT_EQ(Utf16Units("a\xF0\x9F\x98\x80"), 3u);  // an emoji counts two
    // Four characters are four units, one short of the limit; the five-character text below is the
    // shortest that passes.
    ts->tousuText.get()->SetText("四个字呀");
    ts->TouSu();
    h.Frames(3);
    EXPECT_TRUE(http.RequestsTo(kUpload).empty());
    ts->tousuText.get()->SetText("五个字呀呀");
    ts->TouSu();
    ASSERT_TRUE(AwaitThat([&] { return !panel->activeSelf(); }));
    auto r = http.RequestsTo(kUpload);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Part("uid")->content, "10086");
    EXPECT_EQ(r[0].Part("id")->content, "987");
    EXPECT_EQ(r[0].Part("room")->content, "4321");
    EXPECT_EQ(r[0].Part("token")->content, kToken);
    EXPECT_EQ(r[0].parts.back().content, "五个字呀呀");
}

TEST_F(AccountDevice, LogCaptureLinesRedactionBoundAndUpload) {
    http.ServeText(kUpload, "saved");
    // Personal values are set so that the log line written below has something to redact besides
    // the token.
    OnlineGameInfo::phone = std::string("13912345678");
    OnlineGameInfo::idcard = std::string("11010519491231002X");
    OnlineGameInfo::name = std::string("赵六子");
    GameObject* o = GameObject::Create("LogFileHelper");
    auto* helper = o->AddComponent<LogFileHelper>();
    h.Frames(1);
    ASSERT_EQ(LogFileHelper::_instance, helper);
    ASSERT_TRUE(TableHooks::saveClientLog.IsSet());
    helper->SaveFile();  // empties what start-up queued
    ASSERT_TRUE(AwaitThat([&] { return h.log().Contains("上传成功saved"); }));
    // The first upload writes log lines of its own, so a second save flushes those. What remains
    // is just what the second upload logged, a small and steady base for counting.
    helper->SaveFile();
    ASSERT_TRUE(AwaitThat([&] { return h.log().Count("上传成功saved") == 2; }));

    std::size_t before = helper->queued();  // the last upload's own lines
    Log::Warning("a warning");
    Log::Info("an ordinary line");
    Log::Error("broken " + std::string(kToken) + " for 13912345678 / 11010519491231002X / 赵六子");
    // Three log calls add three entries, counted relative to the base because the upload's own
    // lines are still queued.
    EXPECT_EQ(helper->queued(), before + 3);
    // Goes through the hook instead of the helper, which proves that the hook leads to the same
    // save and upload.
    TableHooks::saveClientLog();
    ASSERT_TRUE(AwaitThat([&] { return http.RequestsTo(kUpload).size() == 3; }));
    auto r = http.RequestsTo(kUpload)[2];
    EXPECT_EQ(r.Part("uid")->content, "10086");
    EXPECT_EQ(r.Part("id")->content, "987");
    EXPECT_EQ(r.Part("room")->content, "4321");
    // The file part is named after the room code plus an underscore. Its presence is asserted
    // before the pointer is dereferenced.
    ASSERT_NE(r.Part("4321_"), nullptr);
    const RecordedPart& file = *r.Part("4321_");
    EXPECT_EQ(file.filename, "4321_");
    EXPECT_EQ(file.contentType, "multipart/form-data");
    // The warning's text must not reach the server, while ordinary lines do and errors are marked
    // as exceptions.
    EXPECT_EQ(file.content.find("a warning"), std::string::npos);
    EXPECT_NE(file.content.find("an ordinary line"), std::string::npos);
    EXPECT_NE(file.content.find("出现异常"), std::string::npos);
    for (const char* secret : {kToken, "13912345678", "11010519491231002X", "赵六子"}) {
        EXPECT_EQ(file.content.find(secret), std::string::npos) << secret;
    }
    auto saved = Files::ReadText(helper->lastFile);
    ASSERT_TRUE(saved);
    // One newline per queued entry: the base count plus the three added above, so the upload wrote
    // the whole queue to disk.
    EXPECT_EQ(static_cast<std::size_t>(std::count(saved.value().begin(), saved.value().end(), '\n')), before + 3);
    EXPECT_EQ(helper->lastFile.substr(helper->lastFile.size() - 8), "logo.txt");

    // The ring keeps the newest lines only.
    for (std::size_t i = 0; i < LogRing::kMaxLines + 50; ++i) Log::Info("line " + std::to_string(i));
    // Fifty lines more than the ring can hold were logged, yet the count stops at the limit.
    EXPECT_EQ(helper->queued(), LogRing::kMaxLines);
}

TEST_F(AccountDevice, LogFilesAreRotatedAndUploadsCapped) {
    http.ServeText(kUpload, "saved");
    GameObject* o = GameObject::Create("LogFileHelper");
    auto* helper = o->AddComponent<LogFileHelper>();
    h.Frames(1);
    for (int i = 0; i < 8; ++i) {
        std::string big(1500, 'x');
        // 400 lines of 1500 characters make 600,000, chosen to push the upload over its size cap.
        for (int k = 0; k < 400; ++k) Log::Info(big);  // 600 KB queued
        helper->SaveFile();
        ASSERT_TRUE(AwaitThat([&] { return http.RequestsTo(kUpload).size() == std::size_t(i + 1); }));
        // Old files may still be being removed when the request arrives, so the file count is
        // awaited as well.
        ASSERT_TRUE(AwaitThat([&] { return LogFileHelper::LogFiles().size() <= LogFileHelper::kKeptFiles; }));
    }
    for (const auto& r : http.RequestsTo(kUpload)) {
        ASSERT_NE(r.Part("4321_"), nullptr);
        EXPECT_LE(r.Part("4321_")->content.size(), LogFileHelper::kMaxUploadBytes);
        // The lower bound guards against meeting the cap by sending almost nothing: a trimmed
        // upload must still fill more than half of it.
        EXPECT_GT(r.Part("4321_")->content.size(), LogFileHelper::kMaxUploadBytes / 2);
    }
    EXPECT_EQ(LogFileHelper::LogFiles().size(), LogFileHelper::kKeptFiles);
    // Destruction takes effect at once, so the hook must already be unset on the next line; left
    // set, it would call into a dead helper.
    DestroyImmediate(o);
    EXPECT_FALSE(TableHooks::saveClientLog.IsSet());
}

TEST_F(AccountDevice, LogSwitchIsOnForExactlyOne) {
    struct Case {
        const char* answer;
        bool on;
    };
    // The comparison is exact: even a trailing newline after the 1 turns logging off.
    for (const Case& c : {Case{"1", true}, Case{"1\n", false}, Case{"0", false}, Case{"yes", false}}) {
        GetWriteLogInfo::Apply(c.answer);
        EXPECT_EQ(ConstInfo::writeLog.load(), c.on) << c.answer;
        EXPECT_EQ(Log::Enabled(), c.on);
    }
    // The last case leaves logging off for the whole process, and later tests read the log, so it
    // is switched back on.
    Log::SetEnabled(true);
}

}  // namespace
}  // namespace mj::test
