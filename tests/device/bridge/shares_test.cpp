// Invitations and shares: the texts, the host calls in the desktop host's journal, the share sheet, the screenshot shares with the image upload, and the ticket pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/startup/virsion_controller.h"
#include "device/bridge/native_android_sharing.h"
#include "device/bridge/share_panel_view.h"
#include "device/bridge/we_chat_fuc.h"
#include "device/device_fixture.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/ui/graphic.h"
#include "support/http_server.h"
#include "support/screen_shot.h"

namespace mj::test {
namespace {

// Puts every test in the same state: one known room, one WeChatFuc that has lived through a frame,
// an empty journal, and a launcher that collects web addresses in `opened` where no browser is
// started. The tests then compare whole lists or exact counts, which works only because nothing
// from the set-up is left in them.
class Shares : public DeviceTest {
protected:
    Shares() {
        // With these values way 2 reads 买嘴, locway 1 reads 定位房, and pay 2 with four players reads
        // 玩二圈. The uid 5678 comes back at the end of the ticket addresses.
        SetSharedRoom({.code = 1234, .way = 2, .locway = 1, .pay = 2, .maxPlayer = 4, .uid = 5678});
        GameObject* o = GameObject::Create("shareButtons");
        fuc = o->AddComponent<WeChatFuc>();
        fuc->signInButton = false;
        h.Frames(1);
        // Cleared after the frame, so calls made while the components start do not count towards a
        // test.
        host->ClearJournal();
        host->SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return Status{};
        });
        HostActivity::InstallAsUrlOpener();
    }
    // androidVersion is static and outlives the fixture; a screenshot test that left 11 behind
    // would send later tests down the upload path.
    ~Shares() override { VirsionController::androidVersion = 0; }

    std::vector<std::string> Journal() const { return host->JournalText(); }

    WeChatFuc* fuc = nullptr;
    std::vector<std::string> opened;
};

// Calls each operation by its method name and expects exactly one host call from it, failed or
// not: a call the host refuses is still in the journal, with the reason in `error`.
TEST_F(Shares, InvitationTextsAndTheirHostCalls) {
    const std::string head = "房号：[1234]，买嘴，定位房，玩二圈";
    struct Row {
        const char* what;
        const char* method;
        // Quotes inside an argument are escaped in the journal, so an href=" of the message
        // appears here with a backslash before the quote.
        std::string call;  // the journal line
        std::string error;
    };
    const std::vector<Row> rows = {
        {"room invitation to the clipboard", "CopyRoomID",
         "CopytoClipboard(\"" + head + "，速来剋牌！ —— 远帆游戏。<a href=\\\"https://dl.example/app\\\">下载</a>\")", ""},
        {"room invitation to Xianliao", "ShareRoomIDForXL",
         "SendXLTextMessage(\"" + head + "，速来剋牌！ —— 远帆游戏。下载地址为：https://dl.example/app\")",
         HostActivity::kNoXianliao},
        {"download invitation to the clipboard", "CopyShareToCircle",
         "CopytoClipboard(\"歡迎下載岚石麻將。青峦遊是壹家專業的遊戲研發及營運的公司，<a "
         "href=\\\"https://dl.example/app\\\">下載</a>\")",
         ""},
        {"download invitation to Xianliao", "ShareToXianliao",
         "SendXLTextMessage(\"歡迎下載岚石麻將。青峦遊是壹家專業的遊戲研發及營運的公司，下載地址為：https://dl.example/app\")",
         HostActivity::kNoXianliao},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        host->ClearJournal();
        ASSERT_TRUE(fuc->CallMethod(r.method));
        auto journal = host->Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].Describe(), r.call);
        EXPECT_EQ(journal[0].error, r.error);
    }
    // The last row sends to Xianliao and leaves the clipboard alone, so the text of the third row
    // must still be there. rfind with position 0 tests only the beginning.
    EXPECT_EQ(host->clipboard().GetText().rfind("歡迎下載", 0), 0u);
}

