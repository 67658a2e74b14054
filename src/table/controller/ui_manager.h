// UIManager: the table controller: applies the server's table lines to the seats, buttons, labels and panels, one line per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connection/records/login_records.h"
#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace mj {

class PlayerNode;

// Lives on one object of the table scene ("game" or "game_ipad"); the first
// that wakes is `_instance`. Main thread only: the receive thread fills the
// table queue, the controller drains it in Update.
class UIManager : public Component {
public:
    // One row of the hu result panel: "seven", "chou", "hu", "xianting", "dianziting", "shisan", "zimo".
    struct HuPanel {
        std::vector<Handle<GameObject>> details = std::vector<Handle<GameObject>>(7);
        std::vector<Handle<Text>> detailsText = std::vector<Handle<Text>>(7);
    };
    // One row of the buy-mouth result panel: "yaoji" .. "fanzhi", "zhuang", and the row total.
    struct ZuiPanel {
        std::vector<Handle<GameObject>> details = std::vector<Handle<GameObject>>(10);
        std::vector<Handle<Text>> detailsText = std::vector<Handle<Text>>(10);
        Handle<Text> scoreText;
    };
    // One row of the push-down result panel: "zhuang", "hu", "zimo", "xianting", "xiantingzimo".
    struct TuidaoHuPanel {
        std::vector<Handle<GameObject>> details = std::vector<Handle<GameObject>>(5);
        std::vector<Handle<Text>> detailsText = std::vector<Handle<Text>>(5);
    };

    inline static UIManager* _instance = nullptr;
    // The draw and claim buttons may act; cleared by a button that sends.
    inline static bool canClick = true;
    // Remaining cool-down in seconds.
    inline static float timeOut = 1.0f;
    static constexpr float kCoolDown = 1.0f;
    // A backlog this long is not drained: the connection is rebuilt instead.
    static constexpr std::size_t kBacklogLimit = 36;
    static constexpr float kReadyDelay = 1.0f;       // DelayToShowReady's wait
    static constexpr float kReadyAfterEnd = 5.0f;    // DelayShowReadyBtn's timed call
    static constexpr float kSkyHuDelay = 3.0f;
    static constexpr float kResultDelay = 3.0f;
    static constexpr float kCircleEndDelay = 3.5f;
    // Tiles of a whole set, flowers included: no wall or discard row holds more.
    static constexpr int kMaxTiles = 144;

    Handle<GameObject> resultToggleBtn;
    Handle<GameObject> circleEndPanel;
    Handle<GameObject> continuePanel;
    // Raised with every accepted line before it is handled.
    UiEvent<std::string> OnExecuteEvent;
    std::vector<Handle<PlayerNode>> nodeList;        // display order, 0 the own seat
    std::vector<Handle<GameObject>> playerUInodeList;  // plate parents by server seat
    Handle<GameObject> playerInfoPrefab;
    Handle<GameObject> pengBtn, huBtn, gangBtn, giveUpBtn;
    Handle<GameObject> fetchHuBtn, fetchAngangBtn, fetchGiveupBtn;
    Handle<GameObject> tingBtn, tingCancelBtn;
    Handle<GameObject> readyBtn, earlyReadyBtn;
    Handle<Text> gameCodeText, roomCodeText, boardNumText, leftNumText;
    Handle<GameObject> maizuiPanel;
    Handle<GameObject> dice_1, dice_2;
    std::vector<std::shared_ptr<Sprite>> directions;  // seat winds, dealer's first
    std::vector<Handle<GameObject>> creatorImgArr = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> tdCreatorImgArr = std::vector<Handle<GameObject>>(4);
    Handle<GameObject> shareBtn, sharePanel;
    Handle<Text> payWayText, WayText;
    Handle<GameObject> quitPanel;
    bool isMaiZuiShow = false;
    int currentNum = 0;
    Handle<Text> ling;
    std::vector<std::string> lingDXNB{"东", "南", "西", "北"};
    std::vector<Handle<GameObject>> anGangSelects;
    std::string oldInfo;
    Handle<GameObject> resultPanel, tuidaohuResultPanel;
    std::vector<Handle<GameObject>> playerScorePanel = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> zhuangIcon = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> playerMazuiPanel = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> zuizhuangIcon = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> tuidaohuPlayerPanel = std::vector<Handle<GameObject>>(4);
    std::vector<Handle<GameObject>> tuidaohuzhuangIcon = std::vector<Handle<GameObject>>(4);
    std::vector<HuPanel> hupanels = std::vector<HuPanel>(4);
    std::vector<ZuiPanel> zuipanels = std::vector<ZuiPanel>(4);
    std::vector<TuidaoHuPanel> tuidaopanels = std::vector<TuidaoHuPanel>(4);
    Handle<Text> test;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // Handles at most one table line.
    void Execute();
    // Handles one line as the dispatch does, without the queue (recorder replays, tests).
    void HandleLine(const std::string& line);
    void OnClose();

