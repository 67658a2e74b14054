// SendChatMessage: the preset chat panel (emoji and quick phrases); a button sends its words and closes the panel.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class GameObject;

class SendChatMessage : public Component {
public:
    Handle<GameObject> chatPanel;

    void Awake() override;
    void SendChatMsg(const std::string& msg);
};

}  // namespace mj
