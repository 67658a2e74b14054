// FetchHeadPicture: downloads a player's head picture and decodes it within the head-picture bounds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/task.h"
#include "platform/texture.h"

namespace mj {

// A head picture's answer is cut off beyond this.
inline constexpr std::size_t kHeadPictureMaxBytes = std::size_t{8} << 20;

// Awaited by a row's task: `*out` becomes the picture, or the download's or the decoder's error.
Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out);

}  // namespace mj
