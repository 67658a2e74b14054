// The lobby's account panels put together: the account button row and the panels that reach the host bridge (registration, shop, agent binding, feedback, complaint, client-log capture), with the lobby's own account panels.
//
// BuildAccountPanels adds under `canvas` (a Canvas in 1280x720 design pixels):
//   "accountBar" above the bottom bar: "btnRank", "btnShop", "btnCredit",
//     "btnTrueName", "btnPhoneReg", "btnFeedbackForm", "btnComplaint",
//     "btnTutorial", "btnActivityPanel";
//   "shopPanel" (ShopPanel): "androidPanel" (GetAgentInfo: "offer1".."offer3",
//     "btnPay"), "iosPanel" (IOSShopPanel "uidText", IOSIPA "btnStore", IOSBuyCard "btnBuy");
//   "tgyuanPanel" (AgentSetting): "ppcodeInput", "btnBind", "message";
//   "phoneRegPanel" (RegiestPanel): "mobileInput", "loginunameInput",
//     "passInput", "pass2Input", "tuijinaInput", "btnRegister", and
//     "messagePanel" with "messageText" and "btnCopy";
//   "feedbackPanel" (fankuiUtil): "tousuText", "btnSend";
//   "complaintPanel" (TouSuHelper, SaveLogFile, AndroidGetInfo): "tousuText",
//     "btnSend", "btnSaveLog", "btnNetInfo", "netText";
//   the rank board, personal actions, real-name form, credit, activity,
//   tutorial and quit panels of lobby/account_panels_view.h;
//   "GetWriteLogInfo" (reads the server's log switch once).
// The row sits between the main buttons ("mainPanel_active/btnCreateRoom") and
// "bottomBar"; the rank board copies the lobby's head picture "playerHead".
// The client-log capture "LogFileHelper" is made once and kept across scene loads.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

// Build before the sign-in panels, which cover the lobby.
void BuildAccountPanels(GameObject* canvas);
// The sign-in's account box ("loginPanel/box") gets "btnPhoneReg", which opens the registration.
void AddRegistrationEntry(GameObject* canvas);

}  // namespace mj
