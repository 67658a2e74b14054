/*
 * Replays a game whose number was found in the clipboard. GetData asks the bridge to read it, the
 * bridge answers through the playBackVideo hook, and PlayBackVideo downloads the replay with the
 * scene change as its callback.
 */
#include "replay/get_copy_data.h"

#include "connection/startup/scene_loader.h"
#include "device/bridge/device_hooks.h"
#include "device/bridge/we_chat_plugins.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "replay/replay_download.h"
#include "shared/online_game_info.h"

namespace mj {

void GetCopyData::Awake() {
    // The first instance keeps the hook; a later one leaves it alone.
    if (_instance) return;
    _instance = this;
    DeviceHooks::playBackVideo.Set([](const std::string& code) {
        if (GetCopyData* self = GetCopyData::_instance) self->PlayBackVideo(code);
    });
}

void GetCopyData::OnDestroy() {
    // A duplicate must not clear the hook that the registered instance still uses.
    if (_instance != this) return;
    _instance = nullptr;
    DeviceHooks::playBackVideo.Clear();
}

void GetCopyData::GetData() {
    if (OnlineGameInfo::uid.load() <= 0 || !gameObject()->activeInHierarchy()) return;
    WeChatPlugins* bridge = WeChatPlugins::_instance;
    if (!bridge) {
        GameObject* manager = GameObject::Create(WeChatPlugins::kObjectName);
        manager->DontDestroyOnLoad();
        bridge = manager->AddComponent<WeChatPlugins>();
    }
    bridge->ReadClipboard();
}

void GetCopyData::PlayBackVideo(const std::string& code) {
    // Only a code with text in it is checked; an empty one goes on to the download.
    if (!code.empty() && !IsGameCode(code)) {
        Log::Warning("clipboard game number is not a number; not requested");
        return;
    }
    StartCoroutine(DownloadReplay(code, {false, true}, [] { SceneLoader::LoadPlayBack(); }));
}

}  // namespace mj
