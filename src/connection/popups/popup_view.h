// PopupView: builds, in code, the popup object's panels and the network root's no-network and reconnect panels.
//
// Every panel is a full-screen object that dims what is behind it and takes
// its touches, with a centred box: a title line, the text, the buttons at the
// bottom. Objects are named as the component fields that look them up:
//
//   CreatePopupObject(parent) makes "PopupMessage" (Canvas, sortingOrder 100,
//   a PopupMessage component) holding, all hidden:
//     loadingPanel
//     connectPanel
//     serverPanel     { server, server1 (toggles of one group), chooseBtn, serverCloseBtn }
//     otherLoginPanel { test (text), otherLoginBtn }
//     messagePanel    { meaasgeTxt (text), closBtn, quitBtn }
//
//   BuildReconnectPanels(root) adds a child "ReconnectCanvas" (Canvas,
//   sortingOrder 90) to `root` holding, hidden:
//     inspectPanel    (no network)
//     reconnectPanel  { reconnectBtn }
//
// What the buttons do is wired by the components (PopupMessage, ReConnectFuc)
// when they wake. Main thread only.
#pragma once

namespace mj {

class GameObject;

// The popup object, as a root or under `parent`. Under an inactive parent it is
// a template for Instantiate (its component wakes only in the copy); the
// start-up makes one live popup per process and keeps it across scene loads.
GameObject* CreatePopupObject(GameObject* parent = nullptr);

// Call before adding ReConnectFuc to `root` (it finds the panels when it wakes).
GameObject* BuildReconnectPanels(GameObject* root);

}  // namespace mj
