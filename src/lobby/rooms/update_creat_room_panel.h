// UpdateCreatRoomPanel: remembers the create-room panel's first rule toggle when it starts; nothing more.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

class UpdateCreatRoomPanel : public Component {
public:
    std::vector<Handle<Toggle>> huTypes;
    Handle<GameObject> bajuToggleobj;
    Handle<Text> bajuTitle;
    Handle<Toggle> oldToggle;
    Handle<Toggle> bajuToggle;
    Handle<Toggle> yijiangToggle;

    void Start() override;
    void UpdateUI() {}
};

}  // namespace mj
