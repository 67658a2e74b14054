// The socket client's start routine and the remote configuration file.
#include <memory>
#include <optional>
#include <string>

#include "connection/signin/cookie_helper.h"
#include "connection/startup/init_singleton.h"
#include "connection/socket/packet_queue.h"
#include "connection/startup/server_list.h"
#include "connection/socket/test_loom.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"

namespace mj {

// False only when the text as a whole is not a JSON object. A missing or non-text entry is logged
// and its field keeps the value it had, so a partly filled file still returns true.
bool ReadRemoteConfig(const std::string& text) {
    auto tree = wire::ParseTree(text);
    if (!tree || !tree.value().is_object()) {
        Log::Warning("remote configuration is not a JSON object");
        return false;
    }
    const nlohmann::json& config = tree.value();
    auto take = [&](const char* key, Synced<std::string>& field) {
        auto it = config.find(key);
        if (it == config.end() || !it->is_string()) {
            Log::Warning(std::string("remote configuration has no text \"") + key + "\"");
            return;
        }
        field = TrimText(it->get<std::string>());
    };
    take("priceAppUrlStr", ConstInfo::priceAppUrlStr);
    take("buyTicketUrlStr", ConstInfo::buyTicketUrlStr);
    // The one address here that comes from the local settings and not from the remote file.
    ConstInfo::wxTicketUrlStr = Settings::GetString("ticket.pageUrl");
    take("newGameAppUrlStr", ConstInfo::newGameAppUrlStr);
    take("feedBackUrlStr", ConstInfo::feedBackUrlStr);
    take("verifyTicketUrlStr", ConstInfo::verifyTicketUrlStr);
    take("needTruenameUrlStr", ConstInfo::needTruenameUrlStr);
    take("downAppUrlStr", ConstInfo::downAppUrlStr);
    return true;
}

// The order matters: Connect reads ConstInfo::ip, so the address file is awaited before the
// sign-in, while the configuration comes last and cannot delay it.
Task TestLoom::StartRoutine() {
    if (!pq) pq = std::make_unique<PacketQueue>(this);

    auto address = HttpClient::GetAsync(ConstInfo::ipUrl(), CloudFileOptions(kAddressFileBytes));
    co_await address->Wait();
    if (address->ok()) {
        AcceptServerAddress(address->text(), "server address file");
    } else {
        // Not fatal: the routine goes on with the address ConstInfo::ip already holds.
        Log::Warning("server address file: " + address->error());
    }
    Log::Info("当前ip：" + ConstInfo::ip.get());

    if (isConnect()) {
        // The player signed in while the address file was on its way: a second sign-in would cut that connection.
        Log::Info("already connected; the saved login is not sent again");
    } else if (std::optional<SavedLogin> saved = CookieHelper::Saved()) {
        Log::Info("第一次载入具有cookie，开始连接登陆");
        // Blocks until the connection stands or has failed, so the login line below is queued only
        // after that.
        ConnectToServer();
        Login(saved->username, saved->finalStr, saved->timeStamp);
    } else {
        Log::Info("没有cookie，不能自动登陆");
    }

    auto config =
        HttpClient::GetAsync(ConstInfo::cloudUrl("lanshimj/LantingConfig.txt"), CloudFileOptions(kConfigFileBytes));
    co_await config->Wait();
    // Ends the routine with the configuration fields unchanged; a sign-in made above is not
    // affected.
    if (!config->ok()) {
        Log::Warning("3: remote configuration not read: " + config->error());
        co_return;
    }
    const std::string text = config->text();
    Log::Info(LogQuote(text));
    ReadRemoteConfig(text);
}

}  // namespace mj
