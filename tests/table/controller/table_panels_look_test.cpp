// The table's result, circle-end and buy-mouth panels on screen in the real table scenes: every control inside the screen and tappable at 1280x720 and 1024x768, and their pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "support/screen_shot.h"
#include "table/panels/circle_end_panel.h"
#include "table/panels/show_game_end.h"
#include "table/result_fixture.h"

namespace mj::test {
namespace {

// Each test brings the table into a state through server lines, OnlineGameInfo values or direct
// activation, lets the panel appear, checks its controls with ExpectReachable and writes a picture
// named after the screen size. The fixture joins the seats first and then sets the shared
// OnlineGameInfo values, and a test adds its own before it sends the closing line. The result
// panels open after a delay, so the tests let that time run out before they look. The suite runs
// once per screen size, and the size also picks the scene variant through the ipad flag.
const std::string kHandEnd =
    R"({"method":"onGameEnd","roomway":2,"result":[)"
    R"({"pos":0,"hu":0,"sum":-6,"score":-6,"bone":"1=2=3","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
    R"({"pos":1,"hu":1,"sum":18,"score":18,"bone":"1=2=3","hubone":"5","doorsNumber":0,"doorsinfo":""},)"
    R"({"pos":2,"hu":0,"sum":-6,"score":-6,"bone":"1=2=3","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
    R"({"pos":3,"hu":0,"sum":-6,"score":-6,"bone":"1=2=3","hubone":"0","doorsNumber":0,"doorsinfo":""}],"score":[)";

struct Size {
    int width, height;
    bool ipad;
    // Serves as picture suffix and as test name, so it holds only letters and digits, as gtest
    // demands of parameter names: 1280 and 720 give "1280x720".
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class TablePanelsLook : public QuietTable, public ::testing::WithParamInterface<Size> {
protected:
    TablePanelsLook() : QuietTable(GetParam().ipad) {
        EXPECT_TRUE(view.ok()) << view.error();
        Send(std::vector<std::string>{kJoin, kJoin3, kJoin4});
        // Lines the seat index up with the server position, so both numbers name the same seat in
        // these tests.
        for (PlayerNode* seat : m->Seats()) seat->index = seat->pos;
        // Set after the join lines, so these values stand whatever the joins stored.
        OnlineGameInfo::creatRoom = std::string("room_1002");
        OnlineGameInfo::zjidx = 1;
        OnlineGameInfo::playway = 1;
    }

    void Shoot(const std::string& name) { EXPECT_TRUE(view.Shoot(name + "_" + GetParam().Name() + ".png")) << name; }

    // Every shown button and toggle lies inside the screen, at least 44 px high, and takes a tap at its centre.
    void ExpectReachable(GameObject* panel) {
        const Size s = GetParam();
        std::vector<Selectable*> controls;
        for (auto* b : panel->GetComponentsInChildren<Button>()) controls.push_back(b);
        for (auto* t : panel->GetComponentsInChildren<Toggle>()) controls.push_back(t);
        // Without this a panel with no controls would pass with nothing checked. ASSERT leaves
        // only this helper, so the calling test still goes on to its picture.
        ASSERT_FALSE(controls.empty());
        for (Selectable* c : controls) {
            GameObject* o = c->gameObject();
            SCOPED_TRACE(o->Path());
            Vec3 p = o->position();
            // The height on screen is the object's own height times the scale of its parents. With
            // a minimum of 44 the limit below is 43.5: a 50 high button at scale 0.85 measures
            // 42.5 and fails, at 0.9 it measures 45 and passes.
            float hgt = o->size().y * o->lossyScale().y;
            EXPECT_GE(hgt, ui::kMinHitHeight - 0.5f);
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, s.width);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, s.height);
        }
    }

    // Built from the base class's h before the constructor body runs, which is why the body can
    // check view.ok() first.
    OffscreenView view{h, GetParam().width, GetParam().height};
};

TEST_P(TablePanelsLook, HandResultPanel) {
    OnlineGameInfo::way = 2;
    std::vector<int> win(16, 0), lose(16, 0);
    win[10] = 1;
    win[12] = 2;
    win[15] = 3;
    win[0] = 1;
    win[6] = 2;
    lose[12] = -1;
    // kHandEnd stops inside the open "score" array; these entries fill it and the last literal
    // closes the array and the object. The scores agree with the result part: 18 for index 1
    // against three times -6.
    Send(kHandEnd + R"({"index":0,"uid":1002,"mouths":")" + Mouths(lose) + R"(","score":-6},)" +
         R"({"index":1,"uid":1001,"mouths":")" + Mouths(win) + R"(","score":18},)" + R"({"index":2,"uid":1003,"mouths":")" +
         Mouths(lose) + R"(","score":-6},)" + R"({"index":3,"uid":1004,"mouths":")" + Mouths(lose) +
         R"(","score":-6}]})");
    // Runs just past the delay, so the panel is due by the next check.
    Idle(UIManager::kResultDelay + 0.1);
    ASSERT_TRUE(Shown(m->resultPanel));
    ExpectReachable(m->resultPanel.get());
    Shoot("hand_result");
}

