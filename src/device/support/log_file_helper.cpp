/*
 * Keeps recent log lines in memory and, on request, saves and uploads them. A log listener passes
 * messages to Capture, which redacts and stamps them before they enter the LogRing; SaveFile
 * drains the ring into a file and a form, and old files are pruned once the server has replied.
 * Smaller components trigger a save, fetch the switch that turns logging on or off, and show the
 * connection state.
 */
#include "device/support/log_file_helper.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "connection/socket/test_loom.h"
#include "device/support/client_log_upload.h"
#include "platform/core/application.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"

namespace mj {
namespace {

// The local time, long format.
std::string LongTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return buffer;
}

// 100-ns intervals since 0001-01-01, as the file names count them.
std::string Ticks() {
    using namespace std::chrono;
    auto since1970 = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Microseconds times 10 are 100-ns units, and the constant moves the start from 1970 to year
    // 1. One second after 1970 began gives 621355968010000000.
    return std::to_string(static_cast<long long>(since1970) * 10 + 621355968000000000LL);
}

void Star(std::string& line, const std::string& secret) {
    // The size is in bytes: a name of two Chinese characters has 6 and is masked, a single one has
    // 3 and is not.
    if (secret.size() < 4) return;  // too short to tell apart from ordinary text
    // The search resumes after the three stars just written, so a value that itself contains stars
    // cannot match its own replacement forever.
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 3)) {
        line.replace(at, secret.size(), "***");
    }
}

// Accepts digits followed by the suffix, with at least one digit. RotateFiles deletes what passes
// here, so loosening the test would put other files in the data folder at risk.
bool IsLogFile(const std::string& name) {
    const std::string suffix = LogFileHelper::kFileSuffix;
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- ring ----

std::string RedactPersonal(std::string line);

namespace {

// Errors give two lines, ordinary logs one, warnings none.
void Capture(LogRing& ring, LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) return;
    std::string t = LongTime();
    // Redaction happens before the ring, so the saved file and the upload, both built from it, get
    // the masked text.
    std::string text = RedactPersonal(std::string(message));
    if (level == LogLevel::Error) {
        ring.Push(t + "出现异常" + t + text);
        ring.Push(t + " (no stack trace)");
    } else {
        ring.Push(t + text);
    }
}

}  // namespace


// The cut happens before the lock is taken, as it touches only the local string. When the ring is
// full the oldest line goes and is counted in dropped_.
void LogRing::Push(std::string line) {
    if (line.size() > kMaxLineBytes) {
        std::size_t n = kMaxLineBytes;
        while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
        line.resize(n);
    }
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) {
        lines_.pop_front();
        ++dropped_;
    }
}

// Taking the lines and clearing them under one lock means a line logged meanwhile by another
// thread lands in this batch or the next, not in both. dropped() therefore counts since the last
// drain.
std::vector<std::string> LogRing::Drain() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    lines_.clear();
    dropped_ = 0;
    return out;
}

std::size_t LogRing::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::size_t LogRing::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::string RedactPersonal(std::string line) {
    for (const std::string& secret :
         {OnlineGameInfo::token.get(), OnlineGameInfo::finalstr.get(), OnlineGameInfo::phone.get(),
          OnlineGameInfo::idcard.get(), OnlineGameInfo::truename.get(), OnlineGameInfo::name.get()}) {
        Star(line, secret);
    }
    return line;
}

// ---- capture ----

LogFileHelper* LogFileHelper::_instance = nullptr;

void LogFileHelper::Awake() {
    if (!_instance) _instance = this;
    RegisterMethod("SaveFile", [this] { SaveFile(); });
    TableHooks::saveClientLog.Set([this] { SaveFile(); });
}

void LogFileHelper::Start() {
    Log::Info("当前版本:" + std::to_string(ConstInfo::currentVirsion));
    // The listener holds the ring, not the component, so a late call from another thread stays safe.
    std::shared_ptr<LogRing> ring = ring_;
    listener_ = Log::AddListener([ring](LogLevel level, std::string_view message) { Capture(*ring, level, message); });
}

void LogFileHelper::OnDestroy() {
    // Zero means no listener was added, as when the object is destroyed before Start.
    if (listener_) Log::RemoveListener(listener_);
    listener_ = 0;
    TableHooks::saveClientLog.Clear();
    if (_instance == this) _instance = nullptr;
}

