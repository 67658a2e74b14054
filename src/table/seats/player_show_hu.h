// PlayerShowHu and PlayerShowHu3: a win shown on the winner's seat as soon as it is announced.
#pragma once

#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class PlayerShowHu : public Component {
public:
    Handle<GameObject> cardPrefab;
    Handle<GameObject> handRoot;
    Handle<GameObject> resultRoot;
    Handle<GameObject> fetchRoot;
    Handle<GameObject> resultfetchRoot;

    // Effect, voice, the winner's hand replaced by the listed tiles (server order).
    virtual void ShowHu(const ShowUserHu& showHU);
    // Empties the shown rows at the end of the frame.
    void ClearResultCard();

private:
    Task ClearAtEndOfFrame();
};

// Left seat: the shown hand at fixed places by the number of melds laid.
class PlayerShowHu3 : public PlayerShowHu {
public:
    std::vector<Handle<GameObject>> pushList;
    static constexpr float kX = -171;
    static constexpr float kY[5] = {-118, -135, -142, -147, -153};

    void ShowHu(const ShowUserHu& showHU) override;
};

}  // namespace mj
