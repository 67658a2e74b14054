// Test harness: a headless engine with its own data folder, a log capture and
// bounded frame stepping.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj::test {

// Where tests put the screenshots they take: $MJ_SHOT_DIR, else "test-shots"
// in the build folder. Created when missing.
std::string ShotDir();

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Collects every log line written while it lives (from any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    void Clear();
    std::string Joined() const;

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Boots the engine headless with a temporary data folder.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    Harness();
    ~Harness();

    Engine& engine() { return engine_; }
    const TempDir& dataDir() const { return data_; }
    LogCapture& log() { return log_; }

    void Frames(int n) { engine_.StepFrames(n, kFrame); }
    // Steps frames (of virtual time) until `done` holds; gives up after
    // `wallSeconds` of real time, for conditions that wait on real sockets.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10.0, float dt = kFrame);
    // Steps frames with the clock held (no game time passes) until `done`
    // holds; gives up after `wallSeconds` of real time. Use it while a real
    // socket or HTTP answer is on its way, so no client timer can fire because
    // the machine is slow.
    bool Await(const std::function<bool()>& done, double wallSeconds = 10.0) {
        return StepUntil(done, wallSeconds, 0.0f);
    }
    // Steps frames until `seconds` of game time have passed.
    void Advance(double seconds, float dt = kFrame);

private:
    TempDir data_;
    LogCapture log_;
    Engine engine_;
};

}  // namespace mj::test
