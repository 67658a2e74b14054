// NetLocalTest: applies hand-written table messages to the live table views without a server, one method per message.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace mj {

class NetLocalTest : public Component {
public:
    std::string onStartGame;   // an "onStartGame" message
    std::string pgStr;         // a "ShowUserPG" message
    std::string onGameEndStr;  // an "onGameEnd" message
    std::string reloginStr;    // an "onReLogin" message
    std::string showHu;        // a "ShowUserHu" message

    static constexpr float kSkyHuDelay = 6.0f;

    void Awake() override;

    // Each returns false, with the reason logged, when its message cannot be read or the table is missing.
    bool SendCard();
    bool PG();
    bool ClearAllCard();
    bool GameEnd();
    bool Relogin();
    bool ShowHu();
};

}  // namespace mj
