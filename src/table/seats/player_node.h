// PlayerNode: one seat of the table: its hand row, deal, draws, discards, sorting, marks, badges and voice clips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"
#include "platform/core/vec.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj {

class PlayerUIItem;

// The seat only mirrors what the controller applies from the server. Seats
// are the objects "PlayeMJ_node_0".."3" in display order (0 the own seat at
// the bottom, 1 right, 2 across, 3 left). While a seat lives the voice queue
// reaches it through ConnectionHooks::tableSeatTalk.
class PlayerNode : public Component {
public:
    static constexpr const char* kSeatPrefix = "PlayeMJ_node_";
    static constexpr float kSortDelay = 1.0f;
    static constexpr float kReloginSortDelay = 0.04f;
    static constexpr float kClearDelay = 5.0f;

    std::vector<int> anboneList;  // codes of this seat's concealed kongs
    Handle<Text> scoreText;       // running score, written by the controller
    Handle<PlayerOutBone> outBone;
    Handle<PlayerFetchCard> fetchCard;
    Handle<PlayerPG> pgCard;
    Handle<PlayerResult> result;
    Handle<PlayerShowHu> showhu;
    std::string mouth;  // last announced buy-mouth choice text
    int uid = 0;        // 0: the seat is empty
    bool isReady = false;
    std::string uname;
    int pos = 0;    // server seat 0..3
    int index = 0;  // place in the server's player order
    int idx = 0;
    int credit = 0;
    int winlose = -1;
    int winlosemoney = 0;
    bool iszhuang = false;
    Handle<GameObject> handCardRoot;    // hand row (grid layout)
    Handle<GameObject> handCardPrefab;  // one hand tile (face on the own seat, back elsewhere)
    std::string bones;                  // the hand of the deal message
    Vec3 handRootOldposition;
    std::vector<Handle<GameObject>> pushRoots;  // meld slots, the same as PlayerPG::pgRoots
    std::vector<Vec3> pushRootsOldPosition;
    Vec3 fetchRootOldPosition;
    Handle<GameObject> handRoot;  // the hand row again
    Handle<GameObject> outRoot;   // spot of the big newest discard
    Handle<GameObject> fetchRoot; // drawn-tile slot
    Handle<GameObject> folwerRoot;
    std::vector<Handle<GameObject>> tableRoots;  // every discard row, two-player rows included
    Handle<GameObject> readyUI;
    Handle<GameObject> quitUI;
    Handle<Image> emojiChat;
    float emojiTime = 2.0f;
    Handle<GameObject> quickChat;  // with a text child
    float quickTime = 4.0f;
    Handle<Image> dirImage;        // seat-wind badge
    Handle<AudioSource> maudio;    // plays the seat's voice clips
    std::string destoryCardStr;    // code text the next DestroyHandCard removes
    Handle<GameObject> talkUI;     // "speaking" mark

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Deal after "onStartGame" from `bones` (nothing on a seat without a plate).
    void InitHandCard();
    // Re-login: empties the seat and lays the own hand from "="-joined codes.
    void InitHandCardImmediate(const std::string& bones);
    // Re-login: empties the seat and lays `len` face-down tiles (negative: none).
    void InitCardOther(int len);
    // Sorts the hand row by tile code; a face-down row is left as it is.
    void SortCard();
    void DestroyHandCard();
    void DestroyHandCardOther();
    void PlayOutCard();
    void Ting();
    void Ting(const std::string& final);
    void ReloginTing();
    void ReloginTing(const std::string& final);
    // Re-login of a ready hand from its "="-joined codes: a hand whose count
    // is 2 mod 3 has just drawn, so its last tile stays playable.
    void ReloginTingHand(const std::string& handBones);
    static bool HasJustDrawn(int tileCount) { return tileCount % 3 == 2; }
    void ShowReady();
    void HideReady();
    void ShowQuit();
    void HideQuit();
    void ShowTingIcon();
    void HideTingIcon();
    void ShowZhuangIcon();
    void HideZhuangIcon();
    void ClearAllCard();
    void ClearDelay();
    void SaveOldPosition();
    void ResetAllRootPosition();
    void OnGameStart();
    void OnGameEnd();
    void SetDirUI(std::shared_ptr<Sprite> sprite);
    void ShowEmojiChat(const std::string& msg);
    void ShowQuickChat(const std::string& msg);
    void ShowMessageChat(const std::string& msg);
    // Plays the voice clip `talk` (a plain file name) from the servlet folder.
    void Talk(const std::string& talk);

    // The seat's name plate under "ui_root", or null for an empty seat.
    PlayerUIItem* plate() const;
    // A voice clip name the client fetches: letters, digits, ".", "_", "-", not only dots.
    static bool IsPlainClipName(const std::string& name);
    // The download URL of a voice clip (the name percent-encoded).
    static std::string TalkUrl(const std::string& name);
    // The recorder stops at 10 s; a clip played is at most this long, with a margin.
    static constexpr double kMaxVoiceSeconds = 15.0;
    // The longest voice clip download: 15 s of 48 kHz 16-bit stereo and more.
    static constexpr std::size_t kMaxVoiceBytes = std::size_t{8} << 20;
    // The live seats "PlayeMJ_node_0".."3" by display index; null where missing.
    static std::vector<PlayerNode*> SeatsInDisplayOrder();
    // The seats of the same table as `seat` (its siblings "PlayeMJ_node_0".."3", so a
    // replay laid over the live table keeps to its own seats); all live seats when
    // `seat` is null or has none beside it.
    static std::vector<PlayerNode*> SeatsBeside(const GameObject* seat);
    // The live seat of server seat `pos`, or null.
    static PlayerNode* SeatOfPos(int pos);
    // Whether this seat plays its voice clip now (holds the voice lock).
    bool talking() const { return voiceToken_.value && *voiceToken_.value; }

private:
    GameObject* NewHandTile(const std::string& code);  // empty code: face down
    void TingTiles(const std::string* final);
    Task DelaySort();
    Task PlayTalk(std::string url);
    Task HideLater(Handle<GameObject> bubble, float seconds);

    // Set while this seat holds the voice lock; shared with the playback task,
    // which releases the lock however it ends.
    Transient<std::shared_ptr<bool>> voiceToken_;
    Transient<TaskId> emojiTask_;
    Transient<TaskId> quickTask_;
};

}  // namespace mj
