// The account panels in the real start scene: reached from the lobby's buttons, every control a 44 px target on
// screen at 1280x720 and 1024x768, and screenshots of the rank board, the personal panel and the shop.
#include <gtest/gtest.h>

#include <string>

#include "connection/startup/menu_ui_manager.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/screen_shot.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

// Adds one helper to the shared start scene fixture. A failed ASSERT inside OpenPanel returns from
// OpenPanel only, so the test wraps each call in ASSERT_NO_FATAL_FAILURE to stop there as well.
class AccountLook : public StartSceneLookTest {
protected:
    // Taps `button`, expects `panel` shown, lets it pop in and checks its targets.
    void OpenPanel(const std::string& button, const std::string& panel, const ShotSize& s) {
        TapPath(h, button);
        ASSERT_TRUE(Shown(panel)) << panel;
        h.Advance(0.3);
        ExpectTargets(panel, s);
    }
};

// The rank service's answer. Only the day has a list, with six rows against three prizes, so there
// are rows beyond the prize places. The test waits for the `day` value 5; week, month and year are
// 12, 30 and 101, so a label filled from one of those would not read 5.
const char* kRank =
    R"({"day":5,"week":12,"month":30,"year":101,)"
    R"("daylist":[{"sum":980,"uid":1,"name":"东风","head":""},{"sum":900,"uid":2,"name":"南风","head":""},)"
    R"({"sum":850,"uid":3,"name":"西风","head":""},{"sum":700,"uid":4,"name":"北风","head":""},)"
    R"({"sum":640,"uid":5,"name":"红中","head":""},{"sum":600,"uid":6,"name":"发财","head":""}],)"
    R"("dayprice":[{"cards":10},{"cards":5},{"cards":2}],"weekprice":[{"cards":30},{"cards":20},{"cards":10}],)"
    R"("monthprice":[{"cards":100},{"cards":60},{"cards":30}]})";

