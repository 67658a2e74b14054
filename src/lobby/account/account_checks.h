// Account form checks and servlet-answer helpers shared by the lobby's account panels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mj {

// "1", then 3 to 9, then nine more digits.
bool IsMobileNumber(std::string_view text);
// 18 characters: 17 digits and the ISO 7064 MOD 11-2 check character ("X" or "x" for 10).
bool IsResidentIdNumber(std::string_view text);
// Only decimal digits, at least one.
bool IsDigits(std::string_view text);
// The answer as a whole integer (surrounding white space ignored); nothing when it is not one.
std::optional<long long> ParseIntAnswer(std::string_view text);
// An answer that reports success: not empty and not a negative error code.
bool IsAcceptedAnswer(std::string_view text);
// The URL for a log line: query values other than the user id and plain options are starred out.
std::string UrlForLog(const std::string& url);

}  // namespace mj
