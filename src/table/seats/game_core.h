// GameCore: the game-start and game-end events and the routine that completes a deal.
#pragma once

#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/ui/ui_event.h"

namespace mj {

class GameCore : public Component {
public:
    static GameCore* _instance;

    int gameState = 0;
    UiEvent<> onGameStartEvent;
    UiEvent<> onGameEndEvent;

    static constexpr float kDealDelay = 0.1f;

    void Awake() override;
    void OnDestroy() override;

    void OnGameStrat();
    void OnGameOver();
    // After 0.1 s: dealer badges, seat winds, every seat dealt, "finishSendPokers".
    void SendCard();
    Task DelaySendCard();
};

}  // namespace mj
