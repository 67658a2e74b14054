/*
 * Publishes the game-start and game-end events and finishes a deal. SendCard starts a coroutine
 * that waits 0.1 s, updates the dealer badges, calls the showDir hook, deals the seats that exist
 * and only then tells TestLoom that dealing is done. The first GameCore to wake holds _instance
 * until it is destroyed.
 */
#include "table/seats/game_core.h"

#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/seats/player_node.h"

namespace mj {

GameCore* GameCore::_instance = nullptr;

void GameCore::Awake() {
    if (!_instance) _instance = this;
}

void GameCore::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GameCore::OnGameStrat() {
    if (onGameStartEvent.listenerCount() > 0 || onGameStartEvent.persistentCallCount() > 0) onGameStartEvent.Invoke();
}

void GameCore::OnGameOver() {
    if (onGameEndEvent.listenerCount() > 0 || onGameEndEvent.persistentCallCount() > 0) onGameEndEvent.Invoke();
}

void GameCore::SendCard() { StartCoroutine(DelaySendCard()); }

Task GameCore::DelaySendCard() {
    co_await WaitForSeconds(kDealDelay);
    const int dealer = OnlineGameInfo::zjidx;
    for (PlayerNode* seat : PlayerNode::SeatsInDisplayOrder()) {
        if (!seat) continue;
        // With zjidx 2, the seat whose index is 2 shows the badge; the others hide theirs, which
        // clears a mark left from an earlier deal.
        if (seat->index == dealer) seat->ShowZhuangIcon();
        else seat->HideZhuangIcon();
    }
    TableHooks::showDir.CallIfSet();
    for (PlayerNode* seat : PlayerNode::SeatsInDisplayOrder()) {
        if (seat) seat->InitHandCard();
    }
    if (TestLoom::_instance) TestLoom::_instance->FinishSendPokers();
    else Log::Info("测试模式没有loomtest");
}

}  // namespace mj