// RoomHead gives no value when the rule or location index is outside its table, and CopyRoomID
// then makes no host call at all. An unknown pay is treated differently: the length is left empty
// and the room is still shared.
TEST_F(Shares, RoomHeadFollowsTheRoomAndRefusesBadIndexes) {
    struct Case {
        int way, locway, pay, players;
        std::string head;  // empty: refused
    };
    // Row two: pay 4 with three players is counted in games, 玩16局. Row three: pay 3 has no length
    // text, so the head ends in a comma. The last three are refused for way 7, locway 2 and locway
    // -1.
    const Case cases[] = {
        {2, 1, 2, 4, "房号：[1234]，买嘴，定位房，玩二圈"},
        {4, 0, 4, 3, "房号：[1234]，一二四，非定位房，玩16局"},
        {0, 0, 3, 2, "房号：[1234]，推倒胡，非定位房，"},
        {7, 0, 1, 4, ""},
        {1, 2, 1, 4, ""},
        {1, -1, 1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        OnlineGameInfo::way = c.way;
        OnlineGameInfo::locway = c.locway;
        OnlineGameInfo::pay = c.pay;
        OnlineGameInfo::maxPlayer = c.players;
        auto head = WeChatFuc::RoomHead();
        // value_or turns a refused head into the empty string the table uses for it; no accepted
        // head is empty, so the two cannot be confused.
        EXPECT_EQ(head.value_or(""), c.head);
        host->ClearJournal();
        fuc->CopyRoomID();
        EXPECT_EQ(host->Journal().size(), c.head.empty() ? 0u : 1u);
    }
}

TEST_F(Shares, ShareSheetOpensOnceAndWorksAgainWithoutASheet) {
    GameObject* o = GameObject::Create("sheet");
    auto* button = o->AddComponent<Button>();
    auto* sheet = o->AddComponent<NativeAndroidRoomSharing>();
    sheet->shareButton = button;
    // The button is assigned before this frame runs, so the component has it by the time the
    // presses start.
    h.Frames(1);
    button->onClick.Invoke();
    auto journal = host->Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Describe(),
              "startActivity(\"android.intent.action.SEND\", \"text/plain\", \"青峦遊在線遊戲\", \"房号：[1234]，买嘴，定位房，"
              "玩二圈，速来剋牌！ —— 青峦遊在線遊戲。下载地址为：https://dl.example/app\", \"分享遊戲\")");
    // The default host has no share sheet. The failed start must leave isProcessing false, or the
    // button would be dead after the first press; the second press therefore adds a second entry.
    EXPECT_EQ(journal[0].error, HostActivity::kNoShareSheet);
    EXPECT_FALSE(sheet->isProcessing);
    button->onClick.Invoke();
    EXPECT_EQ(host->Journal().size(), 2u);

    // While a sheet is open a press does nothing.
    sheet->isProcessing = true;
    button->onClick.Invoke();
    EXPECT_EQ(host->Journal().size(), 2u);

    // A different component does the text share: the flag still set on `sheet` does not hold it
    // back.
    auto* text = o->AddComponent<NativeAndroidTextSharing>();
    text->ShareText();
    EXPECT_NE(host->JournalText().back().find("\"歡迎下載岚石麻將。青峦遊是壹家專業的遊戲研發及營運的公司，<a href="),
              std::string::npos);
}

