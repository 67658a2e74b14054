// RegiestPanel: registration by mobile number: the form's checks, the registration servlet and the new account id.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace mj {

class RegiestPanel : public Component {
public:
    static constexpr int kMinAccountId = 21;  // answers below are codes, not ids

    Handle<InputField> mobileInput, loginunameInput, passInput, pass2Input, tuijinaInput, loginpassInput;
    Handle<GameObject> showObj, hideObj;
    Handle<GameObject> messagePanel;
    Handle<Text> messageText;
    int id = -1;  // the new account id; -1 until one is given

    void Awake() override;
    void OnDisable() override;  // a request of a closed form is dropped with it

    void Regiest();  // the register button
    void CopyID();   // the id to the clipboard
    // The request for the typed values, each percent-encoded.
    static std::string RequestUrl(const std::string& password, const std::string& nickname, const std::string& mobile);
    // What an answer does.
    void ApplyAnswer(std::string_view answer, const std::string& nickname);
    bool pending() const { return pending_; }  // a request is on its way

private:
    Task Upload(std::string url, std::string nickname);
    static void Popup(const std::string& text);
    bool pending_ = false;
};

}  // namespace mj
