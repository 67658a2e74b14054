// Lines per second through framing, parsing and dispatch of a recorded mix of table messages, next to a plain parse.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/signin/heart_beat.h"
#include "connection/socket/line_framer.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"

namespace {

using namespace mj;

// One hand's worth of table traffic, in the proportions a table sees.
const std::vector<std::string>& RecordedMix() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid and later calls cost nothing. It holds 16 messages, which makes one pass of
    // kRepeats mixes 64 x 16 = 1024 lines.
    static const std::vector<std::string> mix = {
        R"({"method":"ShowUserFetchCanOper","pos":2,"boneVal":23,"hu":false,"angang":false,"bonelen":14,"left":61,"anbones":"","flower":0})",
        R"({"method":"ShowUserOutBone","pos":2,"bone":23,"bonelen":13,"grab":false})",
        R"({"method":"ShowUserGrabCanOper","hu":false,"peng":true,"gang":false,"bone":23,"pos":2})",
        R"({"method":"ShowUserPG","pos":0,"way":3,"bone":23,"frompos":2,"bonelen":11})",
        R"({"method":"ShowUserOutBone","pos":0,"bone":31,"bonelen":10,"grab":false})",
        R"({"method":"heartbeat"})",
        R"({"method":"ShowUserFetchCanOper","pos":1,"boneVal":17,"hu":false,"angang":false,"bonelen":14,"left":60,"anbones":"","flower":0})",
        R"({"method":"ShowUserOutBone","pos":1,"bone":17,"bonelen":13,"grab":false})",
        R"({"method":"onShowWords","index":1,"words":"\u5feb\u70b9\u554a\uff0c\u7b49\u5f97\u6211\u82b1\u513f\u90fd\u8c22\u4e86"})",
        R"({"method":"ShowUserCanTing","pos":0,"bones":"11=12=13"})",
        R"({"method":"ShowUserTing","pos":0})",
        R"({"method":"PlayerTalk","uid":100234,"val":"100234_1700000000.wav"})",
        R"({"method":"onStartGame","zjidx":0,"onedice":3,"twodice":5,"bones":"11=11=12=13=14=15=16=17=18=19=21=22=23","players":[{"uid":100234,"pos":0,"index":0,"sum":0},{"uid":100235,"pos":1,"index":1,"sum":0},{"uid":100236,"pos":2,"index":2,"sum":0},{"uid":100237,"pos":3,"index":3,"sum":0}],"left":83,"boardNum":3})",
        R"({"method":"ShowUserHu","pos":3,"bone":19,"bones":"11=12=13=21=22=23=31=32=33=41=41=19=19=19","hutype":"zimo","score":[{"pos":0,"sum":-8},{"pos":1,"sum":-8},{"pos":2,"sum":-8},{"pos":3,"sum":24}]})",
        R"({"method":"onGameEnd","results":[{"uid":100234,"pos":0,"score":-8,"mouths":"0=1;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=0;10=0;11=0;12=0;13=0;14=0;15=0"},{"uid":100235,"pos":1,"score":-8,"mouths":"0=0;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=0;10=0;11=0;12=0;13=0;14=0;15=0"},{"uid":100236,"pos":2,"score":-8,"mouths":"0=0;1=0;2=1;3=0;4=0;5=0;6=0;7=0;8=0;9=0;10=0;11=0;12=0;13=0;14=0;15=0"},{"uid":100237,"pos":3,"score":24,"mouths":"0=0;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=0;10=0;11=0;12=0;13=0;14=0;15=0"}]})",
        R"({"method":"onShowReady","pos":2})",
    };
    return mix;
}

std::string Stream(int repeats) {
    std::string out;
    for (int r = 0; r < repeats; ++r) {
        // Each line ends in CR LF, the last one too, so a framer that has read the whole stream
        // has no unfinished line left over.
        for (const auto& line : RecordedMix()) out += line + "\r\n";
    }
    return out;
}

// A network root without a connection, as the receive thread sees it.
struct Root {
    // The members are initialised before this body runs, so the engine already exists when the
    // first GameObject is created. The three queue holders are remembered because Consume has to
    // empty them; the other components only need to be present.
    Root() {
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        ui = root->AddComponent<SocketMessageUI>();
        root->AddComponent<SocketMessageLogin>();
        chat = root->AddComponent<SocketMessageChat>();
        voice = root->AddComponent<SocketAudioChatQueue>();
        root->AddComponent<HeartBeat>();
        GameObject::Create("Popup")->AddComponent<PopupMessage>();
    }
    // Nothing steps the engine in this benchmark, so nothing else takes the dispatched messages
    // out. Without this call the queues and the main-thread work would grow from pass to pass, and
    // later passes would be measured with more memory in use than earlier ones.
    void Consume() {
        ui->messageQueue->Clear();
        chat->messageQueue->Clear();
        voice->messageQueue->Clear();
        MainThread::Clear();
    }
    Engine engine;
    TestLoom* loom = nullptr;
    SocketMessageUI* ui = nullptr;
    SocketMessageChat* chat = nullptr;
    SocketAudioChatQueue* voice = nullptr;
};

