// The download every replay launcher shares: a game's board, then its detail, stored as one pair.
#pragma once

#include <functional>
#include <string>

#include "platform/core/task.h"

namespace mj {

struct ReplayDownloadLogs {
    bool boardAddress = false;  // log "视频回放的网址：" and the detail address as they are requested
    bool boardAnswer = false;   // log "视频回访数据：" and the board answer on arrival
};

// Whether `code` may be sent as a game number: digits only (a "-1" of a
// game not started is the client's own value and passes too).
bool IsGameCode(const std::string& code);

// Downloads board and detail of game `code` (percent-encoded into the URLs),
// stores them in the step queue when this is still the newest launch, and then
// runs `ending`. Errors, empty answers, an unreadable detail and a launch
// overtaken by a newer one are logged and end the task without `ending`.
Task DownloadReplay(std::string code, ReplayDownloadLogs logs, std::function<void()> ending);

}  // namespace mj