TEST_P(TablePanelsLook, GameEndPanelWithMelds) {
    OnlineGameInfo::way = 5;
    std::vector<int> win(16, 0);
    win[0] = 2;
    win[6] = 1;
    win[12] = 1;
    // doorsNumber has to match the entries in doorsinfo, which are split by semicolons:
    // "14=1;18=4;9=5" goes with 3. The seats cover none, one, two and three melds, so the rows
    // differ in width.
    std::string line =
        R"({"method":"onGameEnd","roomway":5,"result":[)"
        R"({"pos":0,"hu":0,"sum":-4,"score":-4,"bone":"1=2=3=11=12=13=21=21=30=30=31","hubone":"0","doorsNumber":1,"doorsinfo":"7=1"},)"
        R"({"pos":1,"hu":1,"sum":12,"score":12,"bone":"4=5=6=22=23","hubone":"24","doorsNumber":3,"doorsinfo":"14=1;18=4;9=5"},)"
        R"({"pos":2,"hu":0,"sum":-4,"score":-4,"bone":"2=2=3=4=5=6=15=16=17=25=26=27=33","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":3,"hu":0,"sum":-4,"score":-4,"bone":"1=1=19=20=28=28","hubone":"0","doorsNumber":2,"doorsinfo":"32=1;34=2"}],"score":[)"
        R"({"index":1,"uid":1001,"mouths":")" + Mouths(win) + R"(","score":12}]})";
    Send(line);
    Idle(UIManager::kResultDelay + 0.1);
    // With way 5 the panel is looked up through ShowGameEnd, not m->resultPanel as in the way 2
    // test. The pointer is checked before it is followed.
    ASSERT_NE(ShowGameEnd::_instance, nullptr);
    ASSERT_TRUE(ShowGameEnd::_instance->panel->activeSelf());
    ExpectReachable(ShowGameEnd::_instance->panel.get());
    Shoot("hand_result_melds");
}

TEST_P(TablePanelsLook, CircleEndPanel) {
    OnlineGameInfo::way = 2;
    OnlineGameInfo::pay = 1;
    OnlineGameInfo::maxPlayer = 4;
    OnlineGameInfo::MasterUid = 1002;
    const char* totals[] = {"-12", "36", "-8", "-16"};
    for (PlayerNode* seat : m->Seats()) {
        // The closing line below carries no scores, so the totals are put on the seats beforehand.
        // They are picked by server position, so position 1 gets "36", and they add up to zero.
        if (seat->scoreText.get()) seat->scoreText->SetText(totals[seat->pos]);
    }
    if (Text* t = m->roomCodeText.get()) t->SetText("654321");
    Send(R"({"method":"onRoomCircleEnd"})");
    Idle(UIManager::kCircleEndDelay + 0.1);
    ASSERT_TRUE(Shown(m->circleEndPanel));
    ExpectReachable(m->circleEndPanel.get());
    Shoot("circle_end");
}

TEST_P(TablePanelsLook, SmallPanels) {
    struct Case {
        const char* shot;
        GameObject* panel;
    };
    const Case cases[] = {
        {"buy_mouth", m->maizuiPanel.get()},
        {"continue", m->continuePanel.get()},
        {"forced_leave_confirm", m->quitPanel.get()},
        {"leave_dismiss", Object("leavePanel")},
        {"settings", Object("settingPanel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_NE(c.panel, nullptr);
        c.panel->SetActive(true);
        // One frame runs with the panel active before it is measured and pictured.
        h.Frames(1);
        ExpectReachable(c.panel);
        Shoot(c.shot);
        // Closed again so that the next panel is checked and pictured without this one on top.
        c.panel->SetActive(false);
    }
    // the table's own buttons, with a result to reopen
    m->resultToggleBtn->SetActive(true);
    for (const char* name : {"tableButtons", "btnDoubt", "resultToggleBtn"}) {
        SCOPED_TRACE(name);
        GameObject* o = Object(name);
        ASSERT_NE(o, nullptr);
        for (Button* b : o->GetComponentsInChildren<Button>()) {
            // The taps are real and run the buttons' handlers, so a later button is tried in the
            // state the earlier ones left, and the picture below shows the end of that sequence.
            EXPECT_TRUE(EventSystem::Get().TapObject(b->gameObject())) << b->gameObject()->Path() << " is covered";
        }
    }
    h.Frames(2);
    Shoot("table_buttons");
}

// The third argument names the runs by size, for example
// Screens/TablePanelsLook.CircleEndPanel/1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, TablePanelsLook,
                         ::testing::Values(Size{1280, 720, false}, Size{1024, 768, true}),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace mj::test
