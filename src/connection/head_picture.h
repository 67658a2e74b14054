// FetchHeadPicture: downloads a player's head picture and decodes it within the head-picture bounds.
#pragma once

#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/task.h"
#include "platform/texture.h"

namespace mj {

// Awaited by a row's task: `*out` becomes the picture, or the download's or the decoder's error.
Task FetchHeadPicture(std::string url, Result<std::shared_ptr<Texture>>* out);

}  // namespace mj
