// The match-record lists: the player's circles (ZhanJiHistoryInit, rows History_InitUI) and one circle's games (HistoryPanelInit).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/core/vec.h"
#include "replay/replay_records.h"

namespace mj {

// The circle list, rebuilt from the server each time its panel opens.
// An answer that arrives after the panel was reopened is dropped. The list
// keeps every circle and builds rows for those in view; a game number typed
// into a row stays with its circle when the row object shows another one.
class ZhanJiHistoryInit : public Component {
public:
    inline static ZhanJiHistoryInit* _instance = nullptr;

    Handle<GameObject> Histroy_Prefab;     // the circle row template
    Handle<GameObject> Scroll_Content;     // holder of the rows
    Handle<GameObject> HistroyTitle;       // not used
    Handle<GameObject> HistoryDetailView;  // the game-list view

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void GetHistoryCircleDetail(const std::string& games);
    void GetHistoryDetail();

    // The two user ids of the "records.privilegedUids" setting that see the extra row buttons.
    static bool IsPrivileged(int uid);

    // The circles of the last answer, in the order shown.
    const std::vector<Histroy_Item>& Circles() const { return circles_; }

private:
    Task LoadCircles(int generation);
    void BindRow(GameObject* row, std::size_t entry, bool privileged);
    int generation_ = 0;
    std::vector<Histroy_Item> circles_;
    std::vector<std::string> typed_;  // per circle: the number typed into its row
    std::vector<Handle<InputField>> watched_;  // row inputs whose edits are kept in typed_
};

// One circle row: every player's name and total, the date, the game numbers.
class History_InitUI : public Component {
public:
    std::vector<Handle<Text>> Players;
    Handle<Text> gameTime;
    Handle<GameObject> ShowDetail;
    std::string circles;

    void Awake() override;
    void History_UI(const Histroy_Item& item);
    void ShowHistoryDetail();
};

// The games of one circle. An answer that arrives after the list was
// rebuilt for another circle is dropped. Every game is kept; a row object is
// named after the game it shows.
class HistoryPanelInit : public Component {
public:
    inline static HistoryPanelInit* _instance = nullptr;

    Handle<GameObject> layoutRoot;
    Handle<GameObject> content;
    float itemWith = 105;
    Handle<GameObject> uiItemPrefab;
    Vec2 offsetMin{0, -1000}, offsetMax{0, 0};
    std::string gamenos;
    std::array<std::string, 5> lins{"东", "东", "南", "西", "北"};
    std::array<std::string, 4> dirs{"东", "南", "西", "北"};

    void Awake() override;
    void OnDestroy() override;
    void InitUI(const std::string& games);

    static std::string Lin(const std::array<std::string, 5>& names, int lin);
    static std::string Dir(const std::array<std::string, 4>& names, int dir);

private:
    Task LoadGames(int generation);
    int generation_ = 0;
};

}  // namespace mj
