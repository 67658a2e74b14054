// The bound on the rows a lobby or record list builds from one server answer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/log.h"

namespace mj {

// As many rows as the rank board's top list shows.
inline constexpr std::size_t kMaxListRows = 200;

// Keeps the first kMaxListRows of `rows`; the rest are dropped with one log line naming `list`.
template <class Row>
void KeepListRows(std::vector<Row>& rows, const std::string& list) {
    if (rows.size() <= kMaxListRows) return;
    Log::Warning(list + ": " + std::to_string(rows.size()) + " rows, the first " + std::to_string(kMaxListRows) +
                 " shown, the rest dropped");
    rows.resize(kMaxListRows);
}

}  // namespace mj
