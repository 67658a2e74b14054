// The real "game" scene across the recorded four-player hand: one table message plus one whole frame, headless
// (limit 1 ms at the 99th percentile); software frames of the dealt table at 1280x720, also with a panel open
// (limit 8 ms after the first); and the peak memory of the headless client through the hand (limit 80 MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/socket/hooks.h"
#include "connection/socket/queue_holders.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"
#include "table/controller/game_scene.h"
#include "table/controller/ui_manager.h"

namespace mj {
namespace {

// These limits feed the labels and the closing summary; going over one does not change the exit
// status.
constexpr double kMessageLimitMs = 1.0;
constexpr double kFrameLimitMs = 8.0;
constexpr double kMemoryLimitMb = 80.0;
constexpr float kFrame = 1.0f / 60.0f;

// time is the value of the last RecordTime entry before the line, so several lines can share one
// time, and lines ahead of the first entry have time 0.
struct Recorded {
    double time;
    std::string line;
};

// The recording the table tests keep, in the recorder's file form.
std::vector<Recorded> LoadHand() {
    // __FILE__ is the path as the compiler was given it, absolute or relative, so the data file is
    // found from the source folder and not from the current directory.
    std::string here = __FILE__;
    std::string dir = here.substr(0, here.rfind('/'));
    if (!dir.empty() && dir[0] != '/') {
        // A relative name is relative to the build folder, where the compiler ran.
        std::string shots = MJ_SHOT_DIR_DEFAULT;
        // The shot folder's parent stands for the build folder: with /b/build/shots and a source
        // folder ../bench, dir becomes /b/build/../bench.
        dir = shots.substr(0, shots.rfind('/')) + "/" + dir;
    }
    std::string path = dir + "/../tests/table/data/four_player_hand.txt";
    // If the file can't be opened the loop reads nothing and the result is empty; the benchmarks
    // check for that and skip with an error.
    std::ifstream in(path);
    std::vector<Recorded> out;
    std::string text;
    double time = 0;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        // With exceptions off, a malformed line gives a discarded value, which is not an object,
        // so it is skipped like any other non-object.
        auto tree = nlohmann::json::parse(text, nullptr, false);
        if (!tree.is_object()) continue;
        // Time entries only move the clock for the lines that follow; they are not messages and
        // are not played.
        if (tree.value("method", "") == "RecordTime") {
            time = tree.value("time", 0.0);
            continue;
        }
        out.push_back({time, text});
    }
    return out;
}

// A headless client at the table: the network root's table queue and the "game" scene.
struct Table {
    std::unique_ptr<test::Harness> h;
    std::shared_ptr<MessageQueue> queue;

    // The process-wide state is reset first, so that nothing left by an earlier benchmark reaches
    // this table. The scenes must be registered before NewHand loads one by name.
    void Start(int w = 1280, int hgt = 720) {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        Screen::SetSize(w, hgt);
        h = std::make_unique<test::Harness>();
        h->engine().scenes().Register("game", [] { BuildGameScene(false); });
        h->engine().scenes().Register("game_ipad", [] { BuildGameScene(true); });
        GameObject* root = GameObject::Create("NetworkRoot");
        root->AddComponent<SocketMessageUI>();
        // Each NewHand loads the scene again. The network root has to outlive that, since the
        // queue is fetched only once, below.
        root->DontDestroyOnLoad();
        h->Frames(1);
        queue = SocketMessageUI::LiveQueue();
        NewHand();
    }
    // Also called between iterations to begin the hand afresh. The static player and room values
    // are set before the load so that the scene finds them while it is being built.
    void NewHand() {
        OnlineGameInfo::uid = 1001;
        OnlineGameInfo::roomcode = 386521;
        UIManager::canClick = true;
        h->engine().scenes().LoadSceneNow("game");
        h->Frames(1);
    }
    void Stop() {
        h.reset();
        queue.reset();
    }
};

// Takes a copy, so the caller's samples keep their order. The rank is rounded to the nearest
// index: for 10 samples, p = 0.5 gives 0.5 x 9 + 0.5 = 5, the sixth smallest, and p = 1.0 gives
// the largest. The empty check also keeps size() - 1 from wrapping around.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Filled in by the benchmarks and printed by main after they have run. A negative value means that
// the benchmark did not run.
struct Summary {
    double p99Ms = -1, worstFrameMs = -1, worstPanelMs = -1, peakMb = -1;
};
Summary g;

// VmHWM is the kernel's high-water mark of resident memory for the whole process, in kB, so 81920
// reads as 80 MB. It covers everything since the process started, not just the caller's own work.
// Returns -1 if the entry is not there.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::string rest;
        // Drops the rest of the line, so that the next word read is again a key.
        std::getline(status, rest);
    }
    return -1;
}

