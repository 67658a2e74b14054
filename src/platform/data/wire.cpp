/*
 * Writes JSON trees and texts as one line of printable ASCII, parses a line back into a tree, and
 * words the errors of the record reader. AppendJson walks a tree recursively and passes every text
 * and key through AppendQuoted, which decodes UTF-8 and escapes what is not plain. ParseTree
 * checks the nesting before it parses, and looks for bad UTF-8 once parsing has failed. The Reader
 * methods collect a path from the failing value outwards, which Message finally puts in front of
 * the reason.
 */
#include "platform/data/wire.h"

#include <exception>

namespace mj::wire {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr int kMaxDepth = 100;           // server messages nest three levels at most
constexpr std::size_t kMaxKeyInError = 64;

bool IsPlain(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; }

void AppendUnit(std::string& out, unsigned unit) {
    char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                   kHex[unit & 0xF]};
    out.append(buf, sizeof buf);
}

// Lies far above U+10FFFF, so it cannot be mistaken for a decoded character.
constexpr char32_t kIllFormed = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at text[i]; sets `length` to the bytes taken. An
// ill-formed sequence gives kIllFormed for its longest valid prefix (at least one byte).
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        // Smaller second bytes would encode characters below U+10000, which have shorter forms.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        length = 1;
        return kIllFormed;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < need; ++n, ++k) {
        // The offending byte is not counted in length, so the caller looks at it afresh: for E4 B8
        // 41 the length is 2 and the 41 survives as the letter A.
        if (k >= text.size() || byte(k) < low || byte(k) > high) {
            length = k - i;
            return kIllFormed;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D. The
        // narrowed range applies to the first of them, so it is widened again afterwards.
        cp = (cp << 6) | (byte(k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    length = k - i;
    return cp;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII has to be handled before the call, since DecodeUtf8 reports any lead byte below
        // 0xC2 as ill-formed.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (DecodeUtf8(text, i, length) == kIllFormed) return false;
        i += length;
    }
    return true;
}

// Bracket depth outside strings; the tree code below recurses, so deep input is refused up front.
bool TooDeep(std::string_view line) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inText) {
            // Skips the escaped character, so that an escaped quote does not end the text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // A depth of 100 passes and 101 is refused. Whether brackets match is left to the
            // parser.
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

const char* KindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a float";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: break;
    }
    return "nothing";
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && IsPlain(static_cast<unsigned char>(text[i]))) ++i;
        // Plain characters are copied as a whole run; the code below then deals with the one
        // character that stopped it.
        out.append(text.data() + start, i - start);
        if (i == text.size()) break;

        unsigned char c = static_cast<unsigned char>(text[i]);
        const char* shortEscape = nullptr;
        switch (c) {
            case '"': shortEscape = "\\\""; break;
            case '\\': shortEscape = "\\\\"; break;
            case '\b': shortEscape = "\\b"; break;
            case '\f': shortEscape = "\\f"; break;
            case '\n': shortEscape = "\\n"; break;
            case '\r': shortEscape = "\\r"; break;
            case '\t': shortEscape = "\\t"; break;
            default: break;
        }
        if (shortEscape) {
            out += shortEscape;
            ++i;
        } else if (c < 0x80) {
            AppendUnit(out, c);  // other controls and DEL
            ++i;
        } else {
            std::size_t length = 0;
            char32_t cp = DecodeUtf8(text, i, length);
            i += length;
            // This must come before the test for 0x10000, which kIllFormed would also pass.
            if (cp == kIllFormed) cp = 0xFFFD;
            // Characters beyond 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // which gives D83D from the upper ten bits and DE00 from the lower ten.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                AppendUnit(out, 0xD800 + (cp >> 10));
                AppendUnit(out, 0xDC00 + (cp & 0x3FF));
            } else {
                AppendUnit(out, cp);
            }
        }
    }
    out.push_back('"');
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

