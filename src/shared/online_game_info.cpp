/*
 * Defines the shared player and room state from a single table of type, name and default. The
 * table is expanded twice, once into the static member definitions and once into the assignments
 * of ResetForTests, so the two cannot drift apart. Only the head picture depends on the settings,
 * which is why Init has to take it again once they are loaded.
 */
#include "shared/online_game_info.h"

#include "platform/data/settings.h"

namespace mj {
namespace {

// A function and not a constant, because the setting is read at three different moments: when the
// members are constructed, in Init and in ResetForTests.
std::string DefaultHead() { return Settings::GetString("head.defaultUrl"); }

}  // namespace

// Every field with its default, once: the definitions and ResetForTests both use it.
#define MJ_ONLINE_GAME_INFO_FIELDS(X)              \
    X(std::atomic<int>, uid, -1)                   \
    X(Synced<std::string>, token, "")              \
    X(Synced<std::string>, name, "")               \
    X(Synced<std::string>, head, DefaultHead())    \
    X(Synced<std::string>, card, "0")              \
    X(Synced<std::string>, reportTo, "0")          \
    X(std::atomic<int>, agentid, 0)                \
    X(Synced<std::string>, ip, "")                 \
    X(std::atomic<int>, sex, 0)                    \
    X(std::atomic<int>, usersize, 0)               \
    X(Synced<std::string>, gold, "")               \
    X(Synced<std::string>, email, "")              \
    X(Synced<std::string>, phone, "")              \
    X(Synced<std::string>, truename, "")           \
    X(Synced<std::string>, idcard, "")             \
    X(std::atomic<int>, flag, 0)                   \
    X(std::atomic<int>, referer, 0)                \
    X(std::atomic<int>, buytimes, 0)               \
    X(std::atomic<bool>, islogined, false)         \
    X(std::atomic<bool>, logined, false)           \
    X(std::atomic<bool>, isConnectServe, false)    \
    X(Synced<std::string>, finalstr, "")           \
    X(Synced<std::string>, timestamp, "")          \
    X(std::atomic<bool>, playBGM, true)            \
    X(std::atomic<bool>, playAudio, true)          \
    X(std::atomic<bool>, femaleAudio, false)       \
    X(Synced<std::string>, locationInfo, "")       \
    X(std::atomic<bool>, isShowBlackBg, true)      \
    X(std::atomic<int>, roomcode, 0)               \
    X(Synced<std::string>, creatRoom, "")          \
    X(std::atomic<bool>, isMaster, false)          \
    X(std::atomic<int>, MasterUid, 0)              \
    X(std::atomic<int>, AgentSetRoomCode, 0)       \
    X(std::atomic<int>, roomway, -1)               \
    X(std::atomic<int>, way, 0)                    \
    X(std::atomic<int>, pay, 0)                    \
    X(std::atomic<int>, maxPlayer, 0)              \
    X(std::atomic<int>, dou, 0)                    \
    X(std::atomic<int>, playway, 1)                \
    X(std::atomic<int>, locway, 1)                 \
    X(std::atomic<int>, clickroomway, 0)           \
    X(std::atomic<int>, gamecode, -1)              \
    X(std::atomic<int>, pos, 0)                    \
    X(std::atomic<int>, index, 0)                  \
    X(std::atomic<int>, zjidx, 0)                  \
    X(std::atomic<int>, onedice, 0)                \
    X(std::atomic<int>, twodice, 0)                \
    X(std::atomic<int>, threedice, 0)              \
    X(std::atomic<int>, fourdice, 0)               \
    X(std::atomic<int>, sideidx, 0)                \
    X(std::atomic<int>, circleTimes, 0)            \
    X(std::atomic<int>, leaveNum, 0)               \
    X(Synced<std::string>, BoardNumb, "")          \
    X(Synced<std::string>, colors, "")             \
    X(std::atomic<bool>, isSkyhu, false)           \
    X(std::atomic<bool>, hu, false)                \
    X(std::atomic<bool>, isReady, false)           \
    X(std::atomic<bool>, isOnRoomCircleEnd, false) \
    X(std::atomic<bool>, canOutBone, false)        \
    X(Synced<std::string>, anbone, "")

// Turns one table row into one definition: the uid row becomes std::atomic<int>
// OnlineGameInfo::uid{-1}; with the semicolon included. The braces also reject a narrowing
// default, such as 1.5 for an int. A new field needs its row in the table and a matching
// declaration in the class.
#define MJ_DEFINE_FIELD(type, field, value) type OnlineGameInfo::field{value};
MJ_ONLINE_GAME_INFO_FIELDS(MJ_DEFINE_FIELD)
#undef MJ_DEFINE_FIELD

void OnlineGameInfo::Reset() { isReady = false; }

// Replaces whatever `head` holds, so it has to run before the server's picture address is stored;
// the one-time guard in ConstInfo::Init keeps later calls from getting here.
void OnlineGameInfo::Init() { head = DefaultHead(); }

void OnlineGameInfo::ResetForTests() {
// Here the same row becomes a plain assignment, uid = -1; and the type column goes unused.
#define MJ_RESET_FIELD(type, field, value) field = value;
    // The defaults are not all zero or empty: roomway and gamecode return to -1, playway and
    // locway to 1, card and reportTo to "0", and the two play switches to true. The fields are
    // assigned one after another, so a thread reading meanwhile can see old and new values side by
    // side.
    MJ_ONLINE_GAME_INFO_FIELDS(MJ_RESET_FIELD)
#undef MJ_RESET_FIELD
}

}  // namespace mj
