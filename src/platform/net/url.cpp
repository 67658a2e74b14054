/*
 * Percent-encodes a string byte by byte, in one pass.
 */
#include "platform/net/url.h"

namespace mj {
namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case, three characters for each byte, so the string does not regrow.
    out.reserve(value.size() * 3);
    for (char ch : value) {
        // Unsigned, so c >> 4 stays within 0..15: byte 0xE4 becomes "%E4".
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

}  // namespace mj
