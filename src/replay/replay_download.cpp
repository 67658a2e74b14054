/*
 * Fetches a game's board and then its detail, one after the other, and stores both in the step
 * queue in a single call, so a failure halfway leaves no new board beside an old detail.
 */
#include "replay/replay_download.h"

#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/net/url.h"
#include "replay/socket_history_queue.h"
#include "shared/const_info.h"

namespace mj {

bool IsGameCode(const std::string& code) {
    if (code == "-1") return true;
    // The empty test is needed because the loop below would find no bad character in an empty code
    // and accept it.
    if (code.empty() || code.size() > 32) return false;
    for (char c : code) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Task DownloadReplay(std::string code, ReplayDownloadLogs logs, std::function<void()> ending) {
    SocketHistoryQueue* queue = SocketHistoryQueue::Get();
    // Taken before the first wait, so launches rank by when they began, not by whose answers
    // arrive first.
    const int ticket = queue->BeginLaunch();
    const std::string boardUrl = ConstInfo::historyGameBoard() + PercentEncode(code);
    if (logs.boardAddress) Log::Info("视频回放的网址：" + boardUrl);
    auto board = HttpClient::GetAsync(boardUrl);
    co_await board->Wait();
    if (logs.boardAnswer) Log::Info("视频回访数据：" + board->text().substr(0, 200));
    if (!board->ok()) {
        Log::Error(board->error());
        co_return;
    }
    if (board->text().empty()) {
        Log::Info("没有下载到对战信息");
        co_return;
    }
    std::string head = board->text();
    const std::string detailUrl = ConstInfo::historyGameUrl() + PercentEncode(code);
    if (logs.boardAddress) Log::Info(detailUrl);
    auto detail = HttpClient::GetAsync(detailUrl);
    co_await detail->Wait();
    if (!detail->ok()) {
        Log::Error(detail->error());
        co_return;
    }
    if (detail->text().empty()) {
        Log::Info("没有下载到对战信息");
        co_return;
    }
    // Fetched again, since the pointer from before the waits may be stale.
    queue = SocketHistoryQueue::Get();
    if (Status saved = queue->SaveLaunch(ticket, std::move(head), detail->text()); !saved) {
        Log::Warning(saved.error());
        co_return;
    }
    if (ending) ending();
}

}  // namespace mj