// Makes the same tour once for each screen size. Each section closes its panel at the end, because
// the next one starts from a button of the lobby.
TEST_F(AccountLook, RankBoardPersonalPanelAndShop) {
    cloud.ServeText("/gameLzMahjong/GetRankServlet", kRank);
    cloud.ServeText("/gameLzMahjong/awardimg/rule.txt", "每日、每周、每月前三名获得房卡奖励。\n奖励于次日发放到账户。");
    for (const ShotSize& s : kShotSizes) {
        // Both are static and would carry over from the previous size, so they are set before the
        // scene boots.
        OnlineGameInfo::ResetForTests();
        MenuUIManager::isShow = true;
        Boot(s);
        Settle();
        SignInWithAccount();
        CloseGuide();
        ExpectTargets("Canvas/accountBar", s);
        Shot("account_lobby_" + s.Name() + ".png");

        // Rank board.
        TapPath(h, "Canvas/accountBar/btnRank");
        ASSERT_TRUE(Shown("Canvas/queWangBangPanel"));
        GameObject* day = Obj("Canvas/queWangBangPanel")->FindDeep("daySelfText");
        // The panel is up before its data is. Once the label reads 5, the answer in kRank has been
        // applied, and the screenshots below show a filled board.
        ASSERT_TRUE(h.Await([&] { return day->GetComponent<Text>()->text() == "5"; })) << h.log().Joined();
        GameObject* rule = Obj("Canvas/queWangBangPanel")->FindDeep("awardRuleText");
        // The rule text is a download of its own. The awaited word stands in its second line, so
        // the part after the line break must have arrived too.
        ASSERT_TRUE(h.Await([&] { return rule->GetComponent<Text>()->text().find("次日") != std::string::npos; }));
        h.Advance(0.3);  // the pop-in
        ExpectTargets("Canvas/queWangBangPanel", s);
        Shot("rank_board_" + s.Name() + ".png");
        TapPath(h, "Canvas/queWangBangPanel/box/overview/btnMore");
        h.Frames(2);
        // Checked a second time under the same path, since the tap on btnMore can change which
        // controls the panel shows.
        ExpectTargets("Canvas/queWangBangPanel", s);
        Shot("rank_list_" + s.Name() + ".png");
        TapPath(h, "Canvas/queWangBangPanel/box/btnClose");
        EXPECT_FALSE(Shown("Canvas/queWangBangPanel"));

        // Personal panel.
        ASSERT_NO_FATAL_FAILURE(OpenPanel("Canvas/bottomBar/btnPersonal", "Canvas/personalPanel", s));
        Shot("personal_panel_" + s.Name() + ".png");
        // The confirmation is opened and then cancelled, so the steps after it go on in the same
        // sign-in.
        TapPath(h, "Canvas/personalPanel/accountActions/btnZhuxiao");
        h.Advance(0.3);
        EXPECT_TRUE(Shown("Canvas/personalPanel/zhuxiaoConfirm"));
        Shot("personal_cancel_confirm_" + s.Name() + ".png");
        TapPath(h, "Canvas/personalPanel/zhuxiaoConfirm/box/btnCancel");
        EXPECT_FALSE(Shown("Canvas/personalPanel/zhuxiaoConfirm"));
        TapPath(h, "Canvas/personalPanel/box/btnClose");

        // Shop: the pay call reaches the host, which has no store here.
        ASSERT_NO_FATAL_FAILURE(OpenPanel("Canvas/accountBar/btnShop", "Canvas/shopPanel/androidPanel", s));
        TapPath(h, "Canvas/shopPanel/androidPanel/box/offers/card2/offer2");
        Shot("shop_" + s.Name() + ".png");
        // Emptied so that whatever the journal holds below was recorded from the pay tap onwards.
        HostActivity::Current()->ClearJournal();
        TapPath(h, "Canvas/shopPanel/androidPanel/box/btnPay");
        auto journal = HostActivity::Current()->JournalText();
        ASSERT_FALSE(journal.empty());
        // Looks at the last entry only: the tap may cause other host calls before the pay call,
        // but none after it.
        EXPECT_EQ(journal.back(), "pay(60, 10086)");
        TapPath(h, "Canvas/shopPanel/androidPanel/box/btnClose");

        // The other account panels open from the row and fit the screen.
        struct Entry {
            const char* button;
            const char* panel;
        };
        for (const Entry& e : {Entry{"btnTrueName", "Canvas/trueNamePanel"}, Entry{"btnPhoneReg", "Canvas/phoneRegPanel"},
                               Entry{"btnFeedbackForm", "Canvas/feedbackPanel"},
                               Entry{"btnComplaint", "Canvas/complaintPanel"}, Entry{"btnTutorial", "Canvas/tutorialPanel"},
                               Entry{"btnActivityPanel", "Canvas/activityPanel"}}) {
            ASSERT_NO_FATAL_FAILURE(OpenPanel(std::string("Canvas/accountBar/") + e.button, e.panel, s));
            // Skips the 7 characters of "Canvas/", so "Canvas/feedbackPanel" gives a picture whose
            // name starts with "feedbackPanel_".
            Shot(std::string(e.panel + 7) + "_" + s.Name() + ".png");
            TapPath(h, std::string(e.panel) + "/box/btnClose");
            EXPECT_FALSE(Shown(e.panel)) << e.panel;
        }
        // The activity side captured the screen when it first showed.
        EXPECT_TRUE(h.Await([] { return Files::Exists(Files::DataPath("b.png")); }, 5.0));

        // Credit from its own service.
        ConstInfo::ethqueryurl = cloud.Url("/credit/query?userId=");
        cloud.ServeText("/credit/query", R"({"status":0,"amount":88,"total":120,"left":32.5})");
        TapPath(h, "Canvas/accountBar/btnCredit");
        // Unlike the panels opened through OpenPanel, this one is not expected right after the
        // tap, so it is awaited.
        ASSERT_TRUE(h.Await([&] { return Shown("Canvas/creditPanel"); })) << h.log().Joined();
        h.Advance(0.3);
        // The three amounts in the answer differ (88, 120 and 32.5), so a label filled from the
        // wrong field fails here.
        EXPECT_EQ(Obj("Canvas/creditPanel")->FindDeep("LeftText")->GetComponent<Text>()->text(), "32.5");
        ExpectTargets("Canvas/creditPanel", s);
        Shot("credit_" + s.Name() + ".png");
        TapPath(h, "Canvas/creditPanel/box/btnOk");
        EXPECT_FALSE(Shown("Canvas/creditPanel"));

        ASSERT_NO_FATAL_FAILURE(OpenPanel("Canvas/bottomBar/btnTgyuan", "Canvas/tgyuanPanel", s));
        Shot("agent_binding_" + s.Name() + ".png");
        TapPath(h, "Canvas/tgyuanPanel/box/btnClose");
    }
}

}  // namespace
}  // namespace mj::test
