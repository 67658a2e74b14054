/*
 * Posts one form, waits for the reply and logs the outcome, reporting it to the caller through
 * `answer`.
 */
#include "device/support/client_log_upload.h"

#include "platform/core/log.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

Task PostClientLog(HttpForm form, std::optional<std::string>& answer, std::string sender) {
    auto request = HttpClient::PostFormAsync(ConstInfo::uploadClientLog(), form);
    if (!sender.empty()) {
        Log::Info(sender + std::to_string(OnlineGameInfo::uid.load()) + " 房间：" +
                  std::to_string(OnlineGameInfo::roomcode.load()));
    }
    co_await request->Wait();
    if (!request->ok()) {
        Log::Error("上传错误" + request->error());
        co_return;
    }
    // Set even when the reply is empty; a failed post leaves `answer` untouched, so callers can
    // tell the two apart.
    answer = request->text();
    if (answer->empty()) {
        Log::Info("上传失败");
    } else {
        Log::Info("上传成功" + *answer);
    }
}

}  // namespace mj
