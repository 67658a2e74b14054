// Helpers of the result panels: the seat of a result or score entry, and a seat's plate picture and name.
#pragma once

#include <vector>

#include "connection/records/table_messages.h"

namespace mj {

class PlayerNode;
class RawImage;
class Text;

namespace result_seats {

// The entries of the message (empty when the list is null).
const std::vector<ScoreItem>& Scores(const OnGameEnd& end);
const std::vector<ResultItem>& Results(const OnGameEnd& end);
// The live seat whose player index is `index`, or null.
PlayerNode* SeatOfIndex(int index);
// The score entry of the seat's player (same index), or null.
const ScoreItem* ScoreOfSeat(const OnGameEnd& end, const PlayerNode& seat);
// The result entry of the seat (same pos), or null.
const ResultItem* ResultOfSeat(const OnGameEnd& end, const PlayerNode& seat);
// The plate's picture into `head` and its name into `name` (either may be null);
// false when the seat has no plate.
bool ShowPlate(const PlayerNode& seat, RawImage* head, Text* name);

}  // namespace result_seats
}  // namespace mj
