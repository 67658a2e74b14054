// The account panels in the real start scene: reached from the lobby's buttons, every control a 44 px target on
// screen at 1280x720 and 1024x768, and screenshots of the rank board, the personal panel and the shop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "connection/hooks.h"
#include "connection/menu_ui_manager.h"
#include "connection/test_loom.h"
#include "connection/virsion_controller.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/host/host_activity.h"
#include "lobby/que_wang_bang_init.h"
#include "platform/network.h"
#include "platform/render/renderer.h"
#include "platform/settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/scene_driver.h"

namespace mj::test {
namespace {

const char* kOnLogin =
    R"({"method":"onLogin","uid":10086,"head":"","token":"tk","gold":"0","username":"张三丰","usersize":1,)"
    R"("ip":"127.0.0.1","sex":1,"card":"28","reportTo":"","agentid":0,"email":"","phone":"","truename":"",)"
    R"("idcard":"x","flag":"0"})";

struct ScreenSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const ScreenSize kSizes[] = {{1280, 720}, {1024, 768}};

class AccountLook : public ::testing::Test {
protected:
    AccountLook() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        Settings::Set("server.address", "127.0.0.2");
        Settings::Set("server.servletPort", cloud.port());
        Settings::Set("server.socketPort", game.port());
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        VirsionController::ResetForTests();
        MenuUIManager::isShow = true;
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        HostActivity::ResetForTests();
        HostActivity::Current()->battery().SetRoot(noBattery.path());

        cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1\n");
        cloud.ServeText("/gameLzMahjong/SetCorpinfo", "110=110");
        cloud.ServeText("/lanshimj/LantingConfig.txt", "{}");
        game.AnswerWhen("\"method\":\"responseHeart\"", R"({"method":"heartbeat"})");
        game.AnswerWhen("\"method\":\"login\"", kOnLogin);
        RegisterClientScenes(h.engine().scenes());
    }
    ~AccountLook() override {
        Network::SetReachabilityOverride(std::nullopt);
        HostActivity::ResetForTests();
    }

    // The start scene laid out for `s`, drawn off screen.
    void Boot(const ScreenSize& s) {
        if (!renderer) {
            RendererOptions options;
            options.width = s.width;
            options.height = s.height;
            auto made = Renderer::Create(options);
            ASSERT_TRUE(made) << made.error();
            renderer = std::move(made).value();
            renderer->Attach(h.engine());
        }
        renderer->Resize(s.width, s.height);
        Screen::SetSize(s.width, s.height);
        h.engine().scenes().LoadSceneNow("roomMenu");
    }

    // Until the version answer has come and the start-up has run, so nothing it
    // does later changes which panel shows.
    void Settle() {
        ASSERT_TRUE(h.Await([] { return VirsionController::ischecked && TestLoom::_instance; })) << h.log().Joined();
        h.engine().StepFrames(3, 0.0f);
    }

    std::shared_ptr<Texture> Shot(const std::string& file) {
        auto pixels = renderer->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        if (!pixels) return nullptr;
        EXPECT_TRUE(ScreenCapture::WriteImage(*pixels.value(), test::ShotDir() + "/" + file));
        return pixels.value();
    }

    // An object under the scene's Canvas by "Canvas/a/b" path, hidden ones included.
    static GameObject* Obj(const std::string& path) {
        GameObject* canvas = GameObject::FindInScene("Canvas");
        if (!canvas || path.rfind("Canvas/", 0) != 0) return nullptr;
        return canvas->Find(path.substr(7));
    }

    // The object that a tap at the centre of `path` reaches.
    static GameObject* HitAt(const std::string& path) {
        GameObject* o = Obj(path);
        return o ? EventSystem::Get().Raycast(WorldBounds(o).center()) : nullptr;
    }
    static bool Under(GameObject* o, const std::string& path) {
        GameObject* root = Obj(path);
        return o && root && (o == root || o->IsChildOf(root));
    }

    // Every shown button and toggle under `path` lies on the screen, takes a tap
    // at its centre and is at least 44 screen pixels high.
    static void ExpectTargets(const std::string& path, const ScreenSize& s) {
        GameObject* panel = Obj(path);
        ASSERT_NE(panel, nullptr) << path;
        std::vector<Selectable*> controls;
        for (auto* b : panel->GetComponentsInChildren<Button>()) controls.push_back(b);
        for (auto* t : panel->GetComponentsInChildren<Toggle>()) controls.push_back(t);
        ASSERT_FALSE(controls.empty()) << path;
        for (Selectable* c : controls) {
            GameObject* o = c->gameObject();
            if (!o->activeInHierarchy()) continue;
            Rect r = WorldBounds(o);
            EXPECT_GE(r.x, 0) << o->Path();
            EXPECT_GE(r.y, 0) << o->Path();
            EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << o->Path();
            EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << o->Path();
            EXPECT_GE(r.height, ui::kMinHitHeight) << o->Path();
            GameObject* hit = EventSystem::Get().Raycast(r.center());
            EXPECT_TRUE(hit && (hit == o || hit->IsChildOf(o))) << o->Path() << " is covered by "
                                                                << (hit ? hit->Path() : "nothing");
        }
    }

    void SignIn() {
        ASSERT_TRUE(h.Await([&] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); })) << h.log().Joined();
        TapPath(h, "Canvas/weChatLoginPanel/btnAccount");
        TypeInto(h, "Canvas/loginPanel/box/username", "alice");
        TypeInto(h, "Canvas/loginPanel/box/passsword", "pw");
        TapPath(h, "Canvas/loginPanel/box/btnLogin");
        ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load() && !Shown("Canvas/loginPanel"); }))
            << h.log().Joined();
    }

    TestHttpServer cloud;
    ScriptedGameServer game;
    Harness h;
    TempDir noBattery;
    std::unique_ptr<Renderer> renderer;
};


