#include "connection/head_picture.h"

#include "platform/http_client.h"

namespace mj {

Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out) {
    // Only web pictures: a URL of another scheme (a file, say) is not fetched.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        *out = Error{"not a web address"};
        co_return;
    }
    HttpOptions options;
    options.maxBodyBytes = kHeadPictureMaxBytes;
    auto request = HttpClient::GetAsync(url, options);
    co_await request->Wait();
    if (!request->ok()) {
        *out = Error{request->error()};
        co_return;
    }
    *out = Texture::Decode(request->bytes(), PictureBounds::HeadPicture());
}

}  // namespace mj
