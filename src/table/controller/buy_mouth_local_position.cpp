/*
 * Moves the object once, at start, to the posList entry at its seat's index in the table's
 * nodeList; without a seat, table or match it stays where it is.
 */
#include "table/controller/buy_mouth_local_position.h"

#include "platform/core/game_object.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_node.h"

namespace mj {

void buyMouthLocalPosition::Start() {
    PlayerNode* seat = GetComponentInParent<PlayerNode>();
    UIManager* table = UIManager::_instance;
    if (!seat || !table) return;
    for (std::size_t i = 0; i < table->nodeList.size() && i < posList.size(); ++i) {
        if (table->nodeList[i].get() == seat) {
            gameObject()->SetLocalPosition(posList[i]);
            return;
        }
    }
}

}  // namespace mj
