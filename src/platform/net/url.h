// URL helpers: percent-encoding of values placed in a query.
#pragma once

#include <string>
#include <string_view>

namespace mj {

// Encodes the UTF-8 bytes of `value` for a query: A-Z a-z 0-9 - _ . ~ stay,
// every other byte becomes %XX with uppercase digits (a space is "%20").
std::string PercentEncode(std::string_view value);

}  // namespace mj
