// FetchHeadPicture: downloads a player's head picture, a few at a time, and decodes it within the head-picture bounds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/data/texture.h"

namespace mj {

// A head picture's answer is cut off beyond this. Head pictures are at most
// 640x640 JPEGs of some tens of KiB, and the decoder takes no more than
// 1024x1024: 2 MiB holds such a picture even as a PNG.
inline constexpr std::size_t kHeadPictureMaxBytes = std::size_t{2} << 20;
// Head pictures downloading at once, process-wide; the others wait their turn.
inline constexpr int kHeadPictureDownloads = 4;

// The line of head-picture downloads (main thread only).
TransferQueue& HeadPictureQueue();

// Awaited by a row's task: `*out` becomes the picture, or the download's or the
// decoder's error. With `maxSide` > 0 a larger picture is scaled down to fit
// maxSide x maxSide, so a long list keeps only small copies.
Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out, int maxSide = 0);

}  // namespace mj
