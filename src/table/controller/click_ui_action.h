// ClickUIAction: the general button script of the table and the lobby: one handler per button, each sending one request or changing the screen.
//
// Every handler is registered by name when the component wakes, so a button
// binds it with a persistent call (Button::onClick.AddPersistentCall). None
// waits for an answer: the server's messages come back through the table loop.
// Main thread only.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/core/task.h"
#include "platform/ui/animator.h"

namespace mj {

class GameObject;

// What a forced-leave answer does (the popup text, empty for none, and whether the flag is cleared).
struct QuitAnswer {
    std::string popup;
    bool clearsFlag = false;
};
// The answer text as the servlet sent it (trimmed here).
QuitAnswer MapQuitAnswer(const std::string& answer);
// The forced-leave address for the current room and player; `forLog` leaves out the "&tk=" part.
std::string QuitRequestUrl(bool forLog = false);

class ClickUIAction : public Component {
public:
    enum class UIActionType { toggleObjs = 0, playerAudio = 1, playerAnimation = 2, gotoScene = 3, OpenURL = 4 };

    Handle<AudioSource> maudio;
    Handle<Animator> mAnimation;
    UIActionType actionType = UIActionType::toggleObjs;  // scene data, not read
    std::shared_ptr<AudioClip> mclip;
    std::vector<Handle<GameObject>> toggleObjs{Handle<GameObject>()};
    std::shared_ptr<AudioClip> toggleObjsAudio;
    std::string playClip, playClipBack;  // not used
    std::string nextScene;
    Handle<GameObject> destroyObject;
    std::string url;

    // Set while the own forced-leave request is pending: the confirmation panel
    // for another player's forced leave stays hidden. Survives scene loads.
    static std::atomic<bool> clickQuit;
    // The room `clickQuit` was set in; the flag reads clear in any other room.
    static std::atomic<int> clickQuitRoom;
    // The flag, for the current room only.
    static bool QuitPending();
    // The player left the room or joined another: the flag goes.
    static void ClearQuit();

    void Awake() override;
    void Start() override;

    void responseReady();
    void responseDismiss();
    void ResponseNoDismiss();
    void ActionResponseDoubt();
    void EarlyReady();
    // Forced leave over HTTP: sets `clickQuit`, then runs QuitTask.
    void QuitRequest();
    void ShowPersonPanel();
    void ClickToggleObjects();
    void ShowFriendRoom();
    void ShowNormalRoom();
    void ShowAARoom();
    void GoToNextScene();
    void QuitApp();
    void OpenUrl();
    void PlayerAudio();
    void DestroySelf();
    void ReFlash();
    // After another device took the account: close, load the lobby, hide the
    // other-login panel, show the login panel.
    void OnOtherLoginFuc();
    void Zhuxiao();
    void CreatRoom();
    void Relogintest();

    // The last forced-leave request (tests).
    std::shared_ptr<HttpRequest> lastQuitRequest;

    // Draw and claim answers (click_ui_action_options.cpp). All but ResponseTing
    // act only while UIManager::canClick is set, and clear it.
    void HuSelf();
    void GangSelf();
    void GangSelfSelect();  // the choice button's own object name is the tile
    void GiveUpSelf();
    void HuOther();
    void GangOther();
    void PengOther();
    void GiveUpOther();
    void ResponseTing();
    // A live ClickUIAction of the scene, or null.
    static ClickUIAction* InScene();

private:
    Task QuitTask();
    AudioSource* Source();
};

}  // namespace mj
