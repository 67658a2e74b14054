// The room-card shop and the agent binding form: ShopPanel, GetAgentInfo with its offers, AgentSetting and the iPhone stubs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

// Binds the player to an agent by the agent's code.
class AgentSetting : public Component {
public:
    Handle<InputField> ppcodeInput;
    Handle<GameObject> form;     // hidden once bound
    Handle<Text> messageText;    // what the form says after a send

    void Awake() override;
    void OnDisable() override;  // a request of a closed form is dropped with it
    void SetMyReport();  // the bind button
    static std::string RequestUrl(const std::string& code);

private:
    Task SetAgentInfo(std::string code);
    void Say(const std::string& text);
    bool pending_ = false;
};

class ShopPanel : public Component {
public:
    Handle<GameObject> iosPanel, androidPanel;
    void Awake() override;
    void OpenPanel();  // Android: the offers; elsewhere the iPhone panel
};

class GetAgentInfo : public Component {
public:
    struct ToggleSelect {
        Handle<Toggle> toggle;
        int value = 0;  // offer number 1, 2 or 3
    };
    std::vector<ToggleSelect> pays;

    // Room-card amounts of the offers: 1 → 16, 2 → 60, 3 → 100, else 0.
    static int Amount(int offer);
    // The offer of the last toggle that is on; 1 when none is.
    int SelectedOffer() const;

    void Awake() override;
    void PayPay();  // the pay button
};

// The iPhone panel: the user number to pass to a friend.
class IOSShopPanel : public Component {
public:
    Handle<Text> uidText;
    void Start() override;
};

class IOSIPA : public Component {
public:
    Handle<GameObject> shopPanel;
    void Awake() override;
    void OpenStore();
};

class IOSBuyCard : public Component {
public:
    void Awake() override;
    void SendBuyCard();
};

}  // namespace mj
