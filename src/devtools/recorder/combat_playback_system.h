// CombatPlaybackSystem: plays a recording of table lines on the live table without a server, at the recorded pace.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/task.h"

namespace mj {

class ServerHold;

class CombatPlaybackSystem : public Component {
public:
    // The longest recording file read.
    static constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;
    // The text of a recording file: a regular file of at most kMaxRecordingBytes.
    static Result<std::string> ReadRecording(const std::string& path);

    std::string txt;       // the recording (the recorder's file format)
    float timeSpeed = 1;   // replay speed factor; kept positive
    float startTime = 0;   // recorded clock of the last time line applied (0: not set)
    std::deque<std::string> stepQueue;
    // The user id of the player who made the recording: while it plays the
    // table takes it as its own, so that player sits at the bottom, and the
    // client reaches no server (nothing goes out under the borrowed id). The
    // id is given back when the recording ends or stops on a line it cannot
    // read. 0 keeps the signed-in player's id.
    int recordingUid = 0;
    bool borrowsUid() const { return uidTaken_; }

    CombatPlaybackSystem();
    ~CombatPlaybackSystem() override;
    void Start() override;
    // Disabling ends a pending wait (its task is stopped): the id is given back.
    void OnDisable() override;
    void OnDestroy() override;
    // Queues the whole recording again behind what is still queued, and runs.
    void ReStart();
    // A factor of 0 or below is refused (the waits would be endless or negative).
    void SetSpeed(int speed);
    Task DelayExecute(float delayTime);
    // Applies lines until a time line asks to wait or the queue is empty.
    void Execute();

    int applied = 0;  // lines handed to the table (status)

private:
    void Queue();
    // One table line; false when the line cannot be read (the chain stops, the rest stays queued).
    bool Apply(const std::string& method, const std::string& line);
    void BorrowUid();
    // Once no line is left to apply and no wait is pending.
    void GiveUidBack();
    bool uidTaken_ = false;
    int uidBefore_ = 0;
    int waits_ = 0;  // DelayExecute tasks not yet resumed
    std::unique_ptr<ServerHold> hold_;
};

}  // namespace mj
