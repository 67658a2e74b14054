// CircleEndPanel: the panel at the end of a room's hands: room code, rule set, length, and per player the picture, name, total, creator, leave and winner marks.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

class PlayerNode;

// While it lives, TableHooks::circleEndShowQuit reaches ShowQuit. Main thread only.
class CircleEndPanel : public Component {
public:
    struct PlayerEndItem {
        Handle<RawImage> head;
        Handle<Text> name, score;
        Handle<Text> targetScore;  // the score text of one seat of the table (its running total)
        Handle<GameObject> creatorImg, win, quit;
    };

    std::vector<PlayerEndItem> players;
    Handle<Button> continuebtn;
    Handle<Text> room, targetRoom;
    Handle<Text> pay;
    Handle<Text> way;
    Handle<Text> juTarget, ju, quanTarget, quan;
    std::vector<std::string> wayStr{"推倒胡", "推倒胡", "一胡三", "点炮胡", "石家庄麻将", "小花", "小包子"};
    std::vector<Handle<GameObject>> Creators;  // not used

    void Awake() override;
    void OnDestroy() override;

    void ShowPanel();
    // Shows the leave mark of every row whose name is `name`.
    void ShowQuit(const std::string& name);

    // The length label of pay code `pay` for a room of `maxPlayer` seats.
    static std::string PayText(int pay, int maxPlayer);
    // The rule-set label of `way`; empty outside the table.
    std::string WayText(int way) const;

private:
    static PlayerNode* SeatAbove(const Text* scoreText);
};

}  // namespace mj
