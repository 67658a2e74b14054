// MenuUIManager: the lobby scene's controller: the sign-in panels and paths, the masks, the player texts, the first-login views and the guide pictures.
//
// Named objects it looks up in Awake (each may be missing; the scene builder may
// set the handles instead): panels "loginPanel", "weChatLoginPanel",
// "maskPanel", "personalPanel", "tgyuanPanel", "trueNamePanel", "GuidPanel",
// "RegPanel", "mainPanel_active", "BlackBg", "RoomMessage"; texts "showIP",
// "playerName", "playerGold", "playerUid", "reportID", "nameTxt", "idTxt",
// "ipTxt"; raw images "playerHead", "headIcon", "Active"; images "ActiveImg",
// "show"; the account panel's "username" (a text, or an input field) and
// "passsword" (an input field).
//
// The sign-in paths are static: they work while another scene is shown, and
// touch the lobby's objects (mask, login panels) only while a lobby lives.
// All on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "connection/startup/bundle_update.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace mj {

class GameObject;

class MenuUIManager : public Component {
public:
    static MenuUIManager* _instance;  // the live lobby controller; null while no lobby lives
    static bool isShow;               // the first-login view may still open in this sign-in cycle

    static constexpr float kMaskSeconds = 3.0f;     // ShowMaskPanel
    static constexpr float kWXMaskSeconds = 10.0f;  // ShowWXMaskPanel
    static constexpr float kRegViewDelay = 0.2f;    // no id card: registration view
    static constexpr float kGuideViewDelay = 0.5f;  // id card: guide view
    static constexpr int kGuideCount = 5;

    // The cloud storage folder of the resource bundles ("lanshimj/" under "cloud.endpoint").
    static std::string AssetBundleServerUrl() { return BundleUpdate::AssetBundleServerUrl(); }
    // AssetBundleServerUrl() + "Android/".
    static std::string GetUrl() { return BundleUpdate::GetUrl(); }
    // Guide picture name by index ("sm", "fxyl", "jzdb", "fwgsm", "dqds"); empty above 4.
    static std::string GuideName(int index);

    // ---- scene objects ----
    Handle<GameObject> loginPanel;        // account and password
    Handle<GameObject> weChatLoginPanel;
    Handle<GameObject> maskPanel;         // blocks the lobby while a login is under way
    Handle<GameObject> personalPanel;
    Handle<GameObject> tgyuanPanel;       // promoter panel
    Handle<GameObject> trueNamePanel;     // real-name panel
    Handle<GameObject> GuidPanel;         // guide view
    Handle<GameObject> RegPanel;          // registration view
    Handle<GameObject> mainPanel_active;  // the lobby's main panel
    Handle<GameObject> BlackBg;
    Handle<GameObject> RoomMessage;       // agent room list
    Handle<Text> showIP;
    Handle<Text> playerName;
    Handle<Text> playerGold;  // room cards
    Handle<Text> playerUid;
    Handle<Text> reportID;
    Handle<Text> nameTxt;
    Handle<Text> idTxt;
    Handle<Text> ipTxt;
    Handle<RawImage> playerHead;
    Handle<RawImage> headIcon;
    Handle<RawImage> Active;
    Handle<Image> ActiveImg;
    Handle<Text> username;           // typed account name (or the input field below)
    Handle<InputField> usernameField;
    Handle<InputField> passsword;
    Handle<Image> show;
    std::shared_ptr<Sprite> sm;

    // ---- instance state ----
    BundleUpdate bundleUpdate;  // the resource-bundle check (locversion, canload), started in Start
    int curGuideIndex = 0;
    std::array<std::shared_ptr<Texture>, kGuideCount> ActivePictures{};
    std::array<std::string, kGuideCount> picUrls{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- start-up and panels ----
    // After the version answer: frame rate, login panels, player texts, "regetCard".
    void Login();
    void ShowLoginPanel();
    void HideLoginPanel();
    void LoginSuccess();
    void InitPlayerUI();
    void UpdateCard();
    void ShowPersonalPanel();
    void HidePersonalPanel();
    void ShowTgyuan();
    void HideTrueNamePanel();
    void ShowActiveView();
    void ShowRegView();
    void AgentRoomList();
    void OpenUrl(const std::string& url);
    void OpenFeedBackUrl();
    void CopyClipborad();
    void SendPicToFrend();
    void SwitchImgSprite();
    void ShowHistoryDetail();

    // ---- masks ----
    void ShowMaskPanel();    // hidden again after 3 s if still shown
    void ShowWXMaskPanel();  // the same after 10 s
    void HideMaskPanel();
    void HideWXMaskPanel();
    bool maskShown() const;

    // ---- guide pictures ----
    void SwitchPic(int index);   // from the picture cache or the bundle folder
    void SwitchPic2(int index);  // from the streaming folder
    void GetPicture();           // downloads picUrls
    void SendClickToShop();
    // The bundle check's completion: guide picture 4, and BlackBg hidden unless OnlineGameInfo::isShowBlackBg.
    void LoadBundleComplete();
    static std::shared_ptr<Sprite> LoadSpriteByIO(const std::string& path);
    static std::shared_ptr<Texture> LoadTexture2DByIO(const std::string& path);

    // ---- sign-in (menu_ui_manager_login.cpp) ----
    // The time text of the login hash: local wall clock minus 1970-01-01 08:00:00, in seconds.
    static std::string TimeStamp();
    // The same for a given local wall-clock time and fraction of a second (ties to even).
    static std::string TimeStampOf(const std::tm& wallClock, double fraction = 0.0);
    // 32 uppercase hex digits: MD5 of user + time + password.
    static std::string LoginHash(const std::string& user, const std::string& time, const std::string& password);

    static void ClickLogin();
    static void WeixinLogin(const std::string& uid, const std::string& pass);
    static void AutoLogin();
    static void Reconnect();
    static void WindowsAutoLogin();

    // The account panel's typed user name and password ("" without a lobby).
    std::string TypedUserName() const;
    std::string TypedPassword() const;

private:
    void FindSceneObjects();
    void InstallHooks();
    Task DownloadHead(std::string url);
    Task DownloadPicture(int index, std::string url);
    Task HideMaskAfter(float seconds);
};

}  // namespace mj
