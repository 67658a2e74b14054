/*
 * Posts a voice clip as a multipart form in a coroutine, so the caller goes on at once; the
 * outcome shows only in the log and in uploadsFinished.
 */
#include "device/audio/upload_file.h"

#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// Cuts blanks at both ends and keeps inner ones: "  a b " has b = 2 and e = 4, so three
// characters, "a b", remain.
std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The bytes are moved into the task's own parameter, so they outlive this call.
void UploadFile::Upload(Bytes bs) { StartCoroutine(UploadAudio(std::move(bs))); }

Task UploadFile::UploadAudio(Bytes bs) {
    HttpForm form;
    form.AddField("uid", std::to_string(OnlineGameInfo::uid.load()));
    form.AddField("token", OnlineGameInfo::token.get());
    form.AddField("room", OnlineGameInfo::creatRoom.get());
    form.AddFile("wav", Trim(fileName), bs, "multipart/form-data");
    std::shared_ptr<HttpRequest> request = HttpClient::PostFormAsync(ConstInfo::uploadTalkUrl(), form);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning(request->error());
    } else {
        Log::Info("Form upload complete!");
    }
    ++uploadsFinished;
}

}  // namespace mj