// Plays lines [from, to) at their recorded pace; `sample` gets the cost of each
// message's frame (the gaps between messages are stepped untimed).
template <class Sample>
void PlayHand(Table& t, const std::vector<Recorded>& hand, std::size_t from, std::size_t to, Sample&& sample) {
    using Clock = std::chrono::steady_clock;
    for (std::size_t i = from; i < to && i < hand.size(); ++i) {
        // The gap is stepped before the clock is read. Lines that share a time, and the first
        // line, are played without a gap.
        if (i > 0 && hand[i].time > hand[i - 1].time) t.h->Advance(hand[i].time - hand[i - 1].time);
        auto t0 = Clock::now();
        t.queue->Push(hand[i].line);
        t.h->engine().Step(kFrame);
        sample(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), hand[i].line);
    }
}

// The reading is a process-wide peak that never falls, so this benchmark has to come before those
// that create a renderer.
void BM_PeakMemoryThroughTheHand(benchmark::State& state) {
    const std::vector<Recorded> hand = LoadHand();
    if (hand.empty()) {
        state.SkipWithError("no recorded hand");
        return;
    }
    for (auto _ : state) {
        Table t;
        t.Start();
        PlayHand(t, hand, 0, hand.size(), [](double, const std::string&) {});
        t.h->Advance(7.0);  // the result panel and the ready button
        t.Stop();
    }
    g.peakMb = PeakResidentMb();
    state.counters["peak_MB"] = g.peakMb;
    state.SetLabel(g.peakMb < kMemoryLimitMb ? "peak under 80 MB: ok" : "peak OVER 80 MB");
}

void BM_MessagePlusFrame(benchmark::State& state) {
    const std::vector<Recorded> hand = LoadHand();
    if (hand.empty()) {
        state.SkipWithError("no recorded hand");
        return;
    }
    Table t;
    t.Start();
    std::vector<double> samples;
    double slowest = 0;
    std::string slowestMethod;
    for (auto _ : state) {
        PlayHand(t, hand, 0, hand.size(), [&](double ms, const std::string& line) {
            samples.push_back(ms);
            if (ms > slowest) {
                slowest = ms;
                // Parsed only when a new slowest message turns up, and after its time was taken,
                // so the parse is in no sample.
                slowestMethod = nlohmann::json::parse(line, nullptr, false).value("method", "");
            }
        });
        // Finishing the hand and reloading the scene are kept out of the library's own timing; the
        // samples use their own clock and are not affected.
        state.PauseTiming();
        t.h->Advance(7.0);
        t.NewHand();
        state.ResumeTiming();
    }
    t.Stop();
    // Taken over the samples of all iterations together, so a slow first hand counts as much as
    // any other.
    g.p99Ms = Percentile(samples, 0.99);
    state.counters["p50_ms"] = Percentile(samples, 0.50);
    state.counters["p99_ms"] = g.p99Ms;
    state.counters["max_ms"] = Percentile(samples, 1.0);
    state.counters["messages"] = static_cast<double>(samples.size());
    state.SetLabel(std::string(g.p99Ms < kMessageLimitMs ? "p99 under 1 ms: ok" : "p99 OVER 1 ms") + "; slowest " +
                   slowestMethod);
}