// Follows isProcessing through a successful share. Two rounds are needed, because only the second
// shows that the end of the first left the button usable.
TEST_F(Shares, AnOpenShareSheetEndsOnlyWhenTheGameHasTheFocusAgain) {
    host->SetShareSheetPresent(true);
    GameObject* o = GameObject::Create("sheet");
    auto* button = o->AddComponent<Button>();
    auto* sheet = o->AddComponent<NativeAndroidRoomSharing>();
    sheet->shareButton = button;
    h.Frames(1);
    host->ClearJournal();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        button->onClick.Invoke();
        ASSERT_EQ(host->Journal().size(), 1u);
        EXPECT_EQ(host->Journal()[0].error, "");
        EXPECT_TRUE(sheet->isProcessing);
        // The sheet takes the focus away; frames go by while it is up, and a
        // press then opens no second sheet.
        HostActivity::InjectFocus(false);
        h.Frames(3);
        EXPECT_TRUE(sheet->isProcessing);
        button->onClick.Invoke();
        EXPECT_EQ(host->Journal().size(), 1u);
        // Five seconds pass without focus, so neither frames nor elapsed time alone may end the
        // share.
        h.Advance(5.0);
        EXPECT_TRUE(sheet->isProcessing) << "no focus, no return to the game";
        // Back in the game: the share ends and the button works again.
        HostActivity::InjectFocus(true);
        h.Frames(2);
        EXPECT_FALSE(sheet->isProcessing);
        // Emptied so that the next round again expects a count of one.
        host->ClearJournal();
    }
}

// Without an idcard both kinds of ShareToBuyTicket open the real-name page. With one, kind 1 opens
// the buy page with the uid appended, while kind 2 opens nothing and goes to the host as
// ShareToBuy, which is why it is looked for in the journal and not in `opened`.
TEST_F(Shares, TicketButtonsOpenTheirPages) {
    ConstInfo::needTruenameUrlStr = std::string("http://pages.example/truename");
    ConstInfo::buyTicketUrlStr = std::string("http://pages.example/buy?id=");
    ConstInfo::verifyTicketUrlStr = std::string("http://pages.example/verify?id=");
    ConstInfo::wxTicketUrlStr = std::string("http://pages.example/ticket/?id=");
    Settings::Set("credit.pagesHost", "http://credit.example");
    // The token holds a space and an ampersand to prove it is percent-encoded: "t k&1" becomes
    // t%20k%261. Unencoded, the ampersand would cut the token short and begin another parameter.
    OnlineGameInfo::token = std::string("t k&1");

    OnlineGameInfo::idcard = std::string("");
    fuc->ShareToBuyTicket(1);
    fuc->ShareToBuyTicket(2);
    OnlineGameInfo::idcard = std::string("110101");
    fuc->ShareToBuyTicket(1);
    fuc->ShareToBuyTicket(2);
    fuc->GoToVerifyTicket();
    fuc->BuyTicketUrl();
    fuc->GoToETHCreditHistory();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "http://pages.example/truename", "http://pages.example/truename",
                          "http://pages.example/buy?id=5678", "http://pages.example/verify?id=5678",
                          "http://pages.example/ticket/?id=5678&tk=t%20k%261",
                          "http://credit.example/alipay/ETHCreditHistoryServlet?uid=5678"}));
    bool wxTicket = false;
    for (const std::string& call : Journal()) wxTicket = wxTicket || call.rfind("ShareToBuy(2, ", 0) == 0;
    EXPECT_TRUE(wxTicket);
}

// Screenshots need a drawn frame.
class ScreenshotShares : public Shares {
protected:
    // The members are built before this body runs, so the upload server already has its port and
    // the renderer exists when the frames are drawn.
    ScreenshotShares() {
        EXPECT_TRUE(view.ok()) << "no off-screen renderer";
        h.Frames(2);
        Settings::Set("share.uploadHost", "127.0.0.1:" + std::to_string(upload.port()));
        Settings::Set("share.imageHost", "img.example");
    }
    // The closing quote is part of the prefix, so a longer address that merely starts with `url`
    // does not match. The picture argument after it is ignored.
    bool SharedUrl(const std::string& url) {
        for (const std::string& call : Journal()) {
            if (call.rfind("ShareImgUrl(2, \"" + url + "\"", 0) == 0) return true;
        }
        return false;
    }
    int Shared() {
        int n = 0;
        for (const std::string& call : Journal()) n += call.rfind("ShareImgUrl(", 0) == 0;
        return n;
    }

    OffscreenView view{h, 320, 180};
    TestHttpServer upload;
};