const char* kRank =
    R"({"day":5,"week":12,"month":30,"year":101,)"
    R"("daylist":[{"sum":980,"uid":1,"name":"东风","head":""},{"sum":900,"uid":2,"name":"南风","head":""},)"
    R"({"sum":850,"uid":3,"name":"西风","head":""},{"sum":700,"uid":4,"name":"北风","head":""},)"
    R"({"sum":640,"uid":5,"name":"红中","head":""},{"sum":600,"uid":6,"name":"发财","head":""}],)"
    R"("dayprice":[{"cards":10},{"cards":5},{"cards":2}],"weekprice":[{"cards":30},{"cards":20},{"cards":10}],)"
    R"("monthprice":[{"cards":100},{"cards":60},{"cards":30}]})";

TEST_F(AccountLook, RankBoardPersonalPanelAndShop) {
    cloud.ServeText("/gameLzMahjong/GetRankServlet", kRank);
    cloud.ServeText("/gameLzMahjong/awardimg/rule.txt", "每日、每周、每月前三名获得房卡奖励。\n奖励于次日发放到账户。");
    for (const ScreenSize& s : kSizes) {
        OnlineGameInfo::ResetForTests();
        MenuUIManager::isShow = true;
        Boot(s);
        Settle();
        SignIn();
        h.Advance(0.6);
        if (Shown("Canvas/GuidPanel")) TapPath(h, "Canvas/GuidPanel/frame/btnClose");
        ExpectTargets("Canvas/accountBar", s);
        Shot("account_lobby_" + s.Name() + ".png");

        // Rank board.
        TapPath(h, "Canvas/accountBar/btnRank");
        ASSERT_TRUE(Shown("Canvas/queWangBangPanel"));
        GameObject* day = Obj("Canvas/queWangBangPanel")->FindDeep("daySelfText");
        ASSERT_TRUE(h.Await([&] { return day->GetComponent<Text>()->text() == "5"; })) << h.log().Joined();
        GameObject* rule = Obj("Canvas/queWangBangPanel")->FindDeep("awardRuleText");
        ASSERT_TRUE(h.Await([&] { return rule->GetComponent<Text>()->text().find("次日") != std::string::npos; }));
        h.Advance(0.3);  // the pop-in
        ExpectTargets("Canvas/queWangBangPanel", s);
        Shot("rank_board_" + s.Name() + ".png");
        TapPath(h, "Canvas/queWangBangPanel/box/overview/btnMore");
        h.Frames(2);
        ExpectTargets("Canvas/queWangBangPanel", s);
        Shot("rank_list_" + s.Name() + ".png");
        TapPath(h, "Canvas/queWangBangPanel/box/btnClose");
        EXPECT_FALSE(Shown("Canvas/queWangBangPanel"));

        // Personal panel.
        TapPath(h, "Canvas/bottomBar/btnPersonal");
        ASSERT_TRUE(Shown("Canvas/personalPanel"));
        h.Advance(0.3);
        ExpectTargets("Canvas/personalPanel", s);
        Shot("personal_panel_" + s.Name() + ".png");
        TapPath(h, "Canvas/personalPanel/accountActions/btnZhuxiao");
        h.Advance(0.3);
        EXPECT_TRUE(Shown("Canvas/personalPanel/zhuxiaoConfirm"));
        Shot("personal_cancel_confirm_" + s.Name() + ".png");
        TapPath(h, "Canvas/personalPanel/zhuxiaoConfirm/box/btnCancel");
        EXPECT_FALSE(Shown("Canvas/personalPanel/zhuxiaoConfirm"));
        TapPath(h, "Canvas/personalPanel/box/btnClose");

        // Shop: the pay call reaches the host, which has no store here.
        TapPath(h, "Canvas/accountBar/btnShop");
        ASSERT_TRUE(Shown("Canvas/shopPanel/androidPanel"));
        h.Advance(0.3);
        ExpectTargets("Canvas/shopPanel/androidPanel", s);
        TapPath(h, "Canvas/shopPanel/androidPanel/box/offers/card2/offer2");
        Shot("shop_" + s.Name() + ".png");
        HostActivity::Current()->ClearJournal();
        TapPath(h, "Canvas/shopPanel/androidPanel/box/btnPay");
        auto journal = HostActivity::Current()->JournalText();
        ASSERT_FALSE(journal.empty());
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
            TapPath(h, std::string("Canvas/accountBar/") + e.button);
            ASSERT_TRUE(Shown(e.panel)) << e.panel;
            h.Advance(0.3);
            ExpectTargets(e.panel, s);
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
        ASSERT_TRUE(h.Await([&] { return Shown("Canvas/creditPanel"); })) << h.log().Joined();
        h.Advance(0.3);
        EXPECT_EQ(Obj("Canvas/creditPanel")->FindDeep("LeftText")->GetComponent<Text>()->text(), "32.5");
        ExpectTargets("Canvas/creditPanel", s);
        Shot("credit_" + s.Name() + ".png");
        TapPath(h, "Canvas/creditPanel/box/btnOk");
        EXPECT_FALSE(Shown("Canvas/creditPanel"));

        TapPath(h, "Canvas/bottomBar/btnTgyuan");
        ASSERT_TRUE(Shown("Canvas/tgyuanPanel"));
        h.Advance(0.3);
        ExpectTargets("Canvas/tgyuanPanel", s);
        Shot("agent_binding_" + s.Name() + ".png");
        TapPath(h, "Canvas/tgyuanPanel/box/btnClose");
    }
}

}  // namespace
}  // namespace mj::test
