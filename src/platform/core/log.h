// The engine log: levels, a switch, and listeners that may be called from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace mj {

enum class LogLevel {
    Info,     // ordinary progress
    Warning,  // something unexpected that the client recovers from
    Error,    // a failure the player may notice
};

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The logger switch: while off nothing is written and no listener is called.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Echo to standard error (on for the executable, off in tests unless MJ_LOG=1).
    static void SetEcho(bool echo);

    // Every message is written as one line of at most kLogLineBytes: control
    // characters in it are escaped (but for a line end closing it) and a
    // longer message is cut.
    // Listeners run on the thread that logged; they must not log themselves.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

const char* LogLevelName(LogLevel level);

// How much outside text a log line quotes, and the longest line written.
inline constexpr std::size_t kLogQuoteBytes = 200;
inline constexpr std::size_t kLogLineBytes = 4096;

// Text from outside (a server line, a downloaded file) made fit to quote in a
// log line: at most `limit` bytes of it, cut on a character boundary and
// followed by "...(N bytes)" when longer; control characters, backslashes and
// bytes that are not UTF-8 written as escapes ("\n", "\\", "\x1b").
std::string LogQuote(std::string_view outside, std::size_t limit = kLogQuoteBytes);

}  // namespace mj