    // Seating and restore.
    void RoomJoin(const OnRoomJoin& join);
    void RoomJoin(const onReJoinRoom& join);
    void UserJoin(const OnUserJoin& join);
    void Relogin(const OnReLogin& login);
    void SetPayWayUI(int way);
    void ShowDir();
    void ShowLingDXNB(int circleTimes);
    void ShowDiceOnce();
    void ShowDiceTwice();
    void HideDice();
    void ShowShareToFriend();
    void HideShareToFriend();
    void showSharePanel();

    // Draw and claim options.
    void OnUserFetch(const ShowUserFetchCanOper& fetch);
    void ShowGrabOper(const ShowUserGrabCanOper& grab);
    void ShowGrabOperRelogin(const ShowUserGrabCanOper& grab, int currentBone);
    void HideFetchBtn();
    void HideGrabOper();
    void ShowTingBtn();
    void HideTingBtn();
    void ShowSkyHu();
    void StartShowGang();
    // The concealed-kong offer for OnlineGameInfo::anbone: one choice button per
    // candidate when there are several, else the single kong button; and pass.
    void ShowAnGangChoices();

    // Ready button.
    void DelayShowReadyBtn();
    void ShowReadyBtn();
    Task DelayToShowReady();

    // Buy-mouth panel.
    void ShowMaiZuiPanel();
    void HideMaiZuiPanel();

    // Result panels and circle end (ui_manager_results.cpp).
    Task ShowResultPanel(OnGameEnd end);
    Task ShowCircleEnd();
    void SetValue();
    void SetValueZui();
    void SetValueTuidaohu();
    // The item rows of each player row, "grid/<name>" with its text "value": the
    // hu rows, buy-mouth rows and push-down rows, in entry order.
    static constexpr const char* kHuRows[] = {"seven", "chou", "hu", "xianting", "dianziting", "shisan", "zimo"};
    static constexpr const char* kZuiRows[] = {"yaoji", "queyi", "liu",   "duanyao", "five",
                                               "duwu",  "kan",   "bazhi", "fanzhi",  "zhuang"};
    static constexpr const char* kTuidaoRows[] = {"zhuang", "hu", "zimo", "xianting", "xiantingzimo"};

    // The seat of server seat `pos` / of player index `index` in nodeList, or null.
    PlayerNode* SeatByPos(int pos) const;
    PlayerNode* SeatByIndex(int index) const;
    // The live seats of nodeList in list order (missing ones skipped).
    std::vector<PlayerNode*> Seats() const;

private:
    void Dispatch(const std::string& method, const std::string& line);
    void OnGameEndLine(const OnGameEnd& end);
    void OnStartGameLine(const OnStartGame& start);
    template <class Item>
    void JoinMembers(const std::vector<Item>& members, bool rejoin);  // ui_manager_seating.cpp
    void RotateSeats(int ownPos);
    // leftNumText = left - 1 for a wall count 0..kMaxTiles; any other value is logged and not shown.
    void ShowLeftCount(int left, const char* what);
    void RebuildPlateParents();
    GameObject* NewPlate(GameObject* parent, const std::string& name, int credit, const std::string& head);
    void Backlog();

    int handsStarted_ = 0;  // deals seen; a delayed ready button skips once a hand has started
};

}  // namespace mj
