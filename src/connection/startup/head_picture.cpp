/*
 * Turns a picture's URL into a decoded texture: the scheme is checked, the download waits for its
 * turn in a process-wide queue, and the bytes are decoded and, when a side limit is given, shrunk.
 * Each failure leaves its error in the caller's result and ends the task early, so that result has
 * to outlive the task.
 */
#include "connection/startup/head_picture.h"

#include <algorithm>

#include "platform/render/resample.h"

namespace mj {
namespace {

std::shared_ptr<Texture> FitWithin(std::shared_ptr<Texture> picture, int maxSide) {
    const int w = picture->width();
    const int h = picture->height();
    if (maxSide <= 0 || (w <= maxSide && h <= maxSide)) return picture;
    // The longer side sets the scale: 640x480 with maxSide 128 gives 0.2, so 128x96. The floor of
    // 1 keeps a very thin picture from losing a side.
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    const int dw = std::max(1, static_cast<int>(w * scale + 0.5));
    const int dh = std::max(1, static_cast<int>(h * scale + 0.5));
    auto small = std::make_shared<Texture>();
    small->SetPixels(dw, dh, Resample(*picture, PixelRect{0, 0, w, h}, dw, dh));
    return small;
}

}  // namespace

TransferQueue& HeadPictureQueue() {
    static TransferQueue queue(kHeadPictureDownloads);
    return queue;
}

Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out, int maxSide) {
    // Only web pictures: a URL of another scheme (a file, say) is not fetched.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        *out = Error{"not a web address"};
        co_return;
    }
    TransferQueue::Turn turn = HeadPictureQueue().Ask();
    co_await turn.Wait();
    HttpOptions options;
    options.maxBodyBytes = kHeadPictureMaxBytes;
    auto request = HttpClient::GetAsync(url, options);
    CancelOnExit cancel(request);  // a row destroyed meanwhile ends its download
    co_await request->Wait();
    if (!request->ok()) {
        *out = Error{request->error()};
        co_return;
    }
    auto picture = Texture::Decode(request->bytes(), PictureBounds::HeadPicture());
    if (!picture) {
        *out = Error{picture.error()};
        co_return;
    }
    *out = FitWithin(std::move(picture).value(), maxSide);
}

}  // namespace mj
