// Off-screen frames of the client's real scenes, taken by name as the client registers them, at 1280x720 and
// 1024x768: each scene as built and with each of its hidden panels and popups shown over it. worst_ms is the
// worst whole frame after the first (the components' updates, any opening animation, the drawing);
// worst_draw_ms the drawing alone. Prints the worst view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/host/host_activity.h"
#include "platform/net/http_client.h"
#include "platform/net/network.h"
#include "platform/render/renderer.h"
#include "platform/data/settings.h"
#include "platform/ui/graphic.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"

namespace mj {
namespace {

// A phone-class device keeps 60 frames per second while a frame stays under 8 ms here.
constexpr double kLimitMs = 8.0;
// Frames the start-up runs before the views are taken: its first popup is up by then.
constexpr int kSettleFrames = 90;

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1024, 768}};

// Which scenes run at which size: the "_ipad" scenes are the 4:3 ones.
bool SceneAtSize(const std::string& scene, Size s) {
    bool ipad = scene.ends_with("_ipad");
    bool wide = s.w * 3 != s.h * 4;
    if (scene == "roomMenu" || scene == "sample") return true;  // one scene lays itself out for both
    return ipad != wide;
}

void ResetProcessState() {
    Settings::ResetToDefaults();
    ConstInfo::ResetForTests();
    OnlineGameInfo::ResetForTests();
    ConnectionHooks::ResetForTests();
    VirsionController::ResetForTests();
    HostActivity::ResetForTests();
    MenuUIManager::isShow = true;
    Application::SetTargetFrameRate(-1);
}

// Objects that are hidden children of a top-level canvas: the panels and popups a player can open.
std::vector<GameObject*> HiddenPanels(Engine& engine) {
    std::vector<GameObject*> out;
    for (GameObject* root : engine.Roots()) {
        if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
        for (Canvas* c : root->GetComponentsInChildren<Canvas>(false)) {
            if (!c->enabled() || !c->isRootCanvas()) continue;
            for (GameObject* child : c->gameObject()->Children()) {
                if (!child->activeSelf()) out.push_back(child);
            }
        }
    }
    return out;
}

std::string PathOf(const GameObject* o) { return o->Path(); }

