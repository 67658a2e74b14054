/*
 * Checks typed account fields, reads servlet answers and masks URLs for logging, keeping no state
 * between calls. The answer checks build on each other: IsAcceptedAnswer trims, then lets
 * ParseIntAnswer decide whether the text is a number at all.
 */
#include "lobby/account/account_checks.h"

#include <array>
#include <cctype>
#include <charconv>

namespace mj {
namespace {

// The casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes
// can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// The size test comes first, so the indexing after it stays in range.
bool IsMobileNumber(std::string_view text) {
    return text.size() == 11 && text[0] == '1' && text[1] >= '3' && text[1] <= '9' && IsDigits(text);
}

bool IsResidentIdNumber(std::string_view text) {
    static constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    if (text.size() != 18) return false;
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        if (!IsDigit(text[i])) return false;
        sum += (text[i] - '0') * kWeights[i];
    }
    // A weighted sum of 167 leaves 2 after division by 11, and kCheck[2] is 'X'.
    char expected = kCheck[sum % 11];
    char last = text[17];
    if (expected == 'X') return last == 'X' || last == 'x';
    return last == expected;
}

std::optional<long long> ParseIntAnswer(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters and overflow both give nothing, so "12a" is no number; from_chars takes
    // a leading minus but no plus.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsAcceptedAnswer(std::string_view text) {
    if (Trim(text).empty()) return false;
    auto n = ParseIntAnswer(text);
    // Text that is no number counts as success: "ok" and "0" pass, "-3" does not.
    return !n || *n >= 0;
}

// For example "/p?id=5&k=9&flag" becomes "/p?id=5&k=***&flag"; a key without '=' is kept as it is.
std::string UrlForLog(const std::string& url) {
    auto q = url.find('?');
    if (q == std::string::npos) return url;
    static constexpr std::array<std::string_view, 5> kPlain{"id", "u", "pid", "uid", "way"};
    std::string out = url.substr(0, q + 1);
    std::string_view query(url);
    query.remove_prefix(q + 1);
    bool first = true;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // The npos test ends the loop: npos + 1 wraps to 0, which would hand back the same query
        // for ever.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        auto eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        if (!first) out += '&';
        first = false;
        out += key;
        if (eq == std::string_view::npos) continue;
        bool plain = false;
        for (auto k : kPlain) plain = plain || k == key;
        out += '=';
        if (plain) {
            out += pair.substr(eq + 1);
        } else {
            out += "***";
        }
    }
    return out;
}

}  // namespace mj
