// The built client run on the start scene with an account sign-in against the loopback cloud and game server:
// peak memory of the headless run, and in a window (when a display is there) peak memory and CPU of the still lobby.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj {
namespace {

constexpr double kPeakLimitMb = 80;

const char* kOnLogin =
    R"({"method":"onLogin","uid":10086,"head":"","token":"tk","gold":"0","username":"张三丰","usersize":1,)"
    R"("ip":"127.0.0.1","sex":1,"card":"28","reportTo":"","agentid":0,"email":"","phone":"","truename":"",)"
    R"("idcard":"x","flag":"0"})";

// The loopback servers the client signs in against, and the files that point it at them.
struct Servers {
    test::TestHttpServer cloud;
    test::ScriptedGameServer game;
    test::TempDir dir;

    Servers() {
        cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1\n");
        cloud.ServeText("/gameLzMahjong/SetCorpinfo", "110=110");
        cloud.ServeText("/lanshimj/LantingConfig.txt", R"({"priceAppUrlStr":"https://price.example/?uid="})");
        game.AnswerWhen("\"method\":\"responseHeart\"", R"({"method":"heartbeat"})");
        game.AnswerWhen("\"method\":\"login\"", kOnLogin);
        std::ofstream(dir.File("settings.json"))
            << "{\"cloud.endpoint\": \"" << cloud.Url("/") << "\", \"server.address\": \"127.0.0.2\", "
            << "\"server.servletPort\": " << cloud.port() << ", \"server.socketPort\": " << game.port() << "}\n";
    }

    // Signs in by the account panel, closes the guide if it opens, then stays in the lobby.
    std::string Script(double quitAt, const std::string& shot) {
        std::ostringstream s;
        s << "0.5 tap Canvas/weChatLoginPanel/btnAccount\n"
          << "1.0 type Canvas/loginPanel/box/username alice\n"
          << "1.2 type Canvas/loginPanel/box/passsword secret\n"
          << "1.4 tap Canvas/loginPanel/box/btnLogin\n"
          << "2.8 tap Canvas/GuidPanel/frame/btnClose\n"
          << quitAt - 0.2 << " screenshot " << shot << "\n"
          << quitAt << " quit\n";
        std::string path = dir.File("signin.script");
        std::ofstream(path) << s.str();
        return path;
    }
};

long CpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

struct RunResult {
    bool ok = false;
    double peakMb = 0;
    double cores = -1;  // CPU of the still part, in cores
};

// Runs the client; in a window, measures its CPU from `stillFrom` to `stillTo` seconds after start.
RunResult RunClient(const std::vector<std::string>& args, double stillFrom, double stillTo) {
    std::vector<char*> argv;
    // MJ_BENCH_CLIENT: another build of the client to measure, e.g. an older one
    const char* other = std::getenv("MJ_BENCH_CLIENT");
    std::string client = other ? other : MJ_CLIENT_PATH;
    argv.push_back(client.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    RunResult r;
    if (pid < 0) return r;
    auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long ticksFrom = -1, ticksTo = -1;
    double at0 = 0, at1 = 0;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        double t = since();
        if (stillTo > 0 && ticksFrom < 0 && t >= stillFrom) {
            ticksFrom = CpuTicks(pid);
            at0 = t;
        }
        if (stillTo > 0 && ticksTo < 0 && t >= stillTo) {
            ticksTo = CpuTicks(pid);
            at1 = t;
        }
        if (t > 120) kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakMb = usage.ru_maxrss / 1024.0;
    if (ticksFrom >= 0 && ticksTo >= 0 && at1 > at0) {
        r.cores = (ticksTo - ticksFrom) / static_cast<double>(sysconf(_SC_CLK_TCK)) / (at1 - at0);
    }
    return r;
}

void Report(benchmark::State& state, const std::string& name, Servers& s, const RunResult& r, const std::string& shot) {
    bool signedIn = s.game.CountContaining("\"method\":\"login\"") > 0;
    state.counters["peak_MB"] = r.peakMb;
    if (r.cores >= 0) state.counters["cpu_cores"] = r.cores;
    state.counters["signed_in"] = signedIn ? 1 : 0;
    std::string label = r.peakMb < kPeakLimitMb ? "peak under 80 MB: ok" : "peak OVER 80 MB";
    if (!r.ok) label += "; the client failed";
    if (!signedIn) label += "; no sign-in reached the server";
    state.SetLabel(label);
    if (const char* dir = std::getenv("MJ_RENDER_BENCH_SHOT")) {
        std::ifstream in(shot, std::ios::binary);
        std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
            << in.rdbuf();
    }
}

void BM_HeadlessSignInPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        Servers s;
        std::string shot = s.dir.File("lobby.png");
        auto r = RunClient({"--headless", "--data", s.dir.File("data"), "--settings", s.dir.File("settings.json"),
                            "--input-script", s.Script(8.0, shot)},
                           0, 0);
        Report(state, "headless_lobby", s, r, shot);
    }
}
BENCHMARK(BM_HeadlessSignInPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Needs a display: xvfb-run -s "-screen 0 1280x720x24" bench/bench_lobby_run_bench
void BM_WindowLobbyCpuAndMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Servers s;
        std::string shot = s.dir.File("lobby.png");
        // signed in by 3 s; the lobby stands still from 4 s to 12 s
        auto r = RunClient({"--data", s.dir.File("data"), "--settings", s.dir.File("settings.json"), "--input-script",
                            s.Script(13.0, shot)},
                           4.0, 12.0);
        Report(state, "window_lobby", s, r, shot);
    }
}
BENCHMARK(BM_WindowLobbyCpuAndMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mj

BENCHMARK_MAIN();