// Software frames of the dealt table (`panel`: with the hand's result panel open).
void BM_DrawDealtTable(benchmark::State& state, bool panel) {
    const std::vector<Recorded> hand = LoadHand();
    if (hand.empty()) {
        state.SkipWithError("no recorded hand");
        return;
    }
    Table t;
    t.Start();
    RendererOptions o;
    o.width = 1280;
    o.height = 720;
    auto r = Renderer::Create(o);
    if (!r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    std::unique_ptr<Renderer> renderer = std::move(r).value();
    // Attached before the hand is played; from then on stepping the engine is what produces the
    // drawn frames, so the timed loop below only calls Step.
    renderer->Attach(t.h->engine());
    // Ends up as the index of the last ShowUserHu line, or the hand's size if there is none.
    // PlayHand stops before this index, so without a panel the table is drawn as it stood just
    // before the win.
    std::size_t win = hand.size();
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].line.find("\"ShowUserHu\"") != std::string::npos) win = i;
    }
    PlayHand(t, hand, 0, panel ? hand.size() : win, [](double, const std::string&) {});
    t.h->Advance(panel ? 3.5 : 1.2);
    UIManager* m = UIManager::_instance;
    std::string shown = "table";
    if (panel && m) {
        GameObject* open = nullptr;
        // There is no early exit, so if several panels are open the last one in this list gives
        // the label its name.
        for (const Handle<GameObject>& p : {m->tuidaohuResultPanel, m->resultPanel, m->quitPanel}) {
            if (p.get() && p.get()->activeInHierarchy()) open = p.get();
        }
        // If the hand left none of them open, the quit panel is opened, so that there is still a
        // panel over the table to measure.
        if (!open && m->quitPanel.get()) {
            m->quitPanel.get()->SetActive(true);
            open = m->quitPanel.get();
        }
        shown = open ? open->name() : "no panel";
    }
    t.h->Frames(1);  // the first frame with the view up fills the caches
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        t.h->engine().Step(kFrame);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // The renderer lets go of the engine and is destroyed before Stop destroys the harness that
    // owns that engine.
    renderer->Detach();
    renderer.reset();
    t.Stop();
    (panel ? g.worstPanelMs : g.worstFrameMs) = worst;
    state.counters["worst_ms"] = worst;
    state.SetLabel(shown + (worst < kFrameLimitMs ? ": every frame under 8 ms: ok" : ": a frame OVER 8 ms"));
}

// BENCHMARK registers a function that takes only the state, so these two wrappers fix the panel
// flag.
void BM_DrawDealtTableOnly(benchmark::State& state) { BM_DrawDealtTable(state, false); }
void BM_DrawDealtTableWithPanel(benchmark::State& state) { BM_DrawDealtTable(state, true); }

}  // namespace
}  // namespace mj

// Benchmarks run in the order they are registered, and the memory one must stay first: its peak
// would otherwise include the renderers of the drawing benchmarks.
BENCHMARK(mj::BM_PeakMemoryThroughTheHand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(mj::BM_MessagePlusFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
// Each iteration is one frame, so the worst is taken over 60 frames, about one second of table
// time.
BENCHMARK(mj::BM_DrawDealtTableOnly)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(mj::BM_DrawDealtTableWithPanel)->Unit(benchmark::kMillisecond)->Iterations(60);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A limit counts as met only when the value is strictly below it: 7.99 ms against 8 meets it,
    // 8.0 is OVER, and the initial -1 prints as not run.
    auto verdict = [](double v, double limit) { return v < 0 ? "not run" : v < limit ? "meets" : "OVER"; };
    std::printf("table message + frame, p99:   %8.3f ms (limit 1 ms: %s)\n", mj::g.p99Ms,
                verdict(mj::g.p99Ms, mj::kMessageLimitMs));
    std::printf("dealt table frame, worst:     %8.3f ms (limit 8 ms: %s)\n", mj::g.worstFrameMs,
                verdict(mj::g.worstFrameMs, mj::kFrameLimitMs));
    std::printf("with a panel open, worst:     %8.3f ms (limit 8 ms: %s)\n", mj::g.worstPanelMs,
                verdict(mj::g.worstPanelMs, mj::kFrameLimitMs));
    std::printf("peak memory through the hand: %8.1f MB (limit 80 MB: %s)\n", mj::g.peakMb,
                verdict(mj::g.peakMb, mj::kMemoryLimitMb));
    return 0;
}
