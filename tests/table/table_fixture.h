// TableTest: the real "game" scene with its controller, the socket client and the scripted loopback server, and the recorded four-player hand.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "connection/loom_fixture.h"
#include "platform/core/application.h"
#include "platform/ui/event_system.h"
#include "platform/data/wire.h"
#include "table/controller/click_ui_action.h"
#include "table/controller/game_scene.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_node.h"
#include "table/seats/table_timer.h"
#include "table/table_state.h"

namespace mj::test {

// The folder of the recorded table data, beside this header.
inline std::string TableDataDir() {
    std::string here = __FILE__;
    std::string dir = here.substr(0, here.rfind('/'));
    if (!dir.empty() && dir[0] != '/') {
        // A relative name is relative to the build folder, where the compiler ran.
        std::string shots = MJ_SHOT_DIR_DEFAULT;
        dir = shots.substr(0, shots.rfind('/')) + "/" + dir;
    }
    return dir + "/data";
}

// One message of a recording: the recorded clock and the line as the server sent it.
struct RecordedLine {
    double time = 0;
    std::string line;
};

// A recording in the recorder's file form (a time line before each message).
inline std::vector<RecordedLine> LoadRecording(const std::string& name) {
    std::ifstream in(TableDataDir() + "/" + name);
    EXPECT_TRUE(in.good()) << "no recording " << name;
    std::vector<RecordedLine> out;
    std::string text;
    double time = 0;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        auto tree = wire::ParseTree(text);
        if (!tree) {
            ADD_FAILURE() << "unreadable recording line: " << text;
            continue;
        }
        if (tree.value().value("method", "") == "RecordTime") {
            time = tree.value().value("time", 0.0);
            continue;
        }
        out.push_back({time, text});
    }
    return out;
}

// The one line of a recording that holds a single line (a re-login answer).
inline std::string LoadOneLine(const std::string& name) {
    auto recorded = LoadRecording(name);
    EXPECT_EQ(recorded.size(), 1u) << name;
    return recorded.empty() ? std::string() : recorded[0].line;
}

// The method of a line.
inline std::string MethodOf(const std::string& line) {
    auto tree = wire::ParseTree(line);
    return tree ? tree.value().value("method", "") : "";
}

class TableTest : public LoomTest {
public:
    static constexpr int kUid = 1001;

protected:
    explicit TableTest(bool ipad = false) {
        Screen::SetSize(ipad ? 1024 : 1280, ipad ? 768 : 720);
        OnlineGameInfo::uid = kUid;
        OnlineGameInfo::roomcode = 386521;
        UIManager::canClick = true;
        UIManager::timeOut = 1.0f;
        root->DontDestroyOnLoad();
        h.engine().scenes().Register("game", [] { BuildGameScene(false); });
        h.engine().scenes().Register("game_ipad", [] { BuildGameScene(true); });
        h.engine().scenes().LoadSceneNow(ipad ? "game_ipad" : "game");
        h.Frames(1);
        m = UIManager::_instance;
        EXPECT_NE(m, nullptr);
        // The server answers what the table sends, as a live one does, so the
        // answer watchdog never takes the quiet for a lost connection.
        for (const char* request : {"finishSendPokers", "responseHeart", "responseUser", "responseReady",
                                    "responseTing", "responseGetRoomLocation", "\"marker\"", "startRoomAtOnce",
                                    "responseDismiss", "responseBuyMouth"}) {
            server.AnswerWhen(request, R"({"method":"heartbeat"})");
        }
        ConnectNow();
    }
    ~TableTest() override {
        UIManager::canClick = true;
        UIManager::timeOut = 1.0f;
    }

    // The seat of display index i.
    PlayerNode* Seat(int i) { return m->nodeList.at(i).get(); }
    GameObject* Object(const std::string& name) {
        GameObject* o = GameObject::FindInScene(name);
        if (!o) {
            for (GameObject* r : h.engine().Roots()) {
                if ((o = r->FindDeep(name))) break;
            }
        }
        return o;
    }
    bool Shown(const Handle<GameObject>& o) { return o.get() && o.get()->activeSelf(); }
    std::string TextOf(const Handle<Text>& t) { return t.get() ? t.get()->text() : "<none>"; }

    // Sends the lines through the server in one go and lets the controller
    // take them, one per frame, with no game time passing.
    void Send(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        ASSERT_TRUE(Deliver(bytes));
        const std::string last = lines.empty() ? "" : lines.back();
        ASSERT_TRUE(Await([&] { return ui->messageQueue->Empty() && m->oldInfo == last; }));
    }
    void Send(const std::string& line) { Send(std::vector<std::string>{line}); }

    // Lets `seconds` of game time pass, frame by frame; while a request awaits
    // the server's answer the clock holds, so the answer watchdog never fires
    // because the machine is slow.
    void Pass(double seconds) {
        const double end = h.engine().time() + seconds - 1e-6;
        while (h.engine().time() < end) {
            if (loom->isWaitMsg.load()) Await([&] { return !loom->isWaitMsg.load(); });
            h.engine().Step(Harness::kFrame);
        }
    }

    // Plays a recording through the server: each line when its recorded time
    // comes, the game clock advanced by the recorded gaps.
    void Play(const std::vector<RecordedLine>& lines, std::size_t from = 0, std::size_t to = SIZE_MAX) {
        to = std::min(to, lines.size());
        for (std::size_t i = from; i < to; ++i) {
            if (i > 0 && lines[i].time > playedTime_) Pass(lines[i].time - playedTime_);
            playedTime_ = std::max(playedTime_, lines[i].time);
            Send(lines[i].line);
        }
    }

    // Face-up codes of a row's children, by object name, in sibling order.
    static std::vector<std::string> Names(GameObject* row) { return ChildNames(row); }

    UIManager* m = nullptr;

private:
    double playedTime_ = 0;  // recorded clock of the last line played
};

}  // namespace mj::test
