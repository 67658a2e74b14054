/*
 * Runs one HTTP GET as a coroutine; `url` is taken by value so that the suspended routine owns its
 * copy during the wait.
 */
#include "lobby/widgets/text_page.h"

#include "platform/net/http_client.h"
#include "platform/core/log.h"

namespace mj {

Task FetchTextPage(std::string url, std::optional<std::string>& body) {
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("historyGameBoard" + request->error());
        co_return;
    }
    body = request->text();
    Log::Info(*body);
}

}  // namespace mj
