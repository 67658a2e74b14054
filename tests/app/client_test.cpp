// The built mahjong-client run headless: its screenshot, its scene dump and a scripted tap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/core/files.h"
#include "platform/data/texture.h"
#include "support/harness.h"

// POSIX leaves it to the program to declare this. RunProgram passes it on, so the child gets the
// test's own environment.
extern char** environ;

namespace mj {
namespace {

// What a finished run left behind. exitCode stays -1 when the program could not be spawned, ran
// out of time or was ended by a signal, so a check for 0 or 2 fails in all three cases. In the
// first two, output holds a short reason instead of the program's text.
struct ClientRun {
    int exitCode = -1;
    std::string output;
};

// Runs `args` (a program and its arguments); the output goes to a file in `dir`.
// Killed after 60 s.
ClientRun RunProgram(const test::TempDir& dir, std::vector<std::string> args) {
    std::string logPath = dir.File("client.log");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which is not changed after this, so they stay
    // valid for the spawn. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Runs that share `dir` share this file. Each one truncates it, while the text of the run
    // before lives on in its ClientRun.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so this has to follow the open: it makes
    // descriptor 2 a copy of the new descriptor 1. Both streams then share one file offset and do
    // not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ClientRun run;
    // Searches PATH when the name has no slash, which is how "env" is found. Failure comes back as
    // an error number, not through errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.output = "spawn failed";
        return run;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child is still running, so the loop can watch the
    // deadline between its 10 ms sleeps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is collected, so no zombie stays behind.
            waitpid(pid, &status, 0);
            run.output = "timed out";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = Files::ReadText(logPath).value_or("");
    return run;
}

ClientRun RunClient(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), MJ_CLIENT_PATH);
    return RunProgram(dir, std::move(args));
}

// How many distinct colours a sample of the picture holds (a blank one has few).
std::size_t ColoursOf(const Texture& t) {
    std::set<std::uint32_t> colours;
    // Takes every third pixel both ways, about one in nine: a 1280x720 picture gives 427 x 240 =
    // 102480 samples.
    for (int y = 0; y < t.height(); y += 3)
        for (int x = 0; x < t.width(); x += 3) colours.insert(t.GetPixel(x, y));
    return colours.size();
}

// Finds an object by path in a dump's "objects".
const nlohmann::json* Find(const nlohmann::json& objects, const std::string& path) {
    // Searches depth first, comparing whole paths, so the first match in the order of the dump
    // wins. The result points into the dump, which must outlive it.
    for (const auto& o : objects) {
        if (o.value("path", "") == path) return &o;
        if (const auto* hit = Find(o["children"], path)) return hit;
    }
    return nullptr;
}

nlohmann::json ReadDump(const std::string& path) {
    // A file that cannot be read fails the test here and gives an empty object, in which Find has
    // nothing to walk through. The last argument of parse turns exceptions off, so malformed text
    // gives a discarded value.
    auto text = Files::ReadText(path);
    EXPECT_TRUE(text) << path;
    return nlohmann::json::parse(text.value_or("{}"), nullptr, false);
}

TEST(ClientTest, HeadlessRunWritesAScreenshotOfTheLobbyAndItsDump) {
    test::TempDir dir;
    std::string shot = dir.File("out.png"), dump = dir.File("dump.json");
    // The 60 frames end the run, and the dump has to report the same number.
    ClientRun run = RunClient(dir, {"--headless", "--scene", "sample", "--frames", "60", "--screenshot", shot, "--data",
                              dir.File("data"), "--dump-scene", dump});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto bytes = Files::ReadBytes(shot);
    ASSERT_TRUE(bytes) << run.output;
    auto picture = Texture::Decode(bytes.value());
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture.value()->width(), 1280);
    EXPECT_EQ(picture.value()->height(), 720);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 720; y += 3)
        for (int x = 0; x < 1280; x += 3) colours.insert(picture.value()->GetPixel(x, y));
    EXPECT_GT(colours.size(), 200u) << "the screenshot is close to blank";

    nlohmann::json j = ReadDump(dump);
    EXPECT_EQ(j["scene"], "sample");
    EXPECT_EQ(j["frame"], 60);
    EXPECT_TRUE(j["kept"].is_array());
    const auto* title = Find(j["objects"], "Canvas/title");
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["text"], "麻将");
    const auto* tile = Find(j["objects"], "Canvas/hand/14");
    ASSERT_TRUE(tile);
    EXPECT_EQ((*tile)["sprite"], "14");
    EXPECT_TRUE(Files::Exists(dir.File("data"))) << "the data folder is created";
}

