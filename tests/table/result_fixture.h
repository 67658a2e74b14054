// Seating lines for the result-panel tests: 老王 (1002, pos 0, the creator), 小林 (1001, us, pos 1), 阿梅 (1003, pos 2), 大刘 (1004, pos 3); the mouths of a score entry.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "table/table_fixture.h"

namespace mj::test {

inline const std::string kJoin =
    R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":1,"playway":1,"roomstatus":0,)"
    R"("other":[{"uid":1002,"isready":false,"index":0,"pos":0,"doubletype":0,"username":"老王","head":"","credit":100,)"
    R"("readyrun":false,"readydismiss":false,"isowner":true},{"uid":1001,"isready":false,"index":1,"pos":1,)"
    R"("doubletype":0,"username":"小林","head":"","credit":100,"readyrun":false,"readydismiss":false,"isowner":false}]})";
inline const std::string kJoin3 = R"({"method":"onUserJoin","uid":1003,"uname":"阿梅","head":0,"credit":100,"pos":2})";
inline const std::string kJoin4 = R"({"method":"onUserJoin","uid":1004,"uname":"大刘","head":0,"credit":100,"pos":3})";
// The seats in order and the deal of hand 1 (game 2048001): 1002 deals, the own 1001 gets 13 tiles.
inline const std::string kStartProcess =
    R"({"method":"onStartProcess","players":[{"uid":1002,"index":0,"pos":0},{"uid":1001,"index":1,"pos":1},)"
    R"({"uid":1003,"index":2,"pos":2},{"uid":1004,"index":3,"pos":3}]})";
inline const std::string kStartGame =
    R"({"method":"onStartGame","isSkyhu":false,"BoardNumb":"1","bones":"1=2=3=5=5=9=14=14=20=20=20=31=33",)"
    R"("colors":"","hu":false,"zjidx":0,"onedice":3,"twodice":5,"sideIdx":0,"leaveNum":0,"gamecode":2048001,)"
    R"("boardNum":1,"left":83,"threedice":0,"fourdice":0,"circleTimes":1,"anbones":""})";

// A score entry's mouths: "j=0=value" for every value, joined by ";".
inline std::string Mouths(const std::vector<int>& values) {
    std::string out;
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (j) out += ";";
        out += std::to_string(j) + "=0=" + std::to_string(values[j]);
    }
    return out;
}

// A table whose idle stretches keep the connection's answer watchdog quiet: the
// client sends requests of its own (the room's locations at a hand end, heartbeats)
// and closes the connection when no line comes for 3 s of game time, so a wait of
// game time is cut into steps of a second with a line from the server after each.
class QuietTable : public TableTest {
protected:
    explicit QuietTable(bool ipad = false) : TableTest(ipad) {}

    void Idle(double seconds) {
        while (seconds > 1e-9) {
            double step = std::min(1.0, seconds);
            h.Advance(step);
            seconds -= step;
            ASSERT_TRUE(Deliver(""));
        }
    }
};

}  // namespace mj::test
