// Seating lines for the result-panel tests: 老王 (1002, pos 0, the creator), 小林 (1001, us, pos 1), 阿梅 (1003, pos 2), 大刘 (1004, pos 3).
#pragma once

#include <string>

#include "table/table_fixture.h"

namespace mj::test {

inline const std::string kJoin =
    R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":1,"playway":1,"roomstatus":0,)"
    R"("other":[{"uid":1002,"isready":false,"index":0,"pos":0,"doubletype":0,"username":"老王","head":"","credit":100,)"
    R"("readyrun":false,"readydismiss":false,"isowner":true},{"uid":1001,"isready":false,"index":1,"pos":1,)"
    R"("doubletype":0,"username":"小林","head":"","credit":100,"readyrun":false,"readydismiss":false,"isowner":false}]})";
inline const std::string kJoin3 = R"({"method":"onUserJoin","uid":1003,"uname":"阿梅","head":0,"credit":100,"pos":2})";
inline const std::string kJoin4 = R"({"method":"onUserJoin","uid":1004,"uname":"大刘","head":0,"credit":100,"pos":3})";

}  // namespace mj::test
