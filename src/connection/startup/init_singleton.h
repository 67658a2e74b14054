// InitSingleton: the start-up component: creates, once per process, the network root, the popup object and the sharing bridge.
//
// The start scene holds it disabled; the version check enables it. The scene
// builder hands it three templates (objects that are not active in the scene,
// e.g. children of an inactive holder): `networkRoot` (TestLoom, the queue
// holders, SocketMessageLogin, HeartBeat, ReConnectFuc, LoomProtect), `popup`
// (PopupMessage and its panels) and `sharing` (the bridge, named "manager"
// once copied). Each copy keeps itself alive across scene loads.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class GameObject;
class TestLoom;

class InitSingleton : public Component {
public:
    static InitSingleton* _instance;  // the first that wakes; main thread
    static constexpr const char* kSharingName = "manager";

    Handle<GameObject> networkRoot;
    Handle<GameObject> popup;
    Handle<GameObject> sharing;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether the screen is kept awake (set by the first start).
    static bool screenNeverSleeps;

private:
    GameObject* Copy(const Handle<GameObject>& templ, const char* what);
};

// The socket client's start routine (TestLoom::StartRoutine), for callers
// that hold the client by reference.
Task RunTestLoomStart(TestLoom& loom);

// Takes the links of the remote configuration file (a JSON object) into
// ConstInfo, each trimmed, in the file's fixed key order; false when the text
// is not a JSON object. A missing or non-text key is skipped with a warning.
bool ReadRemoteConfig(const std::string& text);

}  // namespace mj
