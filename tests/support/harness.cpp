#include "support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/application.h"
#include "platform/data/preferences.h"

namespace mj::test {

std::string ShotDir() {
    const char* env = std::getenv("MJ_SHOT_DIR");
    // A variable that is set but empty counts as unset.
    std::string dir = env && *env ? env : MJ_SHOT_DIR_DEFAULT;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mj-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which would end the
    // program in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

int LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) {
        if (l.find(text) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::string LogCapture::Joined() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (auto& l : lines_) out += l + "\n";
    return out;
}

Harness::Harness() {
    Application::SetPersistentDataPath(data_.path());
    PlayerPrefs::Reload();
}

Harness::~Harness() = default;

bool Harness::StepUntil(const std::function<bool()>& done, double wallSeconds, float dt) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // Tested before the clock and before any step, so a condition that already holds costs no
    // frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine_.Step(dt);
        std::this_thread::yield();
    }
    return true;
}

void Harness::Advance(double seconds, float dt) {
    // The small tolerance in the loop absorbs rounding: at 0.9999999995 of 1.0 it stops instead of
    // running an extra frame. `dt` must be above zero, or the time never gets there.
    double until = engine_.time() + seconds;
    while (engine_.time() + 1e-9 < until) engine_.Step(dt);
}

}  // namespace mj::test
