// The start scene "roomMenu" (lobby and sign-in) and the templates of the objects that live for the whole process.
//
// BuildRoomMenu() lays the lobby out for the screen size at build time (1280x720
// design pixels under a Canvas; taller screens such as 4:3 get the extra
// height between the top bar, the middle and the bottom bar). Its objects are
// named as the component fields that look them up:
//
//   Canvas
//     bg, topBar { headFrame/playerHead, playerName, playerUid, cardPill/playerGold, showIP }
//     mainPanel_active { noticeBar, btnCreateRoom, btnJoinRoom, btnRecords, btnClubs }
//     bottomBar { btnPersonal, btnShare, btnService, btnFeedback, btnTgyuan, btnActivity, btnServer }
//     creatRoomPanel_deactive, joinRoomPanel        (room panels, hidden)
//     personalPanel { headIcon, nameTxt, idTxt, ipTxt, reportID, btnSignOut }, tgyuanPanel,
//     trueNamePanel, RegPanel, RoomMessage, recordsPanel, clubPanel,
//     serverPanel (ServerChooseNew: img, text, content, item), BlackBg, GuidPanel { ActiveImg, Active, show }
//     weChatLoginPanel { agreeToggle, btnWeChat, btnAccount }, loginPanel { username, passsword, m_toggle, btnLogin }
//     maskPanel, LoadPanel, updatePanel, panelAlert
//   MenuUIManager, VirsionController, singleton (InitSingleton, disabled),
//   SceneInit, HideLoadingPanel, templates (inactive), signInCover (shows the
//   sign-in panel from the first frame while not signed in)
//   WeChatComponent, TestLocation, OtherShare: made by the first load only and
//   kept across loads (the host activity answers to them by name)
#pragma once

namespace mj {

class GameObject;

void BuildRoomMenu();

// The network root: the socket client, the queue holders, the keep-alive and
// the reconnect panels. Built under `parent`.
GameObject* BuildNetworkRootTemplate(GameObject* parent);
// The sharing bridge (named "manager" once copied) under `parent`.
GameObject* BuildSharingTemplate(GameObject* parent);

// The table and replay scenes until the table is built: the felt, the room
// code, SceneInit and HideLoadingPanel. `ipad` lays them out for 4:3.
void BuildTablePlaceholder(bool ipad);
void BuildPlaybackPlaceholder(bool ipad);

}  // namespace mj
