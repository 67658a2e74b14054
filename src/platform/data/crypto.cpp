#include "platform/data/crypto.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace mj {
namespace {

std::string Md5WithDigits(std::string_view data, const char* digits) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr) != 1) {
        // Only a broken crypto library gets here; a wrong hash would be worse than stopping.
        std::abort();
    }
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(digits[md[i] >> 4]);
        out.push_back(digits[md[i] & 0x0f]);
    }
    return out;
}

}  // namespace

std::string Md5Hex(std::string_view data) { return Md5WithDigits(data, "0123456789abcdef"); }

std::string Md5HexUpper(std::string_view data) { return Md5WithDigits(data, "0123456789ABCDEF"); }

}  // namespace mj
