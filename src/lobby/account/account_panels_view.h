// Account panels of the lobby, built in code: the rank board, the personal panel's actions, the real-name form, the credit panel, the activity and notice panel, the tutorial pages and the quit dialog.
//
// Each builder puts its panel (hidden) under `canvas`, a Canvas object laid
// out in 1280x720 design pixels. Objects by name:
//   "queWangBangPanel" (opened by QueWangBangInit on "QueWangBangInit"): box / overview (self texts
//     "daySelfText".."yearSelfText", tabs "tab0".."tab3", prizes "cardsFirst",
//     "cardSecond", "cardThree", "yearAward", "awardRuleText", "btnMore") and
//     box / topList ("MorePricesFirst".., list "rankList/content", "btnBack");
//     the row template "rankItem" (RankPlayerItem) is hidden under the panel.
//   "personalPanel" gains PersonalPanel, the strip "accountActions"
//     ("btnAgentInfo", "btnUnbind", "btnVerify", "btnZhuxiao", "txtemail") and
//     the dialogs "agentPanel" and "zhuxiaoConfirm".
//   "trueNamePanel" (TrueNameMsg): "iname", "idcard", "iphone", "tuijianma", "btnSend".
//   "creditPanel" (ETHCreditService on "ETHCreditService"): "CreditText", "TotalText", "LeftText", "MessageText".
//   "activityPanel" (SwitchActive): "btnActive", "btnNotice", "LeftActive" (ActivityPanel), "LeftNotice".
//   "tutorialPanel" (TUTimageSwitch, SwitchAreaToggle): "tutImage", "btnBack", "btnForward".
//   "quitPanel" with "btnQuit", "btnStay"; QuitPanel on "QuitPanel".
//   "accountToasts": the toasts' parent, with the hidden template "toast".
#pragma once

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace mj {

// The toasts' parent and template; build it after the other panels so toasts show over them.
GameObject* BuildAccountToasts(GameObject* canvas);
GameObject* BuildRankBoard(GameObject* canvas, RawImage* lobbyHead);
// Adds the personal panel's component, actions and dialogs to the lobby's "personalPanel".
void AttachPersonalPanel(GameObject* personalPanel, GameObject* toasts);
GameObject* BuildTrueNamePanel(GameObject* canvas, GameObject* toasts);
GameObject* BuildCreditPanel(GameObject* canvas);
GameObject* BuildActivityPanel(GameObject* canvas);
GameObject* BuildTutorialPanel(GameObject* canvas);
GameObject* BuildQuitPanel(GameObject* canvas);

}  // namespace mj
