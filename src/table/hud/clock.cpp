#include "table/hud/clock.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace mj {

void Clock::SetTime(int time) {
    if (Text* text = timeTxt.get()) text->SetText(std::to_string(time));
}

void Clock::Update() {
    closeTime -= Time::deltaTime();
    if (closeTime < 0) gameObject()->SetActive(false);
}

}  // namespace mj
