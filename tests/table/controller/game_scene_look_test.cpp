// The real "game" and "game_ipad" scenes with the recorded four-player hand dealt and played, drawn off screen
// at 1280x720 and 1024x768 and, under Xvfb, in a window: pictures for the eye, and the table's parts on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/type_scale.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

struct Look {
    bool ipad;
    bool window;
    std::string Name() const { return std::string(ipad ? "1024x768" : "1280x720") + (window ? "_window" : ""); }
};

class GameSceneLook : public TableTest, public ::testing::WithParamInterface<Look> {
protected:
    GameSceneLook() : TableTest(GetParam().ipad), lines(LoadRecording("four_player_hand.txt")) {}

    bool StartRenderer() {
        RendererOptions o;
        o.width = GetParam().ipad ? 1024 : 1280;
        o.height = GetParam().ipad ? 768 : 720;
        o.window = GetParam().window;
        o.vsync = false;
        o.resizable = false;
        auto r = Renderer::Create(o);
        if (!r) {
            ADD_FAILURE() << r.error();
            return false;
        }
        renderer = std::move(r).value();
        renderer->Attach(h.engine());
        return true;
    }

    void Shoot(const std::string& what) {
        h.Frames(2);
        auto pixels = renderer->ReadPixels();
        ASSERT_TRUE(pixels) << pixels.error();
        EXPECT_TRUE(ScreenCapture::WriteImage(*pixels.value(),
                                              ShotDir() + "/game_scene_" + what + "_" + GetParam().Name() + ".png"));
    }

    // The index of the first line of `method`.
    std::size_t Find(const std::string& method) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (MethodOf(lines[i].line) == method) return i;
        }
        return lines.size();
    }

    // Whether `o` is drawn wholly inside the screen.
    void ExpectOnScreen(GameObject* o) {
        ASSERT_NE(o, nullptr);
        Rect r = WorldBounds(o);
        const float w = static_cast<float>(renderer->width()), hgt = static_cast<float>(renderer->height());
        EXPECT_GE(r.x, -0.5f) << o->Path();
        EXPECT_GE(r.y, -0.5f) << o->Path();
        EXPECT_LE(r.xMax(), w + 0.5f) << o->Path();
        EXPECT_LE(r.yMax(), hgt + 0.5f) << o->Path();
    }

    std::vector<RecordedLine> lines;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(GameSceneLook, WaitingRoomDealtHandAndOptions) {
    if (GetParam().window && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    ASSERT_TRUE(StartRenderer());

    // Everyone seated and ready, before the deal.
    const std::size_t start = Find("onStartGame");
    Play(lines, 0, start);
    Pass(1.1);
    EXPECT_TRUE(Shown(m->readyBtn));
    Shoot("waiting");

    // Dealt and played up to the own self-draw win offer: a pung, discards in every row.
    const std::size_t win = Find("ShowUserHu");
    Play(lines, start, win);
    Pass(1.2);
    ASSERT_TRUE(Shown(m->fetchHuBtn));
    for (const Handle<GameObject>& b : {m->fetchHuBtn, m->fetchGiveupBtn}) {
        ExpectOnScreen(b.get());
        EXPECT_GE(WorldBounds(b.get()).height, mj::ui::kMinHitHeight * (GetParam().ipad ? 0.8f : 1.0f));
    }
    for (GameObject* o : {m->roomCodeText.get()->gameObject(), m->leftNumText.get()->gameObject(),
                          m->gameCodeText.get()->gameObject(), GameObject::FindInScene("TableTimer")}) {
        ExpectOnScreen(o);
    }
    EXPECT_EQ(TextOf(m->roomCodeText), "386521");
    EXPECT_FALSE(Shown(m->earlyReadyBtn));
    Shoot("dealt");

    // The claim row as it shows with every claim offered.
    m->HideFetchBtn();
    ShowUserGrabCanOper all;
    all.hu = all.peng = all.gang = true;
    m->ShowGrabOper(all);
    m->ShowTingBtn();
    Shoot("claims");
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameSceneLook,
                         ::testing::Values(Look{false, false}, Look{true, false}, Look{false, true}, Look{true, true}),
                         [](const ::testing::TestParamInfo<Look>& i) {
                             std::string n = i.param.Name();
                             for (char& c : n) {
                                 if (c == 'x') c = '_';
                             }
                             return "s" + n;
                         });

// The window shots need a display: without one the suite runs them again under xvfb-run.
TEST(GameSceneWindow, RunsTheWindowShotsUnderXvfb) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "a display is there: the window shots ran directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the GL driver's own threads are invisible to the race checker";
#endif
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // Each run looks for a free display from a number of its own, so parallel runs do not race for one.
    // The X, D-Bus and GL libraries keep allocations until exit; they are not ours to check.
    std::string command = "env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) + " -s '-screen 0 1280x800x24' '" + self +
                          "' --gtest_filter='Shapes/GameSceneLook.*window*' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace mj::test