TEST(ClientTest, HeadlessRunWithoutDisplayShowsTheStartScene) {
    test::TempDir dir;
    std::string shot = test::ShotDir() + "/client_headless_start.png", dump = dir.File("dump.json");
    // Without --scene the client picks its own first scene, which the dump must name as roomMenu.
    // The cloud endpoint is a port on this machine, so the run depends on no outside service.
    ClientRun run = RunClient(dir, {"--headless", "--frames", "60", "--screenshot", shot, "--data", dir.File("data"),
                                    "--dump-scene", dump, "--set", "cloud.endpoint=http://127.0.0.1:1/"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto picture = Texture::Decode(Files::ReadBytes(shot).value_or(Bytes{}));
    ASSERT_TRUE(picture) << run.output;
    EXPECT_EQ(picture.value()->width(), 1280);
    EXPECT_EQ(picture.value()->height(), 720);
    EXPECT_GT(ColoursOf(*picture.value()), 200u);
    nlohmann::json j = ReadDump(dump);
    EXPECT_EQ(j["scene"], "roomMenu");
    EXPECT_TRUE(Find(j["objects"], "Canvas/weChatLoginPanel"));
}

// The windowed client under a virtual X display, when the machine has one.
TEST(ClientTest, WindowUnderXvfbShowsTheStartScene) {
    // The shell returns 0 only if it finds the command; on a machine without it the test is
    // skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_THREAD__)
    // GTEST_SKIP returns from the test body, so in a build with the thread sanitizer nothing below
    // runs, though it still compiles.
    GTEST_SKIP() << "the GL driver's own threads are invisible to the race checker";
#endif
    test::TempDir dir;
    std::string shot = test::ShotDir() + "/client_window_start.png";
    // The X, D-Bus and GL libraries keep allocations until exit; they are not ours to check.
    // A free display searched from a number of this run's own, so parallel runs do not race for one.
    ClientRun run = RunProgram(dir, {"env", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-n",
                                     std::to_string(100 + getpid() % 800), "-s",
                                     "-screen 0 1280x720x24", MJ_CLIENT_PATH, "--seconds",
                                     "2", "--screenshot", shot, "--data", dir.File("data"), "--set",
                                     "cloud.endpoint=http://127.0.0.1:1/"});
    // xvfb-run hands on the exit code of the command it ran, so 0 here speaks for the client.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto picture = Texture::Decode(Files::ReadBytes(shot).value_or(Bytes{}));
    ASSERT_TRUE(picture) << run.output;
    // The virtual screen asked for above is 1280x720 too, so the window has room for its full
    // size.
    EXPECT_EQ(picture.value()->width(), 1280);
    EXPECT_EQ(picture.value()->height(), 720);
    EXPECT_GT(ColoursOf(*picture.value()), 200u);
}

TEST(ClientTest, ScriptedTypingAndTapShowInTheDump) {
    test::TempDir dir;
    std::string script = dir.File("in.txt"), dump = dir.File("dump.json");
    // Each line is a time in seconds, an action and its arguments; "#" starts a comment. The name
    // is typed at 0.2 s, before the tap at 0.5 s, because the status text checked below has to
    // contain it.
    ASSERT_TRUE(Files::WriteText(script,
                                 "# name, then start\n"
                                 "0.2 type Canvas/panel/inputName alice\n"
                                 "0.5 tap Canvas/panel/btnStart\n"
                                 "0.6 tap Canvas/panel/toggleMusic\n"));
    // One second leaves 0.4 s after the last event at 0.6 s for its effect to reach the dump.
    ClientRun run = RunClient(dir, {"--headless", "--scene", "sample", "--seconds", "1", "--data", dir.File("data"),
                              "--input-script", script, "--dump-scene", dump});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json j = ReadDump(dump);
    const auto* status = Find(j["objects"], "Canvas/status");
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["text"], "已点击开始 1：alice") << run.output;
    const auto* field = Find(j["objects"], "Canvas/panel/inputName");
    ASSERT_TRUE(field);
    EXPECT_EQ((*field)["inputText"], "alice");
    const auto* toggle = Find(j["objects"], "Canvas/panel/toggleMusic");
    ASSERT_TRUE(toggle);
    EXPECT_EQ((*toggle)["isOn"], false);
    // The time is a sum of frame steps, so the bound leaves room for one that ends just short of
    // 1.
    EXPECT_EQ(j["time"].get<double>() >= 0.99, true);
}

TEST(ClientTest, ScriptQuitEndsARunWithoutLimitAndDumpEventsWrite) {
    test::TempDir dir;
    std::string script = dir.File("in.txt");
    ASSERT_TRUE(Files::WriteText(script, "0.1 dump " + dir.File("early.json") + "\n0.3 quit\n"));
    // With neither --frames nor --seconds, the script's quit is what ends the run. Were it
    // ignored, RunProgram would kill the client after 60 s and the exit code would be -1.
    ClientRun run = RunClient(dir, {"--headless", "--data", dir.File("data"), "--input-script", script});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json early = ReadDump(dir.File("early.json"));
    EXPECT_EQ(early["scene"], "roomMenu");
    // A time below that of the quit shows that the dump was written at its own event, not when the
    // run ended.
    EXPECT_LT(early["time"].get<double>(), 0.3);
}

TEST(ClientTest, BadArgumentsAndScriptsFailWithUsage) {
    test::TempDir dir;
    // "x" is no frame count. Exit code 2 stands for refused input throughout these tests, apart
    // from the -1 of a crash or a time-out.
    ClientRun bad = RunClient(dir, {"--frames", "x"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("usage"), std::string::npos);
    ASSERT_TRUE(Files::WriteText(dir.File("bad.txt"), "0.1 fly away\n"));
    ClientRun script = RunClient(dir, {"--headless", "--frames", "1", "--data", dir.File("data"), "--input-script",
                                 dir.File("bad.txt")});
    EXPECT_EQ(script.exitCode, 2);
    // The message has to name the script line at fault, here the first, whose action "fly" is
    // unknown.
    EXPECT_NE(script.output.find("line 1"), std::string::npos) << script.output;
    ClientRun scene = RunClient(dir, {"--headless", "--frames", "1", "--data", dir.File("data"), "--scene", "nowhere"});
    EXPECT_EQ(scene.exitCode, 2);
}

// scripts/run-client builds the client's target (which brings the sound clips it
// plays), not every test and benchmark; scripts/build without a target builds all.
// The scripts run in a copy of the tree with cmake, the setup and the client stubbed.
TEST(ClientTest, RunClientBuildsOnlyTheClientAndBuildWithoutATargetBuildsAll) {
    const char* source = std::getenv("MJ_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MJ_SOURCE_DIR is not set";
    test::TempDir dir;
    const std::string root = dir.File("tree"), bin = dir.File("bin"), calls = dir.File("calls.txt");
    for (const std::string& d : {root, root + "/scripts", root + "/build", bin}) ASSERT_TRUE(Files::MakeDirectories(d));
    // The two scripts are copied with their text unchanged, and the calls expected below name
    // paths under the copy, not under the source tree.
    for (const char* script : {"run-client", "build"}) {
        auto text = Files::ReadText(std::string(source) + "/scripts/" + script);
        ASSERT_TRUE(text) << script;
        ASSERT_TRUE(Files::WriteText(root + "/scripts/" + script, text.value()));
    }
    // Writes a small shell script and makes it executable. The stubs for cmake and the client
    // append their name and arguments to calls.txt, which is how the test learns what was run and
    // with which arguments.
    auto stub = [&](const std::string& path, const std::string& body) {
        ASSERT_TRUE(Files::WriteText(path, "#!/bin/sh\n" + body + "\n"));
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    };
    stub(root + "/scripts/setup", "exit 0");
    stub(bin + "/cmake", "echo \"cmake $*\" >> " + calls);
    stub(root + "/build/mahjong-client", "echo \"client $*\" >> " + calls);
    // The copies were written as plain text, so they need their execute permission set before env
    // can start them.
    for (const char* script : {"run-client", "build"}) ASSERT_EQ(::chmod((root + "/scripts/" + script).c_str(), 0755), 0);
    // The stub folder comes first, so "cmake" finds the stub. The rest of PATH stays for the
    // ordinary tools.
    const std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    ClientRun run = RunProgram(dir, {"env", "PATH=" + path, root + "/scripts/run-client", "--headless"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string log = Files::ReadText(calls).value_or("");
    EXPECT_NE(log.find("cmake --build " + root + "/build -j"), std::string::npos) << log;
    // The line break belongs to the check: echo ends the line there, so no further target can
    // follow this one.
    EXPECT_NE(log.find(" --target mahjong-client\n"), std::string::npos) << log;
    // The run was given --headless alone, so the --assets argument in front of it comes from the
    // script.
    EXPECT_NE(log.find("client --assets " + root + "/build/assets --headless"), std::string::npos) << log;
    // Emptied between the runs, or the --target written by run-client would fail the last check of
    // this test.
    ASSERT_TRUE(Files::WriteText(calls, ""));
    run = RunProgram(dir, {"env", "PATH=" + path, root + "/scripts/build", root + "/build", "-DX=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    log = Files::ReadText(calls).value_or("");
    EXPECT_NE(log.find("-DX=1"), std::string::npos) << log;
    EXPECT_NE(log.find("cmake --build " + root + "/build -j"), std::string::npos) << log;
    EXPECT_EQ(log.find("--target"), std::string::npos) << log;
}

// A font named on the command line that cannot be opened is refused; one from the
// settings gives way to the default font, which the warning names.
TEST(ClientTest, AFontThatCannotBeOpenedIsRefusedOrReplacedByTheDefault) {
    test::TempDir dir;
    ASSERT_TRUE(Files::WriteText(dir.File("not-a-font.ttf"), "plain text, no font"));
    // Three ways to fail: a path with no file, a file that holds no font, and a folder.
    for (const std::string& font : {dir.File("missing.ttf"), dir.File("not-a-font.ttf"), dir.path()}) {
        ClientRun run = RunClient(dir, {"--headless", "--frames", "1", "--data", dir.File("data"), "--font", font,
                                        "--screenshot", dir.File("shot.png")});
        EXPECT_EQ(run.exitCode, 2) << font << run.output;
        EXPECT_NE(run.output.find("cannot open the font " + font), std::string::npos) << run.output;
        // With no picture written, the client must have stopped at the font and not after drawing
        // its frame.
        EXPECT_FALSE(Files::Exists(dir.File("shot.png"))) << "the client ran on";
    }
    ClientRun set = RunClient(dir, {"--headless", "--frames", "1", "--data", dir.File("data"), "--set",
                                    "font.path=" + dir.File("missing.ttf")});
    EXPECT_EQ(set.exitCode, 0) << set.output;
    EXPECT_NE(set.output.find(std::string("using ") + "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" + " instead"),
              std::string::npos)
        << set.output;
    // The default font has to open as well, so this test needs it installed at that path.
    EXPECT_EQ(set.output.find("cannot open the font /usr/share"), std::string::npos) << set.output;
}

}  // namespace
}  // namespace mj
