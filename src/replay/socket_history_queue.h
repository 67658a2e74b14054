// SocketHistoryQueue: the steps of a recorded game, handed over from a launcher to the replay table.
//
// A launcher downloads a game's board and detail answers and stores them as
// one pair (SaveLaunch); the replay controller then applies one step per
// interval (Execute). Each step is one recorded server line; seven methods
// change the replay seats, every other line is stepped over. The one instance
// lives on an object kept across scene loads. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "connection/socket/message_queue.h"
#include "platform/core/component.h"
#include "platform/core/result.h"

namespace mj {

class PlaybackManager;

class SocketHistoryQueue : public Component {
public:
    inline static SocketHistoryQueue* _instance = nullptr;

    std::string testHead;     // sample board answer (developer data)
    std::string testActions;  // sample detail answer or bare step lines (developer data)
    std::shared_ptr<MessageQueue> messageQueue = std::make_shared<MessageQueue>();
    std::string headInfo;     // the board answer of the game to replay
    std::string gameno;       // the game number of the detail answer
    int skippedSteps = 0;     // steps of the current game that could not be applied

    // The kept object "SocketHistoryQueue" with the one instance, made on first use.
    static SocketHistoryQueue* Get();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Replaces the steps by those of a detail answer (or of bare lines);
    // false, with the queue left empty, when a detail answer cannot be read.
    Status SaveActions(const std::string& actions);
    void SaveHead(std::string head) { headInfo = std::move(head); }
    const std::string& GetHead() const { return headInfo; }

    // Launches: each download takes a ticket; only the newest ticket may store
    // its board and steps, and it stores them together.
    int BeginLaunch() { return ++launch_; }
    bool IsCurrent(int ticket) const { return ticket == launch_; }
    Status SaveLaunch(int ticket, std::string head, const std::string& detail);

    // Applies the next step that can be applied: lines that fail are logged
    // and skipped in the same call, so a run of bad lines never stalls the replay.
    void Execute();
    // Applies one line to the replay of `manager`; an error says why it could not.
    Status DoAction(const std::string& line, PlaybackManager& manager);

    void Test();

    // Cuts a "process" text into its lines: "\r\n", "\r" and "\n" separate;
    // empty lines are dropped; backslashes are removed; lines holding
    // "onReLogin" are dropped.
    static std::vector<std::string> StepLines(const std::string& process);

private:
    int launch_ = 0;
};

}  // namespace mj
