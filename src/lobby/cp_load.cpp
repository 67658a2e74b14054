/*
 * Fetches one text when "DownLoadInfo" is called by name and writes it to both labels; a failed
 * request leaves them as they were.
 */
#include "lobby/cp_load.h"

#include "platform/http_client.h"
#include "platform/log.h"
#include "shared/const_info.h"

namespace mj {

void CPload::Awake() {
    RegisterMethod("DownLoadInfo", [this] { StartCoroutine(DownLoadInfo()); });
}

Task CPload::DownLoadInfo() {
    auto request = HttpClient::GetAsync(ConstInfo::cpUrl.get());
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("historyGameBoard" + request->error());
        co_return;
    }
    const std::string body = request->text();
    Log::Info(body);
    for (Text* t : {m_cp_1.get(), m_cp_2.get()}) {
        if (!t) continue;
        // Turned off before the text is set, so tags in the fetched body appear as plain
        // characters.
        t->SetSupportRichText(false);
        t->SetText(body);
    }
}

}  // namespace mj
