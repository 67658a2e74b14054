// PersonalPanel: the lobby's personal panel: who the player is, the bound agent's contact, unbinding, account cancellation (after a confirmation) and the real-name check.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"

namespace mj {

// The agent request's answer.
struct AgentInfo {
    wire::Text name;
    wire::Text mobile;
    wire::Text weixin;
    MJ_WIRE(AgentInfo, name, mobile, weixin)
};

class PersonalPanel : public Component {
public:
    Handle<GameObject> panel;          // agent sub-panel with texts "name", "phone", "weixin"
    Handle<Text> agentID;
    Handle<GameObject> toastTemplate;  // a picture with a text in its children
    Handle<GameObject> uiroot;         // parent of toasts
    Handle<GameObject> btnVerify;
    Handle<GameObject> confirmPanel;   // asks before the account is cancelled
    Handle<Text> nickName, txtemail, uid, ip;
    Handle<RawImage> head;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;  // its tasks end with it

    void ShowePanel();      // agent contact
    void ResetAgentZero();  // unbind the agent
    void ZhuxiaoAccount();  // asks to confirm the cancellation
    void ConfirmZhuxiao();  // the confirmation's yes: cancel the account
    void CancelZhuxiao();   // the confirmation's no
    void VerifyMsg();       // real-name check

    // The verification answer as the panel shows it; false when it is empty.
    bool ApplyVerifyAnswer(std::string_view answer);

private:
    Task LoadHead();
    Task DownLoadInfo(std::string gameno);
    Task ResetAgentInfo();
    Task WWWZhuxiao();
    Task WWWVerify();
    void ShowToast(const std::string& text);
    void SetAgentTexts(const std::string& name, const std::string& phone, const std::string& weixin);
    bool zhuxiaoPending_ = false;
};

}  // namespace mj
