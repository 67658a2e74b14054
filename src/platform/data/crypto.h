// Digests: MD5 as hexadecimal text (the login hash and servlet signatures use it).
#pragma once

#include <string>
#include <string_view>

namespace mj {

// MD5 of the bytes of `data`, as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view data);
// The same digest with uppercase digits.
std::string Md5HexUpper(std::string_view data);

}  // namespace mj