// An object by its path, hidden ones included.
GameObject* FindPanel(Engine& engine, const std::string& path) {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : engine.Roots()) {
        if (root->IsDestroyed() || root->name() != first) continue;
        if (slash == std::string::npos) return root;
        if (GameObject* o = root->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// One scene at one size, with one panel shown (empty: as built).
struct View {
    std::string scene;
    Size size;
    std::string panel;
    std::string Name() const {
        return scene + "@" + std::to_string(size.w) + "x" + std::to_string(size.h) + (panel.empty() ? "" : ":" + panel);
    }
};

// A headless client: the engine, the renderer and the scene after its start-up frames.
struct Client {
    std::unique_ptr<test::Harness> h;
    std::unique_ptr<Renderer> renderer;

    bool Start(const View& v, std::string& error) {
        ResetProcessState();
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        h = std::make_unique<test::Harness>();
        Screen::SetSize(v.size.w, v.size.h);
        RendererOptions o;
        o.width = v.size.w;
        o.height = v.size.h;
        auto r = Renderer::Create(o);
        if (!r) {
            error = r.error();
            return false;
        }
        renderer = std::move(r).value();
        renderer->Attach(h->engine());
        RegisterClientScenes(h->engine().scenes());
        h->engine().scenes().LoadSceneNow(v.scene);
        h->Frames(kSettleFrames);
        return true;
    }

    void Stop() {
        renderer.reset();
        h.reset();
        Network::SetReachabilityOverride(std::nullopt);
    }
};

// Shows `panel` as a player sees it when it is the last thing opened: the
// shown objects drawn over it (later siblings, the children of canvases of a
// higher or equal order) are hidden.
void ShowOnTop(Engine& engine, GameObject* panel) {
    panel->SetActive(true);
    GameObject* parent = panel->parent();
    if (!parent) return;
    bool after = false;
    for (GameObject* sibling : parent->Children()) {
        if (sibling == panel) {
            after = true;
        } else if (after && sibling->activeSelf()) {
            sibling->SetActive(false);
        }
    }
    Canvas* own = parent->GetComponent<Canvas>();
    int order = own ? own->sortingOrder : 0;
    for (GameObject* root : engine.Roots()) {
        if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
        for (Canvas* c : root->GetComponentsInChildren<Canvas>(false)) {
            if (c == own || !c->enabled() || !c->isRootCanvas() || c->sortingOrder < order) continue;
            for (GameObject* child : c->gameObject()->Children()) {
                if (child->activeSelf()) child->SetActive(false);
            }
        }
    }
}

std::vector<View> Discover() {
    std::vector<std::string> scenes;
    {
        SceneManager names;
        RegisterClientScenes(names);
        for (int i = 0; i < names.sceneCount(); ++i) scenes.push_back(names.NameOf(i));
    }
    std::vector<View> views;
    for (const std::string& scene : scenes) {
        for (Size s : kSizes) {
            if (!SceneAtSize(scene, s)) continue;
            View base{scene, s, ""};
            views.push_back(base);
            Client c;
            std::string error;
            if (!c.Start(base, error)) continue;
            for (GameObject* panel : HiddenPanels(c.h->engine())) views.push_back({scene, s, PathOf(panel)});
            c.Stop();
        }
    }
    return views;
}

struct Worst {
    std::string view;
    double ms = 0;
};
Worst g_worst;

void RunView(benchmark::State& state, View v) {
    Client c;
    std::string error;
    if (!c.Start(v, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!v.panel.empty()) {
        GameObject* panel = FindPanel(c.h->engine(), v.panel);
        if (!panel) {
            state.SkipWithError(("no object " + v.panel).c_str());
            c.Stop();
            return;
        }
        ShowOnTop(c.h->engine(), panel);
    }
    c.h->Frames(1);  // the first frame with the view up fills the caches
    double worst = 0, total = 0, worstDraw = 0;
    long frames = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // the frame the client runs: its components' updates and the drawing
        auto t0 = Clock::now();
        c.h->Frames(1);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
        worstDraw = std::max(worstDraw, c.renderer->stats().drawMs);  // the drawing within it
        // MJ_RENDER_BENCH_TRACE=1: each frame's cost and what its drawing made
        if (std::getenv("MJ_RENDER_BENCH_TRACE")) {
            const RenderStats& st = c.renderer->stats();
            std::fprintf(stderr, "%s frame %ld: %.2f ms (draw %.2f) bakes %d (%ld px) texts %d uploads %d\n",
                         v.Name().c_str(), frames, ms, st.drawMs, st.bakes, st.bakedPixels, st.textRenders, st.uploads);
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_draw_ms"] = worstDraw;
    state.counters["mean_ms"] = frames ? total / frames : 0;
    state.counters["graphics"] = c.renderer->stats().graphics;
    state.counters["bakes"] = c.renderer->stats().bakes;
    state.counters["blended_Mpx"] = c.renderer->stats().blendedFillPixels / 1e6;
    state.SetLabel(worst < kLimitMs ? "every frame under 8 ms: ok" : "a frame OVER 8 ms");
    if (worst > g_worst.ms) g_worst = {v.Name(), worst};
    // MJ_RENDER_BENCH_SHOT=dir: keep a picture of each view to look at
    if (const char* dir = std::getenv("MJ_RENDER_BENCH_SHOT")) {
        auto frame = c.renderer->ReadPixels();
        std::string file = v.Name();
        std::replace(file.begin(), file.end(), '/', '_');
        std::replace(file.begin(), file.end(), ':', '-');
        if (frame) (void)ScreenCapture::WriteImage(*frame.value(), std::string(dir) + "/" + file + ".png");
    }
    c.Stop();
}

// After a window resize every picture is resized again: the frame that does it, then the next one.
void BM_StartSceneFramesAfterResize(benchmark::State& state) {
    Client c;
    std::string error;
    if (!c.Start({"roomMenu", {1280, 720}, ""}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        c.renderer->ClearCaches();
        c.h->Frames(2);
    }
    c.Stop();
}

}  // namespace
}  // namespace mj

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // MJ_RENDER_BENCH_FRAMES: frames timed in each view (30), more for a profile
    const char* frames = std::getenv("MJ_RENDER_BENCH_FRAMES");
    const int n = frames ? std::max(1, std::atoi(frames)) : 30;
    for (const mj::View& v : mj::Discover()) {
        benchmark::RegisterBenchmark(v.Name().c_str(), mj::RunView, v)->Unit(benchmark::kMillisecond)->Iterations(n);
    }
    benchmark::RegisterBenchmark("StartSceneFramesAfterResize", mj::BM_StartSceneFramesAfterResize)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("worst frame after the first: %.2f ms in %s (%s)\n", mj::g_worst.ms, mj::g_worst.view.c_str(),
                mj::g_worst.ms < mj::kLimitMs ? "under the 8 ms limit" : "OVER the 8 ms limit");
    return 0;
}
