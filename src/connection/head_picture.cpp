#include "connection/head_picture.h"

#include "platform/http_client.h"

namespace mj {

Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out) {
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    if (!request->ok()) {
        *out = Error{request->error()};
        co_return;
    }
    *out = Texture::Decode(request->bytes(), PictureBounds::HeadPicture());
}

}  // namespace mj
