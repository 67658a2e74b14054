/*
 * Writes log messages as escaped, length-limited lines to standard error and to registered
 * listeners. Write separates a closing line end, escapes the rest through AppendEscaped and
 * delivers the line under the state's mutex. LogQuote uses the same escaping in its stricter
 * quoting mode, for text that is to be embedded in a message.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace mj {
namespace {

struct LogState {
    // Guards the listeners and nextId, and keeps lines from different threads apart. The two
    // switches are atomic, so they can be read or set without it.
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::atomic<bool> enabled{true};
    // Tests whether MJ_LOG is present, not its value, once when the state is first created.
    std::atomic<bool> echo{std::getenv("MJ_LOG") != nullptr};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

constexpr char kHex[] = "0123456789abcdef";

// Bytes without a short form become two hex digits: 0x1b gives 1 and b, written "\x1b".
void Escape(std::string& out, unsigned char c) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default:
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
    }
}

// Length of the well-formed UTF-8 sequence at s[i] (a C1 control counts as
// none), 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Checks the bound before reading, so a sequence cut off by the end of the text counts as
    // malformed.
    auto cont = [&](std::size_t k) { return k < s.size() && (at(k) & 0xC0) == 0x80; };
    unsigned char c = at(i);
    if (c >= 0xC2 && c <= 0xDF) {
        if (!cont(i + 1)) return 0;
        if (c == 0xC2 && at(i + 1) < 0xA0) return 0;  // U+0080..U+009F
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && at(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && at(i + 1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        // Rejects overlong forms of code points below U+10000; the next check rejects those above
        // U+10FFFF.
        if (c == 0xF0 && at(i + 1) < 0x90) return 0;
        if (c == 0xF4 && at(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// Appends `text` with control characters (and, when `quoting`, backslashes
// and bytes that are not UTF-8) escaped, stopping before `limit` bytes of
// output; returns the bytes of `text` taken.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t limit, bool quoting) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        std::size_t taken = 1;
        if (c < 0x20 || c == 0x7F) {
            Escape(piece, c);
        } else if (c == '\\' && quoting) {
            piece = "\\\\";
        } else if (c < 0x80) {
            piece.assign(1, static_cast<char>(c));
        } else if (std::size_t n = Utf8Length(text, i); n > 0) {
            piece.assign(text.substr(i, n));
            taken = n;
        } else if (quoting || (c == 0xC2 && i + 1 < text.size())) {
            Escape(piece, c);
        } else {
            piece.assign(1, static_cast<char>(c));
        }
        // A piece is added whole or not at all, so neither an escape nor a UTF-8 character is
        // split by the limit.
        if (out.size() + piece.size() > limit) break;
        out += piece;
        i += taken;
    }
    return i;
}

}  // namespace

// The limit counts escaped output, and the size note comes on top of it. With limit 4, "ab", a
// newline and "cd" give "ab\n...(5 bytes)", as the escape takes two bytes.
std::string LogQuote(std::string_view outside, std::size_t limit) {
    std::string out;
    std::size_t taken = AppendEscaped(out, outside, limit, true);
    if (taken < outside.size()) out += "...(" + std::to_string(outside.size()) + " bytes)";
    return out;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (!s.enabled.load()) return;
    // A line end that closes the message stays as it is; any other one is escaped.
    std::size_t endAt = message.size();
    // The newline is taken off before the carriage return, so "done\r\n" splits into "done" and
    // "\r\n".
    if (endAt > 0 && message[endAt - 1] == '\n') --endAt;
    if (endAt > 0 && message[endAt - 1] == '\r') --endAt;
    const std::string_view body = message.substr(0, endAt), end = message.substr(endAt);
    std::string line;
    std::size_t taken = AppendEscaped(line, body, kLogLineBytes, false);
    if (taken < body.size()) line += "...(" + std::to_string(message.size()) + " bytes)";
    line += end;
    // Held while listeners run and not recursive: a listener must not add or remove listeners
    // either, or it would block on this same mutex.
    std::lock_guard lock(s.mutex);
    if (s.echo.load()) {
        // The text is passed as an argument, not as the format, so percent signs in it print
        // unchanged.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    }
    for (auto& [id, listener] : s.listeners) listener(level, line);
}

// A Write already past its check still finishes after the switch goes off.
void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled.load(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

// Waits for a Write that is delivering, so on return the listener is no longer running. An unknown
// id has no effect.
void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace mj
