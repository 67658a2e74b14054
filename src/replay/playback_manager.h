// PlaybackManager: the replay table's controller: seats the recorded players and applies one step per interval.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class PlayBackNode;
class PlayerNode;

class PlaybackManager : public Component {
public:
    static constexpr int kMaxRows = 4;
    inline static PlaybackManager* _instance = nullptr;
    // The seat map: entry k is the display seat of recorded seat k (-1: none).
    inline static std::array<int, 4> playerNodes{-1, -1, -1, -1};

    std::vector<Handle<PlayerNode>> nodeList;           // the four replay seats; pos is the display number
    std::vector<Handle<GameObject>> playerUInodeList;   // one plate holder per display seat
    Handle<GameObject> playerInfoPrefab;                // the name plate template
    Handle<Text> gameCodeText, roomCodeText, boardNumText, leftNumText;
    Handle<Text> noticeText;   // says when some recorded steps could not be read
    Handle<GameObject> disc;   // the replay's own newest-discard marker
    bool pause = false;
    float delayTime = 1;
    double tempTime = 0;
    // Hands dealt in this replay (two: the two-player discard rows); the live table's count is not touched.
    int playerNum = 0;
    bool overlay = false;  // shown over the live table (else the replay scene)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Pause() { pause = true; }
    void Resume() { pause = false; }
    // Sets the step interval (clamped to at least one frame's worth); the next step runs on the next frame.
    void ChangeSpeed(float seconds);
    // Ends the replay: an overlay is removed (the live table shows again), the replay scene goes back to the lobby.
    void Close();

    // Seats the board's players: the viewer's row at the bottom (row 0 when
    // the viewer is on none), the others in recorded order. More than four
    // rows, or a board that cannot be read, seats nobody.
    void SeatPlayers(const std::string& board);
    // The display seat of recorded seat `pos`, or -1.
    int DisplaySeat(int pos) const;
    // The replay seat views, in display order.
    std::vector<PlayBackNode*> Seats() const;
    // Puts the replay's marker on `tile`.
    void SetDisc(GameObject* tile);
    // Before `tile` goes: the marker, when it is on it, is hidden under the controller.
    void TakeDiscOff(GameObject* tile);
    void SetText(const Handle<Text>& text, const std::string& value);
};

}  // namespace mj
