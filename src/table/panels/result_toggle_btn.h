// ResultToggleBtn: the table button that reopens the last hand's result panel, and the circle-end panel after the circle.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class ResultToggleBtn : public Component {
public:
    Handle<GameObject> xiaohuaPanel, xiaobaoziPanel, tuidaohuResultPanel, huPanel, sjzPanel, circleEndPanel,
        circleEndBtn;

    void Awake() override;
    // The panel of OnlineGameInfo::roomway (1 push-down, 2 or 3 hu, 4 sjz, 5
    // xiaohua, 6 xiaobaozi, other none); then the circle end when it is over
    // and circleEndBtn is active.
    void TogglePanel();
};

}  // namespace mj
