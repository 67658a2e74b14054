// FetchTextPage: a GET of one of the server's text pages ("cp.txt", "notice.txt") from a component's routine.
#pragma once

#include <optional>
#include <string>

#include "platform/core/task.h"

namespace mj {

// GETs `url` and sets `body` to the page, which it logs whole; a failed GET is
// logged as a warning and leaves `body` unset. Await it from a routine that
// keeps `body` alive.
Task FetchTextPage(std::string url, std::optional<std::string>& body);

}  // namespace mj
