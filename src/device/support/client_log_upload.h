// PostClientLog: the post of a feedback, complaint or log form to the client-log servlet.
#pragma once

#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/core/task.h"

namespace mj {

// Posts `form` to ConstInfo::uploadClientLog() and logs how it went: "上传错误" with
// the error (as an error), "上传失败" for an empty answer, else "上传成功" with the
// answer. A non-empty `sender` is logged with the uid and room as the post starts.
// `answer` gets the server's answer (maybe empty) when the post went through. Await
// it from a routine that keeps `answer` alive.
Task PostClientLog(HttpForm form, std::optional<std::string>& answer, std::string sender = {});

}  // namespace mj
