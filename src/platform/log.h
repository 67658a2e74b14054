// The engine log: levels, a switch, and listeners that may be called from any thread.
#pragma once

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

    // Listeners run on the thread that logged; they must not log themselves.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

const char* LogLevelName(LogLevel level);

}  // namespace mj
