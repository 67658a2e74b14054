// Rows of the older room-list lobby: a room (RoomItem), a game of the history (MHistroyItem) and a player of a game (MHistroyDetailItem).
#pragma once

#include <string>
#include <vector>

#include "lobby/home/ui_builder.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

class RoomItem : public Component {
public:
    RoomlistItem item;
    Handle<Text> roomName, peopleNum;
    Handle<Button> btn;
    bool isPersonal = false;

    // Shows the name and "people/users"; the button joins.
    void UpdateInfo(const std::string& roomNametem, const std::string& peopleNumtem, const std::string& users);
    // Joins a room of the stake groups by its name; personal rows do nothing.
    void ButtonClick();

private:
    int clickListener_ = 0;
};

class MHistroyItem : public Component {
public:
    HistroyItem mhistroy;
    Handle<Image> zhuang;
    Handle<Text> timeLabel, winloseILabel;
    std::vector<Handle<Image>> cardsSpritre;
    Handle<Image> cardStyle;
    Handle<Button> bgBtn;

    void Init(const HistroyItem& histroy);
    void OnClickBG() {}
};

class MHistroyDetailItem : public Component {
public:
    HistroyDetailItem mhistroy;
    Handle<Image> zhuang;
    Handle<Text> uname, winloseILabel;
    std::vector<Handle<Image>> cardsSpritre;
    Handle<Image> cardStyle;

    void Init(const HistroyDetailItem& histroy);
};

}  // namespace mj