void LogFileHelper::HandleLog(LogLevel level, std::string_view message) { Capture(*ring_, level, message); }

std::vector<std::string> LogFileHelper::LogFiles() {
    std::vector<std::string> out;
    for (const std::string& name : Files::List(Application::persistentDataPath())) {
        if (IsLogFile(name)) out.push_back(name);
    }
    // Same-length tick names sort by time.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        // Comparing length first gives numeric order: 99 comes before 100, which plain text order
        // would reverse.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

void LogFileHelper::RotateFiles() {
    std::vector<std::string> files = LogFiles();
    // Written as an addition because files.size() - kKeptFiles would wrap round when there are
    // fewer files. With three too many, indexes 0 to 2, the oldest, are removed.
    for (std::size_t i = 0; i + kKeptFiles < files.size(); ++i) {
        (void)Files::Remove(Files::DataPath(files[i]));
    }
}

void LogFileHelper::SaveFile() {
    // Draining empties the ring, so each line goes into one file and one upload even if a later
    // step fails.
    std::vector<std::string> lines = ring_->Drain();
    std::string fileText;
    for (const std::string& line : lines) fileText += line + "\n";
    std::string combined;
    for (const std::string& line : lines) combined += line;
    lastFile = Files::DataPath(Ticks() + kFileSuffix);
    // A failed write does not stop the upload, and Capture ignores warnings, so this message stays
    // out of the next batch.
    if (Status s = Files::WriteText(lastFile, fileText); !s) Log::Warning("日志写入失败：" + s.error());
    if (combined.size() > kMaxUploadBytes) {
        // Keeps the newest bytes. The start moves forward past continuation bytes so that the
        // upload begins on a whole character.
        std::size_t from = combined.size() - kMaxUploadBytes;
        while (from < combined.size() && (static_cast<unsigned char>(combined[from]) & 0xC0) == 0x80) ++from;
        combined.erase(0, from);
    }
    Upload(Bytes(combined.begin(), combined.end()));
}

HttpForm LogFileHelper::Form(const Bytes& bs) {
    HttpForm form;
    std::string room = std::to_string(OnlineGameInfo::roomcode.load());
    form.AddField("uid", std::to_string(OnlineGameInfo::uid.load()));
    form.AddField("id", std::to_string(OnlineGameInfo::gamecode.load()));
    form.AddField("room", room);
    form.AddFile(room + "_", room + "_", bs, "multipart/form-data");
    return form;
}

void LogFileHelper::Upload(const Bytes& bs) { StartCoroutine(UploadTask(Form(bs))); }

Task LogFileHelper::UploadTask(HttpForm form) {
    std::optional<std::string> answer;
    co_await PostClientLog(std::move(form), answer, "日志上传：");
    // An empty reply counts too, because `answer` is then set. While posts fail, no file is
    // deleted.
    if (answer) RotateFiles();
}

// ---- buttons and switch ----

void SaveLogFile::Awake() { RegisterMethod("Save", [this] { Save(); }); }
void SaveLogFile::Save() {
    if (LogFileHelper* helper = LogFileHelper::_instance) {
        helper->SaveFile();
    } else {
        Log::Warning("SaveLogFile: no log capture");
    }
}

void GetWriteLogInfo::Start() { StartCoroutine(Fetch()); }

Task GetWriteLogInfo::Fetch() {
    auto request = HttpClient::GetAsync(ConstInfo::writeLogUrl());
    co_await request->Wait();
    // A failed request leaves the current log setting unchanged.
    if (!request->ok()) co_return;
    Apply(request->text());
}

void GetWriteLogInfo::Apply(const std::string& answer) {
    // Only the exact text "1" turns logging on; an empty answer or "1" with a line break turns it
    // off.
    bool on = answer == "1";
    ConstInfo::writeLog = on;
    // Logged before SetEnabled, so this line still goes out under the previous setting.
    Log::Info(std::string("当前是否写入日志 ：") + (on ? "True" : "False"));
    Log::SetEnabled(on);
}

void AndroidGetInfo::Awake() { RegisterMethod("NetInfo", [this] { NetInfo(); }); }
void AndroidGetInfo::NetInfo() {
    // Without a socket client this shows "False", the same as a lost connection.
    bool connected = TestLoom::_instance && TestLoom::_instance->isConnect();
    if (Text* t = txt.get()) t->SetText(connected ? "True" : "False");
}

}  // namespace mj
