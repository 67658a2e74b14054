// SendChatMsgBtn: the typing panel's send button: sends the typed text, clears the field and closes the panel.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/input_field.h"

namespace mj {

class GameObject;

class SendChatMsgBtn : public Component {
public:
    Handle<InputField> input;
    Handle<GameObject> panel;

    void Awake() override;
    void SendMessage();
};

}  // namespace mj
