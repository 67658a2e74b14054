// Recorded games for the replay tests: board answers, detail answers and the step lines of one hand.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mj::test {

// A board answer with one row per user id, in recorded-seat order.
inline std::string Board(const std::vector<int>& uids) {
    // Starting from an explicit array makes an empty uid list dump as "[]"; a default json value
    // would dump as "null".
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t k = 0; k < uids.size(); ++k) {
        // Both "id" and "dir" are the row index. The cast keeps the score signed: rows 0 to 3 get
        // -15, -5, 5 and 15, while unsigned arithmetic would wrap for the first two.
        rows.push_back({{"id", k}, {"uid", uids[k]}, {"room", "1_5"}, {"gameno", "777"}, {"dir", k}, {"lin", 1},
                        {"own", 0}, {"score", 10 * static_cast<int>(k) - 15}, {"mouthscore", ""},
                        {"nickname", "p" + std::to_string(k)}, {"head", ""}});
    }
    return rows.dump();
}

// A detail answer whose "process" joins `lines` with the given separators (cycled).
inline std::string Detail(const std::vector<std::string>& lines, const std::vector<std::string>& seps = {"\r\n"}) {
    std::string process;
    for (std::size_t i = 0; i < lines.size(); ++i) process += lines[i] + seps[i % seps.size()];
    nlohmann::json d = {{"id", 1}, {"gameno", "777"}, {"process", process}, {"result", nlohmann::json::array()},
                        {"date", "2026-12-27"}};
    return d.dump();
}

// Fourteen tiles, one more than the other deals; the replay test finds the last one, 14, in the
// fetch row instead of the hand.
inline const std::string kDeal0 = R"({"method":"onShowBones","pos":0,"bones":"1=2=3=4=5=6=7=8=9=10=11=12=13=14"})";
inline const std::string kDeal1 = R"({"method":"onShowBones","pos":1,"bones":"19=19=20=21=22=23=24=25=26=27=28=29=30"})";
inline const std::string kDeal2 = R"({"method":"onShowBones","pos":2,"bones":"10=10=15=16=17=18=31=31=32=33=34=5=6"})";
// Pairs of 1 to 6 and a single 7 let this seat claim a pung of 2 from its own hand.
inline const std::string kDeal3 = R"({"method":"onShowBones","pos":3,"bones":"1=1=2=2=3=3=4=4=5=5=6=6=7"})";

inline std::string OutStep(int pos, int code) {
    return R"({"method":"responseOutBone","pos":)" + std::to_string(pos) + R"(,"boneval":)" + std::to_string(code) + "}";
}
inline std::string FetchStep(int pos, int code, int left = 80) {
    return R"({"method":"sendFetchBone","pos":)" + std::to_string(pos) + R"(,"boneval":)" + std::to_string(code) +
           R"(,"left":)" + std::to_string(left) + "}";
}
// The flag only switches the method name. MeldStep(3, 3, 2) gives a responseGrab with way 3 and
// boneval 2; the concealed and added kongs in the tests pass true with ways 4 and 5.
inline std::string MeldStep(int pos, int way, int code, bool self = false) {
    return std::string(R"({"method":")") + (self ? "responseSelf" : "responseGrab") + R"(","pos":)" +
           std::to_string(pos) + R"(,"way":)" + std::to_string(way) + R"(,"boneval":)" + std::to_string(code) + "}";
}
inline std::string HeadStep(int dealer, int roomway) {
    return R"({"method":"zj","pos":)" + std::to_string(dealer) + R"(,"roomname":"654321","circle":1,"roomway":)" +
           std::to_string(roomway) + "}";
}

}  // namespace mj::test