// From androidVersion 11 the capture is uploaded, and the server's answer becomes the last part of
// the shared address. The line end after abc_1.jpg is dropped; an empty answer, one with path or
// query characters, and a status of 500 share nothing.
TEST_F(ScreenshotShares, NewerAndroidUploadsTheCaptureAndSharesOnlyAPictureName) {
    VirsionController::androidVersion = 11;
    struct Case {
        int status;
        std::string body;
        bool shared;
    };
    const Case cases[] = {
        {200, "abc_1.jpg\r\n", true}, {200, "", false}, {200, "../x?y=1", false}, {500, "a.jpg", false},
    };
    int uploads = 0;
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        host->ClearJournal();
        upload.ServeText("/UploadImg", c.body, c.status);
        fuc->sendWxImageToFriends();
        ++uploads;
        // The server keeps the requests of all cases, so the wait is for the running total and not
        // for one.
        ASSERT_TRUE(Await([&] { return upload.Requests().size() == static_cast<std::size_t>(uploads); }));
        // The answer is in once it is shared or its failure is logged.
        ASSERT_TRUE(Await([&] { return Shared() > 0 || h.log().Count("image upload") > failures; }));
        // Carried into the next case, where only a count above this one shows that a new failure
        // was logged.
        failures = h.log().Count("image upload");
        // Further frames give an unwanted second share the chance to show up before the exact
        // count.
        h.engine().StepFrames(2, 0.0f);
        EXPECT_EQ(Shared(), c.shared ? 1 : 0);
        if (c.shared) {
            EXPECT_TRUE(SharedUrl("https://img.example:8433/photo/mjShareImg/abc_1.jpg"));
        }
    }
    // The first upload is compared with a.jpg as it lies on disk after the last case; the test
    // would fail if a later capture had written different bytes.
    auto request = upload.Requests().front();
    const RecordedPart* part = request.Part("file");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->filename, "jpg");
    auto file = Files::ReadBytes(Application::persistentDataPath() + "/a.jpg");
    ASSERT_TRUE(file);
    EXPECT_EQ(part->content, std::string(file.value().begin(), file.value().end()));
}

TEST_F(ScreenshotShares, OlderAndroidSharesTheWrittenFileAndSavingCopiesIt) {
    VirsionController::androidVersion = 10;
    // The test deletes any a.png left from before, so that finding it after the call proves this
    // call wrote it.
    const std::string png = Application::persistentDataPath() + "/a.png";
    (void)Files::Remove(png);
    fuc->sendWxImageToFriends();
    EXPECT_TRUE(Files::Exists(png));
    auto journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "sendWxLocalImageToFriends(2, \"" + png + "\", 5, 5)");
    // With version 10 the host gets the path of the local file, and the upload server must not be
    // contacted.
    EXPECT_TRUE(upload.Requests().empty());

    // The host copies into this folder, so the second half checks both the call and its effect on
    // disk.
    TempDir pictures;
    host->SetPicturesFolder(pictures.path());
    host->ClearJournal();
    fuc->SaveEndImage();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"SaveImage(\"" + png + "\")"}));
    EXPECT_TRUE(Files::Exists(pictures.File("a.png")));
}

// Builds its own harness and bridge object and has no OffscreenView, so the capture fails. Both
// operations must then stop before the host call, since otherwise they would hand over a file that
// was never written.
TEST(SharesWithoutRenderer, NoCaptureSharesNothing) {
    Harness h;
    HostActivity::ResetForTests();
    GameObject::Create(WeChatPlugins::kObjectName)->AddComponent<WeChatPlugins>();
    auto* fuc = GameObject::Create("shareButtons")->AddComponent<WeChatFuc>();
    fuc->signInButton = false;
    h.Frames(1);
    HostActivity::Current()->ClearJournal();
    fuc->sendWxImageToFriends();
    fuc->SaveEndImage();
    EXPECT_TRUE(HostActivity::Current()->Journal().empty());
    EXPECT_TRUE(h.log().Contains("screenshot a.png not taken"));
}

}  // namespace
}  // namespace mj::test
