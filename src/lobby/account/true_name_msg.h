// TrueNameMsg: the real-name form: name, resident ID number, mobile number and referral code, checked on the device and sent to the real-name servlet.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"

namespace mj {

class TrueNameMsg : public Component {
public:
    Handle<GameObject> toastTemplate;
    Handle<GameObject> uiroot;
    Handle<GameObject> hideObj;  // hidden after a success
    Handle<InputField> iname, idcard, iphone, tuijianma;

    void Awake() override;
    void OnDisable() override;  // a request of a closed form is dropped with it

    void SendMSg();  // the send button
    // The check character of an 18-character resident ID number.
    static bool Resolution(std::string_view id);
    // Remainder of `allNum` modulo 11 against the last character.
    static bool Judge(int allNum, char lastNum);
    // The request for the typed values, each percent-encoded.
    static std::string RequestUrl(const std::string& name, const std::string& id, const std::string& phone,
                                  const std::string& referral);
    // What an answer does (the request task's end).
    void ApplyAnswer(std::string_view answer);

    bool pending() const { return pending_; }

private:
    Task WWWUpload(std::string url, std::string id);
    void ShowToast(const std::string& text);
    void HidePanel();
    bool pending_ = false;
    std::string sentId_;
};

}  // namespace mj
