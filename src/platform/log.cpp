/*
 * Passes each message to standard error and to the registered listeners, under one mutex that also
 * guards the listener table. The two switches are atomics and change without that lock. Listeners
 * run while the mutex is held, so they see one message at a time, and adding or removing a
 * listener from inside one would lock the same mutex twice.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace mj {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    // Ids only count up, so removing an old id cannot hit a newer listener.
    int nextId = 1;
    std::atomic<bool> enabled{true};
    std::atomic<bool> echo{std::getenv("MJ_LOG") != nullptr};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

}  // namespace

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
    std::lock_guard lock(s.mutex);
    if (s.echo.load()) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision, which printf takes as an int.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (auto& [id, listener] : s.listeners) listener(level, message);
}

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

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace mj