// Recurses once per nesting level, so the depth limit in ParseTree also bounds the recursion for
// trees that come from there.
void AppendJson(std::string& out, const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
        case T::boolean: detail::WriteValue(out, value.get<bool>()); return;
        case T::number_integer: detail::WriteValue(out, value.get<nlohmann::json::number_integer_t>()); return;
        // Kept apart from the signed case so that values above the signed 64-bit maximum are
        // written exactly.
        case T::number_unsigned: detail::WriteValue(out, value.get<nlohmann::json::number_unsigned_t>()); return;
        case T::number_float: detail::AppendDouble(out, value.get<double>()); return;
        case T::string: AppendQuoted(out, *value.get_ptr<const nlohmann::json::string_t*>()); return;
        case T::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : value) {
                if (!first) out.push_back(',');
                first = false;
                AppendJson(out, item);
            }
            out.push_back(']');
            return;
        }
        case T::object: {
            out.push_back('{');
            bool first = true;
            // nlohmann::json keeps its keys sorted, so a line that goes through ParseTree and Dump
            // can come out with its members in a different order.
            for (const auto& [key, item] : value.items()) {
                if (!first) out.push_back(',');
                first = false;
                AppendQuoted(out, key);
                out.push_back(':');
                AppendJson(out, item);
            }
            out.push_back('}');
            return;
        }
        case T::null:
        case T::binary:
        case T::discarded: break;
    }
    out += "null";
}

std::string Dump(const nlohmann::json& value) {
    std::string out;
    AppendJson(out, value);
    return out;
}

Result<nlohmann::json> ParseTree(std::string_view line) {
    if (TooDeep(line)) return Error{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
    nlohmann::json tree;
    try {
        // With exceptions off, a syntax error comes back as a discarded value. The catch turns
        // what may still be thrown, such as a failed allocation, into the same result.
        tree = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    } catch (const std::exception&) {
        tree = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (tree.is_discarded()) {
        // The parser itself rejects invalid UTF-8, so this check merely chooses the more precise
        // message and costs nothing on good input.
        if (!ValidUtf8(line)) return Error{"invalid UTF-8"};
        return Error{"malformed JSON (" + std::to_string(line.size()) + " bytes)"};
    }
    return tree;
}

std::string Method(const nlohmann::json& tree) {
    const auto* object = tree.get_ptr<const nlohmann::json::object_t*>();
    if (!object) return {};
    auto it = object->find("method");
    if (it == object->end() || !it->second.is_string()) return {};
    return *it->second.get_ptr<const nlohmann::json::string_t*>();
}

namespace detail {

void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double; that
    // is at most 24 characters, so the buffer suffices.
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // 3.0 is written by to_chars as 3 and becomes 3.0 here, while 1e+30 already reads as a float.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";  // stays a float when read back
}

// Returns false like Fail, so a reading function can record the reason and give up in one return
// statement.
bool Reader::Expected(std::string_view what, const nlohmann::json& got) {
    return Fail("expected " + std::string(what) + ", got " + KindName(got));
}

namespace {
// The path grows from the inside out: way, then [2].way, then list[2].way. The dot is left out
// before an index and when the path is still empty.
void Prefix(std::string& path, std::string head) {
    if (!path.empty() && path.front() != '[') head.push_back('.');
    path.insert(0, head);
}
}  // namespace

// The name can be an undeclared key taken from the input, so its length is capped. A cut through a
// UTF-8 sequence does no harm, because Message quotes the path and AppendQuoted replaces the
// broken part.
void Reader::Enter(std::string_view member) {
    Prefix(path, std::string(member.substr(0, kMaxKeyInError)));
}

void Reader::EnterIndex(std::size_t index) {
    Prefix(path, "[" + std::to_string(index) + "]");
}

// Gives, for example, responseUserGrab: "way": expected a 32-bit integer, got a text. The path is
// empty when the outermost value itself was of the wrong kind.
std::string Reader::Message(std::string_view record) const {
    std::string out(record);
    out += ": ";
    if (!path.empty()) {
        AppendQuoted(out, path);
        out += ": ";
    }
    out += reason;
    return out;
}

std::string IntegerName(bool isSigned, int bits) {
    return std::string(isSigned ? "a " : "an unsigned ") + std::to_string(bits) + "-bit integer";
}

// The value is shown in its line form, as in: 300 does not fit an unsigned 8-bit integer.
std::string OutOfRange(const nlohmann::json& value, bool isSigned, int bits) {
    std::string out = Dump(value);
    out += " does not fit ";
    out += IntegerName(isSigned, bits);
    return out;
}

}  // namespace detail
}  // namespace mj::wire
