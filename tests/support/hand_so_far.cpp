/*
 * Rebuilds a room's state from the JSON lines sent to one player, and writes it out as a sign-in
 * answer. Take picks a branch by the line's "method" and updates the four seats, the own hand, the
 * tile on the table and the current offers; ReLogin only reads that state. Lines must be taken in
 * the order they were sent, because each changes what earlier ones left. A discard stays in
 * curbone_ until a later line shows whether it was claimed, and only then enters a discard row or
 * a meld. For other players just the hand length is tracked, as their tiles are not followed.
 */
#include "support/hand_so_far.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace mj::test {
namespace {

using nlohmann::json;

// A missing key or a value of another type, such as "3" in quotes, gives `fallback` instead of an
// exception.
int IntOf(const json& j, const char* key, int fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
bool BoolOf(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}
// Also accepts a whole number, so a field sent as 12 reads like one sent as "12".
std::string TextOf(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int>());
    return "";
}
// Splits at '=' and skips empty parts: "11=12==13" gives 11, 12, 13, and an empty text gives no
// codes. A part that doesn't start with a number makes std::stoi throw.
std::vector<int> Codes(const std::string& text) {
    std::vector<int> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('=', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(std::stoi(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}
std::string JoinCodes(const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += (out.empty() ? "" : "=") + std::to_string(c);
    return out;
}
// Erases the first match only, since a hand can hold several tiles of one code. A code that isn't
// there changes nothing.
void RemoveOne(std::vector<int>& v, int code) {
    auto it = std::find(v.begin(), v.end(), code);
    if (it != v.end()) v.erase(it);
}

}  // namespace

HandSoFar::HandSoFar(int ownUid, std::string token) : ownUid_(ownUid), token_(std::move(token)) {}

// Positions come straight from the server's lines, so one outside 0 to 3 gives null and callers
// skip it.
HandSoFar::Seat* HandSoFar::SeatOf(int pos) {
    return pos >= 0 && pos < 4 ? &seats_[static_cast<std::size_t>(pos)] : nullptr;
}

// Replaces the whole seat, so no discards, melds or marks of an earlier player stay behind.
HandSoFar::Seat* HandSoFar::Sit(int pos, int uid, int index, std::string name, std::string head, int credit) {
    Seat* s = SeatOf(pos);
    if (!s) return nullptr;
    *s = Seat{};
    s->present = true;
    s->uid = uid;
    s->index = index;
    s->name = std::move(name);
    s->head = std::move(head);
    s->credit = credit;
    return s;
}

// Looks up a place in the player order, which can differ from the seat position once
// onStartProcess has set it.
HandSoFar::Seat* HandSoFar::SeatByIndex(int index) {
    for (Seat& s : seats_) {
        if (s.present && s.index == index) return &s;
    }
    return nullptr;
}

int HandSoFar::OwnPos() const {
    for (std::size_t p = 0; p < seats_.size(); ++p) {
        if (seats_[p].present && seats_[p].uid == ownUid_) return static_cast<int>(p);
    }
    return -1;
}

// Files an unclaimed discard with the player who made it. The table is then empty, so a second
// call in a row adds nothing.
void HandSoFar::SettleDiscard() {
    if (curbone_ != 0) {
        if (Seat* s = SeatOf(discarder_)) s->discards.push_back(curbone_);
    }
    curbone_ = 0;
    discarder_ = -1;
}

void HandSoFar::ClearOffers() { canhu_ = cangang_ = canpeng_ = false; }

void HandSoFar::Take(const std::string& line) {
    // With exceptions off, broken JSON yields a discarded value, which is no object, so the line
    // is ignored.
    json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return;
    const std::string method = TextOf(j, "method");
    // Looked up before the line is applied; -1 until the own player is seated, which matches no
    // seat.
    const int own = OwnPos();
    if (method == "onRoomJoin" || method == "onReJoinRoom") {
        maxusers_ = IntOf(j, "maxusers", 4);
        pay_ = IntOf(j, method == "onRoomJoin" ? "pay" : "payway");
        playway_ = IntOf(j, "playway");
        roomway_ = IntOf(j, "way");
        roomstatus_ = IntOf(j, "roomstatus");
        for (const json& m : j.value("other", json::array())) {
            Seat* s = Sit(IntOf(m, "pos", -1), IntOf(m, "uid"), IntOf(m, "index"), TextOf(m, "username"),
                          TextOf(m, "head"), IntOf(m, "credit"));
            if (!s) continue;
            s->ready = BoolOf(m, "readyrun");
            if (BoolOf(m, "isowner")) ownerUid_ = s->uid;
        }
    } else if (method == "onUserJoin") {
        // A joiner's place in the player order is its seat until the hand starts.
        Sit(IntOf(j, "pos", -1), IntOf(j, "uid"), IntOf(j, "pos"), TextOf(j, "uname"), TextOf(j, "head"),
            IntOf(j, "credit"));
    } else if (method == "onShowReady") {
        if (Seat* s = SeatByIndex(IntOf(j, "index", -1))) s->ready = true;
    } else if (method == "onStartProcess") {
        // Has to come before onStartGame, which finds the dealer by comparing these indexes with
        // zjidx_.
        for (const json& p : j.value("players", json::array())) {
            if (Seat* s = SeatOf(IntOf(p, "pos", -1))) s->index = IntOf(p, "index");
        }
    } else if (method == "onStartGame") {
        roomstatus_ = 1;
        zjidx_ = IntOf(j, "zjidx");
        onedice_ = IntOf(j, "onedice");
        twodice_ = IntOf(j, "twodice");
        threedice_ = IntOf(j, "threedice");
        fourdice_ = IntOf(j, "fourdice");
        sideIdx_ = IntOf(j, "sideIdx");
        leaveNum_ = IntOf(j, "leaveNum");
        gamecode_ = IntOf(j, "gamecode");
        boardNum_ = IntOf(j, "boardNum");
        circleTimes_ = IntOf(j, "circleTimes");
        anbones_ = TextOf(j, "anbones");
        // The deal shows the wall's count as it is; a draw shows its count less one.
        left_ = IntOf(j, "left") + 1;
        hand_ = Codes(TextOf(j, "bones"));
        curbone_ = 0;
        discarder_ = -1;
        ClearOffers();
        for (Seat& s : seats_) {
            if (!s.present) continue;
            s.discards.clear();
            s.melds.clear();
            s.ting = false;
            // The dealer starts with one tile more than the others and has the first turn.
            s.handLen = s.index == zjidx_ ? 14 : 13;
            // The distance from the first seat is the seat's position: curpos_ holds a position,
            // while zjidx_ is an index.
            if (s.index == zjidx_) curpos_ = static_cast<int>(&s - seats_.data());
        }
        // The own length comes from the tiles really dealt, so it agrees with hand_ whatever the
        // rule above gave.
        if (own >= 0) seats_[static_cast<std::size_t>(own)].handLen = static_cast<int>(hand_.size());
    } else if (method == "onShowTime") {
        // The turn moved on: nobody claims the tile on the table any more.
        SettleDiscard();
        ClearOffers();
        curpos_ = IntOf(j, "pos");
    } else if (method == "ShowUserFetchCanOper") {
        // A new draw means nobody claimed the last discard. If onShowTime has already settled it,
        // this does nothing.
        SettleDiscard();
        ClearOffers();
        const int pos = IntOf(j, "pos", -1);
        Seat* s = SeatOf(pos);
        if (!s) return;
        curpos_ = pos;
        // Taken as it is, unlike at the deal: a deal showing 83 stores 84, and a draw showing 83
        // stores 83.
        left_ = IntOf(j, "left");
        ++s->handLen;
        if (pos == own) {
            hand_.push_back(IntOf(j, "boneVal"));
            canhu_ = BoolOf(j, "hu");
            cangang_ = BoolOf(j, "angang");
            anbones_ = TextOf(j, "anbones");
        }
    } else if (method == "ShowUserOutBone") {
        // Must run before curbone_ and discarder_ are overwritten below, or the previous discard
        // would be lost.
        SettleDiscard();
        ClearOffers();
        anbones_.clear();
        const int pos = IntOf(j, "pos", -1);
        Seat* s = SeatOf(pos);
        if (!s) return;
        const int bone = IntOf(j, "bone");
        --s->handLen;
        if (pos == own) RemoveOne(hand_, bone);
        curpos_ = discarder_ = pos;
        curbone_ = bone;
    } else if (method == "ShowUserGrabCanOper") {
        // These offers concern the tile on the table, so it isn't settled here; it may still be
        // claimed.
        canhu_ = BoolOf(j, "hu");
        canpeng_ = BoolOf(j, "peng");
        cangang_ = BoolOf(j, "gang");
    } else if (method == "ShowUserPG") {
        ClearOffers();
        const int pos = IntOf(j, "pos", -1);
        Seat* s = SeatOf(pos);
        if (!s) return;
        const int way = IntOf(j, "way");
        const int bone = IntOf(j, "boneVal");
        // Tiles the meld takes from the hand, and its kind in the meld text.
        int fromHand = 0;
        int kind = 0;
        // `way` is the server's code for the move, `kind` the one used in "doorsinfo". Way 3 takes
        // two tiles from the hand and one from the table, so a hand of 13 drops to 11. An unknown
        // way returns before any tile moves.
        switch (way) {
            case 2: fromHand = 3; kind = 3; break;
            case 3: fromHand = 2; kind = 1; break;
            case 4: fromHand = 4; kind = 4; break;
            case 5: fromHand = 1; kind = 5; break;
            default: return;
        }
        // Only these two ways use the tile on the table. Clearing it here keeps a later
        // SettleDiscard from also listing it as a discard.
        if (way == 2 || way == 3) {
            curbone_ = 0;  // the claimed discard goes into the meld
            discarder_ = -1;
        }
        s->handLen -= fromHand;
        if (pos == own) {
            for (int k = 0; k < fromHand; ++k) RemoveOne(hand_, bone);
        }
        // Way 5 adds a fourth tile to a meld of three, so the kind 1 entry for that tile becomes 5
        // and no new meld is added.
        if (way == 5) {
            for (auto& meld : s->melds) {
                if (meld.first == bone && meld.second == 1) meld.second = 5;
            }
        } else {
            s->melds.emplace_back(bone, kind);
        }
        anbones_.clear();
    } else if (method == "ShowUserTing") {
        if (Seat* s = SeatOf(IntOf(j, "pos", -1))) s->ting = true;
    } else if (method == "ShowUserHu" || method == "onGameEnd") {
        // Nothing sets this back, not even a new deal, so one object follows one hand.
        over_ = true;
    }
}

std::string HandSoFar::ReLogin() const {
    // Without an own seat the answer is still built, with an empty name and head.
    const int own = OwnPos();
    const Seat* me = own >= 0 ? &seats_[static_cast<std::size_t>(own)] : nullptr;
    json out = {
        {"method", "onReLogin"}, {"directTo", "main"}, {"uid", ownUid_}, {"head", me ? me->head : ""},
        {"token", token_}, {"username", me ? me->name : ""}, {"ip", "10.0.0.7"}, {"sex", 1}, {"gold", "0"},
        {"roomstatus", roomstatus_}, {"zjidx", zjidx_}, {"gamecode", gamecode_}, {"boardNum", boardNum_},
        {"roomcode", 386521}, {"roomname", "room_" + std::to_string(ownerUid_)}, {"maxusers", maxusers_},
        {"left", left_}, {"onedice", onedice_}, {"twodice", twodice_}, {"threedice", threedice_},
        {"fourdice", fourdice_}, {"sideIdx", sideIdx_}, {"leaveNum", leaveNum_}, {"curpos", curpos_},
        {"curbone", curbone_}, {"canhu", canhu_}, {"cangang", cangang_}, {"canpeng", canpeng_},
        {"hasting", false}, {"bones", JoinCodes(hand_)}, {"fetchnumber", 0}, {"circleTimes", circleTimes_},
        {"card", 12}, {"reportTo", 0}, {"anbones", anbones_}, {"pay", pay_}, {"playway", playway_},
        {"roomway", roomway_}, {"phone", ""}, {"truename", ""}, {"idcard", ""}, {"flag", "0"}};
    json others = json::array();
    for (std::size_t p = 0; p < seats_.size(); ++p) {
        const Seat& s = seats_[p];
        if (!s.present) continue;
        std::string doors;
        // Melds (11, 1) and (25, 4) become "11=1;25=4"; a seat without melds gives an empty text.
        for (const auto& [tile, kind] : s.melds) {
            doors += (doors.empty() ? "" : ";") + std::to_string(tile) + "=" + std::to_string(kind);
        }
        // "isready" carries the ting mark, while the ready mark goes out as "readyrun". "iszhuang"
        // also checks roomstatus_, because zjidx_ is 0 before a deal and would mark the player
        // with index 0 as dealer.
        others.push_back({{"uid", s.uid}, {"isready", s.ting}, {"index", s.index}, {"pos", static_cast<int>(p)},
                          {"sum", 0}, {"doubletype", 0}, {"username", s.name}, {"head", s.head},
                          {"credit", s.credit}, {"iszhuang", roomstatus_ != 0 && s.index == zjidx_ ? 1 : 0},
                          {"doorsinfo", doors}, {"bonelen", s.handLen}, {"oldbones", JoinCodes(s.discards)},
                          {"readyrun", s.ready}, {"readydismiss", false}, {"flower", 0}});
    }
    out["other"] = others;
    return out.dump();
}

}  // namespace mj::test
