/*
 * Brings up the objects that outlive a scene, copying a template only when its counterpart is not
 * found through a static instance or by name. A socket client created here has its start routine
 * launched at once; one that was already there is only asked whether it is still connected, and
 * the login panel is called up if it is not.
 */
#include "connection/startup/init_singleton.h"

#include "connection/socket/hooks.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

InitSingleton* InitSingleton::_instance = nullptr;
bool InitSingleton::screenNeverSleeps = false;

void InitSingleton::Awake() {
    if (!_instance) _instance = this;
}

void InitSingleton::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a second one leaves it alone.
    if (_instance == this) _instance = nullptr;
}

GameObject* InitSingleton::Copy(const Handle<GameObject>& templ, const char* what) {
    GameObject* original = templ.get();
    if (!original) {
        Log::Warning(std::string("start-up: no ") + what + " template");
        return nullptr;
    }
    GameObject* copy = Instantiate(original);
    if (!copy) return nullptr;
    copy->SetName(original->name());
    copy->SetActive(true);
    copy->DontDestroyOnLoad();
    return copy;
}

Task RunTestLoomStart(TestLoom& loom) { return loom.StartRoutine(); }

void InitSingleton::Start() {
    OnlineGameInfo::isMaster = false;
    screenNeverSleeps = true;

    bool created = false;
    if (!TestLoom::_instance) {
        created = true;
        if (GameObject* root = Copy(networkRoot, "network root")) {
            if (TestLoom* loom = root->GetComponentInChildren<TestLoom>(true)) {
                loom->StartCoroutine(loom->StartRoutine());
            } else {
                Log::Warning("start-up: the network root has no socket client");
            }
        }
    }
    if (!PopupMessage::_instance) Copy(popup, "popup");
    if (!GameObject::FindInScene(kSharingName)) {
        // The search above finds the bridge by this name, so a copy left under a different
        // template name would be missed and made again at the next start.
        if (GameObject* bridge = Copy(sharing, "sharing bridge")) bridge->SetName(kSharingName);
    }

    Log::Info(std::string("<color=yellow>当前donotdestroy物体进入的场景是：</color>") +
              Engine::Get().scenes().activeSceneName());

    // A socket client from before this scene that lost its connection.
    TestLoom* loom = TestLoom::_instance;
    if (loom && !created && !loom->isConnect()) ConnectionHooks::showLoginPanel.CallIfSet();
}

}  // namespace mj
