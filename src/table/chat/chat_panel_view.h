// Scene builder of the table chat: its button, the preset panel (emoji, quick phrases, typing) and the thrown items.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "table/seats/seat_view.h"

namespace mj {

// "RoomChatManager" with the chat button, the preset panel "chatPanel" (the
// emoji faces, every quick phrase of kQuickPhrases, the typing field; in the
// panel layer), on every seat its thrown-item player and its emoji bubble's
// faces (over its plate), and on the other seats item buttons under their
// plates ("itemButtons", SendItemAni) that show and close with the chat panel
// (ChatItemRows). Build after the seats and the table's panels.
GameObject* BuildRoomChat(GameObject* canvas, TableShape shape);

// On the chat panel: its seats' thrown-item rows are shown exactly while it is open,
// however it closes (a phrase, an emoji, a sent text, its close button).
class ChatItemRows : public Component {
public:
    std::vector<Handle<GameObject>> rows;

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool shown);
};

// On a seat's emoji bubble: a bubble with no face (an emoji it has no picture
// for) draws nothing rather than a blank square.
class EmojiPicture : public Component {
public:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace mj
