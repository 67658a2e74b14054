// OnlineGameInfo: the state of the signed-in player and of the current room, shared by every screen and the receive thread.
#pragma once

#include <atomic>
#include <string>

#include "platform/core/synced.h"

namespace mj {

// Every member is static. Texts are Synced (read with get() or by conversion,
// written by assignment); flags and numbers are atomics.
class OnlineGameInfo {
public:
    // The player.
    static std::atomic<int> uid;  // -1 before sign-in
    static Synced<std::string> token;
    static Synced<std::string> name;
    static Synced<std::string> head;      // head picture URL; the "head.defaultUrl" setting until the server sends one
    static Synced<std::string> card;      // room cards, as text
    static Synced<std::string> reportTo;  // the agent the player is bound to
    static std::atomic<int> agentid;      // above 0: the player is an agent
    static Synced<std::string> ip;        // the player's address as the server reports it
    static std::atomic<int> sex;
    static std::atomic<int> usersize;
    static Synced<std::string> gold;
    static Synced<std::string> email;
    static Synced<std::string> phone;
    static Synced<std::string> truename;
    static Synced<std::string> idcard;  // empty: not verified
    static std::atomic<int> flag;
    static std::atomic<int> referer;
    static std::atomic<int> buytimes;

    // Sign-in.
    static std::atomic<bool> islogined;
    static std::atomic<bool> logined;
    static std::atomic<bool> isConnectServe;  // the server accepted a login
    static Synced<std::string> finalstr;      // login hash
    static Synced<std::string> timestamp;     // the time text that went into it

    // Audio switches and location.
    static std::atomic<bool> playBGM;
    static std::atomic<bool> playAudio;
    static std::atomic<bool> femaleAudio;
    static Synced<std::string> locationInfo;  // "latitude=longitude"
    static std::atomic<bool> isShowBlackBg;

    // The current room.
    static std::atomic<int> roomcode;
    static Synced<std::string> creatRoom;  // name of the room the player created
    static std::atomic<bool> isMaster;
    static std::atomic<int> MasterUid;
    static std::atomic<int> AgentSetRoomCode;
    static std::atomic<int> roomway;  // -1 until known
    static std::atomic<int> way;      // rule set 0-6
    static std::atomic<int> pay;
    static std::atomic<int> maxPlayer;
    static std::atomic<int> dou;
    static std::atomic<int> playway;
    static std::atomic<int> locway;
    static std::atomic<int> clickroomway;  // 3 friend rooms, 1 normal rooms, 4 AA rooms
    static std::atomic<int> gamecode;      // -1 until known

    // The current hand.
    static std::atomic<int> pos;    // own server seat
    static std::atomic<int> index;  // own seat index
    static std::atomic<int> zjidx;  // dealer seat
    static std::atomic<int> onedice;
    static std::atomic<int> twodice;
    static std::atomic<int> threedice;
    static std::atomic<int> fourdice;
    static std::atomic<int> sideidx;
    static std::atomic<int> circleTimes;
    static std::atomic<int> leaveNum;
    static Synced<std::string> BoardNumb;
    static Synced<std::string> colors;
    static std::atomic<bool> isSkyhu;
    static std::atomic<bool> hu;
    static std::atomic<bool> isReady;
    static std::atomic<bool> isOnRoomCircleEnd;
    static std::atomic<bool> canOutBone;
    static Synced<std::string> anbone;  // concealed-kong choices, "="-joined tile codes

    // Clears `isReady` and nothing else.
    static void Reset();
    // Takes the settings-derived default (`head`) once; ConstInfo::Init calls it.
    static void Init();
    // Restores every field to its default (tests).
    static void ResetForTests();
};

}  // namespace mj