// Built on first use, then shared by the registered benchmark and the timed loop in main. It is
// never deleted, so no engine teardown runs at process exit.
Root& TheRoot() {
    static Root* root = new Root();
    return *root;
}

constexpr int kRepeats = 64;  // lines per pass: 64 x the mix

// Cuts the stream in reads of 2048 bytes, parses and dispatches every line.
std::size_t FrameParseDispatch(const std::string& stream) {
    // The very first pass of the process also pays for building the root; later passes find it
    // ready.
    Root& root = TheRoot();
    // One framer serves the whole pass because a read may end in the middle of a line, and the
    // rest of that line comes with the next Feed.
    LineFramer framer;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < stream.size(); at += TestLoom::kReadBufferSize) {
        // The last read is cut to what remains: a stream of 5000 bytes gives reads of 2048, 2048
        // and 904.
        std::string_view read(stream.data() + at, std::min<std::size_t>(TestLoom::kReadBufferSize, stream.size() - at));
        lines += framer.Feed(read, [&](std::string_view line) { root.loom->SwitchFunc(line); }).lines;
    }
    // Emptying the queues is part of the pass, so its cost counts in the measured rate.
    root.Consume();
    return lines;
}

std::size_t PlainParse(const std::vector<std::string>& lines) {
    std::size_t n = 0;
    for (const auto& line : lines) {
        auto tree = nlohmann::json::parse(line);
        // Keeps the compiler from dropping a tree that nobody reads.
        benchmark::DoNotOptimize(tree);
        ++n;
    }
    return n;
}

// The same messages in the same order as Stream, but already split and without line ends, so both
// measurements count the same lines per pass.
std::vector<std::string> Lines(int repeats) {
    std::vector<std::string> out;
    for (int r = 0; r < repeats; ++r) out.insert(out.end(), RecordedMix().begin(), RecordedMix().end());
    return out;
}

void BM_PlainParse(benchmark::State& state) {
    auto lines = Lines(kRepeats);
    std::size_t n = 0;
    for (auto _ : state) n += PlainParse(lines);
    // n is the total over all iterations; kIsRate divides it by the measured time.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainParse);

void BM_FrameParseDispatch(benchmark::State& state) {
    std::string stream = Stream(kRepeats);
    std::size_t n = 0;
    for (auto _ : state) n += FrameParseDispatch(stream);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameParseDispatch);

// Repeats whole passes until at least one second has gone by. The clock is read after each pass,
// so the overshoot is in the divisor too: passes of 0.3 s stop after the fourth, and four passes
// are divided by 1.2 s.
template <class F>
double LinesPerSecond(F&& pass) {
    using Clock = std::chrono::steady_clock;
    std::size_t n = 0;
    auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 1.0) {
        n += pass();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return static_cast<double>(n) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Measured again outside the library because the exit status depends on these two rates,
    // whichever benchmarks a filter selected.
    auto lines = Lines(kRepeats);
    std::string stream = Stream(kRepeats);
    double parse = LinesPerSecond([&] { return PlainParse(lines); });
    double full = LinesPerSecond([&] { return FrameParseDispatch(stream); });
    // Rates are turned into time per line first. With 200,000 lines/s for the parse (5 us) and
    // 80,000 for the full path (12.5 us), this is (12.5 - 5) / 5 = 1.5. The limit is reached when
    // the full path takes three times as long as the parse.
    double beyond = (1.0 / full - 1.0 / parse) / (1.0 / parse);  // extra time per line, in parses
    std::printf("plain nlohmann parse:        %12.0f lines/s\n", parse);
    std::printf("framing + parse + dispatch:  %12.0f lines/s\n", full);
    std::printf("cost beyond parsing:         %12.2f x the parse (limit 2.00) %s\n", beyond,
                beyond < 2.0 ? "ok" : "OVER");
    // A result of exactly 2.0 or more fails the run, so a script can rely on the exit status.
    return beyond < 2.0 ? 0 : 1;
}
