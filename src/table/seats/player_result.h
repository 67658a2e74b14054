// PlayerResult and PlayerResult_3: a seat's final hand laid open at the end of a hand.
#pragma once

#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class PlayerResult : public Component {
public:
    ResultItem result;               // the seat's entry of "onGameEnd"
    Handle<GameObject> cardPrefab;   // face tile
    Handle<GameObject> handRoot;
    Handle<GameObject> resultRoot;       // row of the shown hand
    Handle<GameObject> fetchRoot;
    Handle<GameObject> resultfetchRoot;  // slot of the shown winning tile

    static constexpr float kClearDelay = 5.0f;

    // Lays the final hand from `result`: sorted codes, and the winning tile apart.
    virtual void ShowResult();
    void ClearResultCard();
    void ClearDelay();

protected:
    // Steps 1 to 4: clear, big discard to the row, hand emptied; returns the sorted codes.
    std::vector<int> Prepare();
    void AddTile(GameObject* parent, int code);
    void ShowWinningTile();
};

// Left seat: the shown hand at fixed places by the number of melds laid.
class PlayerResult_3 : public PlayerResult {
public:
    std::vector<Handle<GameObject>> pushList;  // the seat's meld slots
    static constexpr float kX = -171;
    static constexpr float kY[5] = {-95, -115, -102, -107, -113};

    void ShowResult() override;
};

// Meld slots of `slots` that hold tiles.
int FilledSlots(const std::vector<Handle<GameObject>>& slots);

}  // namespace mj
