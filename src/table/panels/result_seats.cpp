/*
 * Links the entries of an end-of-hand message to the live seats for the result panels. Score
 * entries match by the player's index and result entries by the seat's pos, so the two keys must
 * not be swapped. The entry pointers refer into the message's own lists and must not be kept
 * beyond them.
 */
#include "table/panels/result_seats.h"

#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"

namespace mj::result_seats {

const std::vector<ScoreItem>& Scores(const OnGameEnd& end) {
    // A static list gives the returned reference something lasting to refer to, so callers can
    // loop without a null check.
    static const std::vector<ScoreItem> none;
    return end.score ? *end.score : none;
}

const std::vector<ResultItem>& Results(const OnGameEnd& end) {
    static const std::vector<ResultItem> none;
    return end.result ? *end.result : none;
}

PlayerNode* SeatOfIndex(int index) {
    for (PlayerNode* seat : PlayerNode::SeatsInDisplayOrder()) {
        if (seat && seat->index == index) return seat;
    }
    return nullptr;
}

const ScoreItem* ScoreOfSeat(const OnGameEnd& end, const PlayerNode& seat) {
    for (const ScoreItem& s : Scores(end)) {
        if (s.index == seat.index) return &s;
    }
    return nullptr;
}

const ResultItem* ResultOfSeat(const OnGameEnd& end, const PlayerNode& seat) {
    for (const ResultItem& r : Results(end)) {
        if (r.pos == seat.pos) return &r;
    }
    return nullptr;
}

bool ShowPlate(const PlayerNode& seat, RawImage* head, Text* name) {
    PlayerUIItem* plate = seat.plate();
    // Leaves before touching `head` or `name`, so without a plate they keep what they showed.
    if (!plate) return false;
    if (head) {
        RawImage* picture = plate->playerHead.get();
        std::shared_ptr<Texture> texture = picture ? picture->texture() : nullptr;
        Text* plateName = plate->playerName.get();
        // without a picture the slot shows the plate's plain avatar
        PlayerUIItem::ShowHead(head, plateName ? plateName->text() : std::string(), texture);
    }
    if (name) {
        Text* plateName = plate->playerName.get();
        name->SetText(plateName ? plateName->text() : std::string());
    }
    return true;
}

}  // namespace mj::result_seats
