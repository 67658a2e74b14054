// HandSoFar: what the game server knows of a room after the lines it sent one player, and the
// "onReLogin" it answers when that player signs in again mid-hand.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace mj::test {

class HandSoFar {
public:
    // `ownUid` is the player the lines went to; `token` goes into the answer.
    explicit HandSoFar(int ownUid, std::string token = "TOKEN-RELOGIN");

    // Follows one server line: seating, ready marks, the deal, turns, draws, discards, claim
    // offers and melds. Other methods leave the table as it is.
    void Take(const std::string& line);

    // The sign-in answer for the table as it stands now.
    std::string ReLogin() const;

    // True once the hand is won or ended: a re-login then no longer restores this hand.
    bool over() const { return over_; }

private:
    struct Seat {
        bool present = false;
        int uid = 0;
        int index = 0;
        std::string name, head;
        int credit = 0;
        bool ready = false;      // ready for the hand
        bool ting = false;
        int handLen = 0;
        std::vector<int> discards;  // settled discards, oldest first
        std::vector<std::pair<int, int>> melds;  // tile code and meld-text kind
    };

    Seat* SeatOf(int pos);
    Seat* Sit(int pos, int uid, int index, std::string name, std::string head, int credit);  // a new player
    Seat* SeatByIndex(int index);
    int OwnPos() const;
    void SettleDiscard();  // the tile on the table goes into its discarder's row
    void ClearOffers();

    int ownUid_;
    std::string token_;
    std::array<Seat, 4> seats_{};
    int ownerUid_ = 0;
    int maxusers_ = 4, pay_ = 0, playway_ = 0, roomway_ = 0;
    int roomstatus_ = 0;
    int zjidx_ = 0, onedice_ = 0, twodice_ = 0, threedice_ = 0, fourdice_ = 0, sideIdx_ = 0, leaveNum_ = 0;
    int gamecode_ = 0, boardNum_ = 0, circleTimes_ = 0;
    int left_ = 0;       // as the client reads it: shown less one
    int curpos_ = 0;
    int curbone_ = 0;    // the tile on the table, 0 for none
    int discarder_ = -1; // who put it there
    bool canhu_ = false, cangang_ = false, canpeng_ = false;
    std::string anbones_;
    std::vector<int> hand_;  // the own hand, in the order it was dealt and drawn
    bool over_ = false;
};

}  // namespace mj::test
